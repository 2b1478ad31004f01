// Surface pixels are a plain array of RGB565 values, row after row, shared by
// every back end: the headless one reads them in tests, the desktop and the
// browser upload them as they are. The copy loops are our own: on small
// keyed sprites a plain loop beats a general blitter.
#include "media/Surface.h"

#include <algorithm>
#include <cmath>

#include "base/Color.h"
#include "base/Failure.h"
#include "media/BitmapFile.h"
#include "media/PixelRows.h"

namespace kelvo {

namespace {

bool Inside(const Rect& r, int32_t w, int32_t h) { return r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h; }

}  // namespace

Surface::Surface(int32_t w, int32_t h, text::TextRenderer* text) : text_(text) {
    if (w <= 0 || h <= 0 || w > kMaxBitmapSide || h > kMaxBitmapSide) {
        throw GameFailure("surface of absurd size " + std::to_string(w) + " x " + std::to_string(h));
    }
    pixels_.reset(new uint16_t[static_cast<size_t>(w) * static_cast<size_t>(h)]());
    width_ = w;
    height_ = h;
}

Surface::~Surface() = default;

std::unique_ptr<Surface> Surface::LoadBitmap(const std::string& path, int32_t w, int32_t h, std::string* error) {
    std::string local;
    if (!error) error = &local;
    if (w <= 0 || h <= 0 || w > kMaxBitmapSide || h > kMaxBitmapSide) {
        *error = "surface of absurd size " + std::to_string(w) + " x " + std::to_string(h) + " for " + path;
        return nullptr;
    }
    BitmapPixels file;
    if (!ReadBitmapFile(path, &file, error)) return nullptr;
    auto result = std::make_unique<Surface>(w, h);
    if (file.width == w && file.height == h) {
        std::copy(file.pixels.begin(), file.pixels.end(), result->pixels_.get());
        return result;
    }
    // A file of another size is scaled to the surface's size.
    Surface source(file.width, file.height);
    std::copy(file.pixels.begin(), file.pixels.end(), source.pixels_.get());
    result->BltKeyedOrOpaque(Rect{0, 0, w, h}, source, Rect{0, 0, source.width_, source.height_}, false);
    return result;
}

uint16_t Surface::Pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return Row(y)[x];
}

void Surface::SetPixel(int32_t x, int32_t y, uint16_t p) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Row(y)[x] = p;
}

void Surface::BltColorFill(const Rect& r, uint16_t pixel) {
    const int32_t x1 = std::max(r.left, 0), x2 = std::min(r.right, width_);
    const int32_t y1 = std::max(r.top, 0), y2 = std::min(r.bottom, height_);
    if (x1 >= x2 || y1 >= y2) return;
    // Whole rows lie one after another: one fill for all of them (a clear).
    if (x1 == 0 && x2 == width_) {
        pixels::Fill(Row(y1), static_cast<size_t>(y2 - y1) * static_cast<size_t>(width_), pixel);
        return;
    }
    for (int32_t y = y1; y < y2; ++y) pixels::Fill(Row(y) + x1, static_cast<size_t>(x2 - x1), pixel);
}

bool Surface::BltKeyed(const Rect& dst, const Surface& src, const Rect& srcRect) {
    return BltKeyedOrOpaque(dst, src, srcRect, true);
}

bool Surface::BltKeyedOrOpaque(const Rect& dst, const Surface& src, const Rect& s, bool keyed) {
    if (dst.Empty() || s.Empty()) return false;
    if (!Inside(dst, width_, height_) || !Inside(s, src.width_, src.height_)) return false;
    const uint16_t key = src.colorKey_;
    const int32_t dw = dst.Width(), dh = dst.Height(), sw = s.Width(), sh = s.Height();
    if (dw == sw && dh == sh && keyed && &src != this) {
        pixels::KeyedRows(Row(dst.top) + dst.left, width_, src.Row(s.top) + s.left, src.width_, dw, dh, key);
        return true;
    }
    if (dw == sw && dh == sh) {
        for (int32_t y = 0; y < dh; ++y) {
            const uint16_t* in = src.Row(s.top + y) + s.left;
            uint16_t* out = Row(dst.top + y) + dst.left;
            if (!keyed) {
                std::copy(in, in + dw, out);
            } else {  // onto itself: rows may overlap, one pixel after another
                for (int32_t x = 0; x < dw; ++x) out[x] = in[x] == key ? out[x] : in[x];
            }
        }
        return true;
    }
    // Nearest pixel: destination column dx reads source column dx * sw / dw.
    for (int32_t y = 0; y < dh; ++y) {
        const uint16_t* in = src.Row(s.top + static_cast<int32_t>(int64_t{y} * sh / dh)) + s.left;
        uint16_t* out = Row(dst.top + y) + dst.left;
        for (int32_t x = 0; x < dw; ++x) {
            const uint16_t p = in[int64_t{x} * sw / dw];
            if (!keyed || p != key) out[x] = p;
        }
    }
    return true;
}

