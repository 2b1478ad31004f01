/*
 * Turns geometric shapes into pixels and pixels into BMP bytes. A shape is a closure that answers
 * whether a point is inside, and the combining functions wrap other closures, so nothing is
 * rasterised until Fill samples the result and hands coverage and shader colour to Blend. Pixels
 * hold colour not multiplied by alpha, which is why the blending code divides by the resulting
 * alpha. Bevel, Outline and DitherAlpha rework the whole canvas from the alpha that earlier
 * drawing left, so their order matters. EncodeBmp comes last and reduces alpha to visible or
 * colour key.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "DetMath.h"
#include "base/LittleEndian.h"

namespace kelvo::assets {

// t is not clamped: values outside 0..1 extrapolate, and channels may leave 0..255 until EncodeBmp
// clamps them.
Color Mix(Color a, Color b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Color Scale(Color c, double k) { return {c.r * k, c.g * k, c.b * k}; }
Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Color Hex(std::uint32_t rgb) {
    return {static_cast<double>((rgb >> 16) & 0xFF), static_cast<double>((rgb >> 8) & 0xFF),
            static_cast<double>(rgb & 0xFF)};
}

Shape Circle(double cx, double cy, double r) { return Ellipse(cx, cy, r, r); }

Shape Ellipse(double cx, double cy, double rx, double ry) {
    return [=](double x, double y) {
        const double u = (x - cx) / rx;
        const double v = (y - cy) / ry;
        return u * u + v * v <= 1.0;
    };
}

Shape Ring(double cx, double cy, double r0, double r1) {
    return [=](double x, double y) {
        const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d2 >= r0 * r0 && d2 <= r1 * r1;
    };
}

// The far edges are excluded, so two rectangles sharing an edge never both claim the same sample
// point.
Shape Rect(double x0, double y0, double x1, double y1) {
    return [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

Shape RoundRect(double x0, double y0, double x1, double y1, double radius) {
    return [=](double x, double y) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
        // Clamping finds the nearest point of the inner rectangle whose corners are the arc
        // centres. With a 10 x 10 square and radius 3, (1, 1) maps to (3, 3) at squared distance
        // 8, within 9, while (0.5, 0.5) gives 12.5 and is cut off. The radius must not exceed half
        // the shorter side, or the clamp bounds cross.
        const double cx = std::clamp(x, x0 + radius, x1 - radius);
        const double cy = std::clamp(y, y0 + radius, y1 - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

Shape Polygon(std::vector<Vec2> points) {
    return [pts = std::move(points)](double x, double y) {
        bool inside = false;
        const std::size_t n = pts.size();
        // Even-odd rule: each edge crossed to the right of the point flips the answer. Starting j
        // at the last point closes the outline; with no points the loop never runs and nothing is
        // inside.
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vec2& a = pts[i];
            const Vec2& b = pts[j];
            // The first test holds only when the ends lie on different sides of y, so horizontal
            // edges are skipped and the division is never by zero.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside;
    };
}

Shape MirroredPolygon(const std::vector<Vec2>& points, double axis) { return MirrorX(Polygon(points), axis); }

Shape Capsule(Vec2 a, Vec2 b, double radius) {
    return [=](double x, double y) {
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        // t is the point's projection onto the segment; clamping it gives the round ends. A
        // zero-length segment uses t = 0 and becomes a circle around a.
        double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double px = a.x + dx * t - x;
        const double py = a.y + dy * t - y;
        return px * px + py * py <= radius * radius;
    };
}

Shape Union(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) || b(x, y); };
}
Shape Intersect(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) && b(x, y); };
}
Shape Minus(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) && !b(x, y); };
}
// The original stays and its reflection is added: with axis 15, a point at x = 20 is also tested
// at x = 10.
Shape MirrorX(Shape s, double axis) {
    return [s = std::move(s), axis](double x, double y) { return s(x, y) || s(2 * axis - x, y); };
}

Shader Solid(Color c) {
    return [c](double, double) { return c; };
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

void Canvas::Blend(int x, int y, Color c, double alpha) {
    if (!Inside(x, y) || alpha <= 0) return;
    alpha = std::min(alpha, 1.0);
    Pixel& p = At(x, y);
    const double outA = alpha + p.a * (1 - alpha);
    if (outA <= 0) return;
    // What still shows of the old pixel. Blending alpha 0.5 over a pixel of alpha 0.5 gives outA
    // 0.75 and keep 0.25, so the new colour weighs two thirds.
    const double keep = p.a * (1 - alpha);
    p.r = (c.r * alpha + p.r * keep) / outA;
    p.g = (c.g * alpha + p.g * keep) / outA;
    p.b = (c.b * alpha + p.b * keep) / outA;
    p.a = outA;
}

void Canvas::AddLight(int x, int y, Color c, double amount) {
    if (!Inside(x, y) || amount <= 0) return;
    Pixel& p = At(x, y);
    // Light on an empty pixel takes the light's own colour.
    const double base = p.a;
    // Weights the old colour by its alpha before adding light; the division below undoes this and
    // must use the updated alpha. Channels are not capped here: 200 plus 200 at amount 0.5 gives
    // 300 on an opaque pixel.
    p.r = p.r * base + c.r * amount;
    p.g = p.g * base + c.g * amount;
    p.b = p.b * base + c.b * amount;
    p.a = std::min(1.0, base + amount);
    p.r /= p.a;
    p.g /= p.a;
    p.b /= p.a;
}

void Canvas::Fill(const Shape& shape, const Shader& shader, double opacity) {
    constexpr int kSub = 4;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx)
                    if (shape(x + (sx + 0.5) / kSub, y + (sy + 0.5) / kSub)) ++hits;
            if (hits == 0) continue;
            // The shader runs once, at the pixel centre, which may lie outside the shape on an
            // edge pixel. Eight hits of 16 at opacity 0.5 blend with alpha 0.25.
            Blend(x, y, shader(x + 0.5, y + 0.5), opacity * hits / (kSub * kSub));
        }
    }
}

void Canvas::Draw(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.height_; ++y)
        for (int x = 0; x < src.width_; ++x) {
            const Pixel& p = src.At(x, y);
            Blend(x + dx, y + dy, {p.r, p.g, p.b}, p.a);
        }
}

// Unlike Draw, this copies transparent pixels too, erasing what they land on; parts beyond the
// canvas are dropped.
void Canvas::Put(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.height_; ++y)
        for (int x = 0; x < src.width_; ++x)
            if (Inside(x + dx, y + dy)) At(x + dx, y + dy) = src.At(x, y);
}

void Canvas::Bevel(double light, double dark) {
    Canvas copy = *this;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            Pixel& p = At(x, y);
            if (p.a <= 0) continue;
            // Measures how far alpha falls towards the left and top. An opaque pixel with an empty
            // left and a solid upper neighbour gets 0.5; interior pixels get 0. Outside the canvas
            // counts as empty.
            const double lit = std::max(0.0, p.a - 0.5 * (copy.AlphaAt(x - 1, y) + copy.AlphaAt(x, y - 1)));
            const double shade = std::max(0.0, p.a - 0.5 * (copy.AlphaAt(x + 1, y) + copy.AlphaAt(x, y + 1)));
            const double k = 1.0 - dark * shade;
            p.r = p.r * k + (255 - p.r) * light * lit;
            p.g = p.g * k + (255 - p.g) * light * lit;
            p.b = p.b * k + (255 - p.b) * light * lit;
        }
}

void Canvas::Outline(Color tint, double darkness, bool diagonal) {
    // Neighbours are read from this snapshot, since pixels outlined below turn opaque and would
    // otherwise spread the outline further.
    const Canvas copy = *this;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            Pixel& p = At(x, y);
            if (p.a >= 0.999) continue;
            // Average colour of the solid neighbours gives a tinted rather than flat outline.
            Color sum;
            double weight = 0;
            for (int oy = -1; oy <= 1; ++oy)
                for (int ox = -1; ox <= 1; ++ox) {
                    if ((ox == 0 && oy == 0) || (!diagonal && ox != 0 && oy != 0)) continue;
                    const double a = copy.AlphaAt(x + ox, y + oy);
                    if (a < 0.5) continue;
                    // At does no bounds check; the alpha test above has already rejected positions
                    // off the canvas.
                    const Pixel& q = copy.At(x + ox, y + oy);
                    sum = Add(sum, Scale({q.r, q.g, q.b}, a));
                    weight += a;
                }
            // Faint pixels with no solid neighbour are cleared instead of becoming stray outline
            // dots.
            if (weight <= 0 && p.a < 0.5) {
                p = {};
                continue;
            }
            const Color near = weight > 0 ? Scale(sum, 1.0 / weight) : Color{p.r, p.g, p.b};
            const Color edge = Mix(tint, Scale(near, darkness), 0.5);
            // The pixel's own colour stays in proportion to its coverage: at alpha 0.75 it keeps
            // three quarters, while an empty pixel takes the pure edge colour.
            const Color c = Mix(edge, {p.r, p.g, p.b}, p.a);
            p = {c.r, c.g, c.b, 1.0};
        }
}

void Canvas::DitherAlpha() {
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            Pixel& p = At(x, y);
            // Thresholds run from 1/32 to 31/32, so alpha 0 always drops, alpha 1 always stays,
            // and 0.5 keeps 8 pixels of each 4 x 4 tile.
            const double threshold = (kBayer[y & 3][x & 3] + 0.5) / 16.0;
            p.a = p.a > threshold ? 1.0 : 0.0;
        }
}

std::vector<std::uint8_t> EncodeBmp(const Canvas& canvas) {
    const int w = canvas.Width();
    const int h = canvas.Height();
    // BMP rows are padded to a multiple of four bytes: 15 pixels take 45 bytes, stored as 48.
    const int rowBytes = (w * 3 + 3) & ~3;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(rowBytes * h);
    // 54 is the 14-byte file header plus the 40-byte info header, and also the pixel data offset
    // written below.
    const std::uint32_t fileSize = 54 + imageSize;
    std::vector<std::uint8_t> out;
    out.reserve(fileSize);
    auto u16 = [&](std::uint32_t v) { AppendLe(out, static_cast<std::uint16_t>(v)); };
    auto u32 = [&](std::uint32_t v) { AppendLe(out, v); };
    out.push_back('B');
    out.push_back('M');
    u32(fileSize);
    u32(0);
    u32(54);
    u32(40);  // BITMAPINFOHEADER
    u32(static_cast<std::uint32_t>(w));
    u32(static_cast<std::uint32_t>(h));  // positive height: rows stored bottom-up
    u16(1);
    u16(24);
    u32(0);  // BI_RGB
    u32(imageSize);
    u32(2835);  // 72 dpi
    u32(2835);
    u32(0);
    u32(0);
    // Rounds to the nearest integer and clamps, which catches channels that drawing pushed past
    // 255.
    auto channel = [](double v) { return static_cast<int>(std::clamp(std::floor(v + 0.5), 0.0, 255.0)); };
    for (int y = h - 1; y >= 0; --y) {
        int written = 0;
        for (int x = 0; x < w; ++x) {
            const Pixel& p = canvas.At(x, y);
            int r = 0, g = 0, b = 0;
            if (p.a >= 0.5) {
                r = channel(p.r);
                g = channel(p.g);
                b = channel(p.b);
                // RGB565 drops the low 3 (red, blue) and 2 (green) bits; a visible pixel
                // that would become 0 there would turn into the colour key.
                if (r < 8 && g < 4 && b < 8) r = g = b = 8;
            }
            // BMP stores each pixel as blue, green, red.
            out.push_back(static_cast<std::uint8_t>(b));
            out.push_back(static_cast<std::uint8_t>(g));
            out.push_back(static_cast<std::uint8_t>(r));
            written += 3;
        }
        for (; written < rowBytes; ++written) out.push_back(0);
    }
    return out;
}

}  // namespace kelvo::assets