bool Surface::BltFast(int32_t x, int32_t y, const Surface& src, const Rect& s) {
    if (s.Empty() || !Inside(s, src.width_, src.height_)) return false;
    Rect from = s;
    int32_t px = x, py = y;
    if (px < 0) {
        from.left -= px;
        px = 0;
    }
    if (py < 0) {
        from.top -= py;
        py = 0;
    }
    from.right = std::min(from.right, from.left + (width_ - px));
    from.bottom = std::min(from.bottom, from.top + (height_ - py));
    if (from.Empty()) return true;
    for (int32_t row = 0; row < from.Height(); ++row) {
        const uint16_t* in = src.Row(from.top + row) + from.left;
        std::copy(in, in + from.Width(), Row(py + row) + px);
    }
    return true;
}

void Surface::HLine(int32_t x1, int32_t x2, int32_t y, uint16_t p) {
    if (y < 0 || y >= height_) return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, width_);
    if (x1 < x2) std::fill(Row(y) + x1, Row(y) + x2, p);
}

void Surface::DrawBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x1 == x2 || y1 == y2) return;
    const uint16_t fore = PackRgb565(fore_);
    if (fillStyle_ == 0) {
        BltColorFill(Rect{x1, y1, x2, y2}, PackRgb565(fill_));
    }
    HLine(x1, x2, y1, fore);
    HLine(x1, x2, y2 - 1, fore);
    for (int32_t y = y1 + 1; y < y2 - 1; ++y) {
        SetPixel(x1, y, fore);
        SetPixel(x2 - 1, y, fore);
    }
}

void Surface::DrawCircle(int32_t cx, int32_t cy, int32_t r) {
    if (r <= 0) return;
    // The pixels of the box x - r .. x + r whose centres lie inside the
    // circle; the outline is the ones with a 4-neighbour outside. Worked in
    // 64 bits and only over the rows of the surface, so a huge radius is
    // neither an overflow nor a long loop.
    const int64_t x0 = cx, y0 = cy, rr = r;
    auto span = [&](int64_t py, int64_t* a, int64_t* b) {
        if (py < y0 - rr || py >= y0 + rr) return false;
        const double dy = static_cast<double>(py - y0) + 0.5;
        const double rest = static_cast<double>(rr) * static_cast<double>(rr) - dy * dy;
        if (rest < 0) return false;
        const double hw = std::sqrt(rest);
        *a = std::max(static_cast<int64_t>(std::ceil(static_cast<double>(x0) - hw - 0.5)), x0 - rr);
        *b = std::min(static_cast<int64_t>(std::floor(static_cast<double>(x0) + hw - 0.5)), x0 + rr - 1);
        return *a <= *b;
    };
    auto hline = [&](int64_t a, int64_t b, int64_t py, uint16_t p) {  // b exclusive
        a = std::clamp<int64_t>(a, 0, width_);
        b = std::clamp<int64_t>(b, 0, width_);
        HLine(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(py), p);
    };
    const uint16_t fore = PackRgb565(fore_), fill = PackRgb565(fill_);
    const int64_t top = std::max<int64_t>(y0 - rr, 0), bottom = std::min<int64_t>(y0 + rr, height_);
    for (int64_t py = top; py < bottom; ++py) {
        int64_t a, b;
        if (!span(py, &a, &b)) continue;
        int64_t ua = 0, ub = -1, da = 0, db = -1;
        const bool up = span(py - 1, &ua, &ub), down = span(py + 1, &da, &db);
        int64_t ia = a + 1, ib = b - 1;
        if (up) {
            ia = std::max(ia, ua);
            ib = std::min(ib, ub);
        } else {
            ib = ia - 1;
        }
        if (down) {
            ia = std::max(ia, da);
            ib = std::min(ib, db);
        } else {
            ib = ia - 1;
        }
        if (ia <= ib) {
            if (fillStyle_ == 0) hline(ia, ib + 1, py, fill);
            hline(a, ia, py, fore);
            hline(ib + 1, b + 1, py, fore);
        } else {
            hline(a, b + 1, py, fore);
        }
    }
}

void Surface::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const uint16_t fore = PackRgb565(fore_);
    // Level and upright lines (the status bar's) are the pixels the stepping
    // below gives them, from the first to the one before the end, as a fill.
    auto span = [](int32_t from, int32_t to, int32_t size, int32_t* a, int32_t* b) {
        const int64_t lo = from < to ? from : int64_t{to} + 1, hi = from < to ? to : int64_t{from} + 1;
        *a = static_cast<int32_t>(std::clamp<int64_t>(lo, 0, size));
        *b = static_cast<int32_t>(std::clamp<int64_t>(hi, 0, size));
    };
    if (y1 == y2 && x1 != x2) {
        int32_t a = 0, b = 0;
        span(x1, x2, width_, &a, &b);
        HLine(a, b, y1, fore);
        return;
    }
    if (x1 == x2 && y1 != y2) {
        int32_t a = 0, b = 0;
        span(y1, y2, height_, &a, &b);
        for (int32_t y = a; y < b && x1 >= 0 && x1 < width_; ++y) Row(y)[x1] = fore;
        return;
    }
    const int64_t dx = std::abs(int64_t{x2} - x1), dy = -std::abs(int64_t{y2} - y1);
    const int32_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int64_t err = dx + dy;
    int64_t x = x1, y = y1;
    while (x != x2 || y != y2) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) Row(static_cast<int32_t>(y))[x] = fore;
        const int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

}  // namespace kelvo
