/*
 * Shows a 16-bit picture on the page's canvas. Open makes the back buffer and sizes the canvas to
 * it; callers draw into BackBuffer, and Flip converts the pixels through a lookup table and hands
 * them to JavaScript. Without a back buffer, BackBuffer and Flip throw GameFailure.
 */
#include "platform/web/WebDisplay.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "base/Failure.h"
#include "platform/web/Canvas.h"

namespace kelvo::web {

namespace {

// JavaScript inside: the C++ formatter would break its operators.
// clang-format off
EM_JS(void, kelvo_present, (const uint8_t* rgba, int w, int h), {
    const page = Module.kelvoPresent || (Module.kelvoPresent = {});
    if (!page.ctx) {
        page.ctx = Module.canvas.getContext("2d", {alpha : false});
        page.image = page.ctx.createImageData(w, h);
    }
    page.image.data.set(HEAPU8.subarray(rgba, rgba + w * h * 4));
    page.ctx.putImageData(page.image, 0, 0);
    if (!Module.kelvoFirstFrameAt) Module.kelvoFirstFrameAt = performance.now();
    Module.kelvoFrames = (Module.kelvoFrames || 0) + 1;
});

// clang-format on
// RGB565 to the canvas' RGBA bytes, each channel widened by repeating its
// bits, for all 65536 pixel values at once.
std::vector<uint32_t> MakeRgbaTable() {
    std::vector<uint32_t> t(65536);
    for (uint32_t p = 0; p < 65536; ++p) {
        const uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        const uint32_t r8 = (r << 3) | (r >> 2), g8 = (g << 2) | (g >> 4), b8 = (b << 3) | (b >> 2);
        // Red goes in the lowest byte, first in WebAssembly's little-endian memory, as canvas
        // image data wants it. Pure red 0xF800 gives r = 31, r8 = 248 | 7 = 255 and the entry
        // 0xFF0000FF.
        t[p] = r8 | (g8 << 8) | (b8 << 16) | 0xFF000000u;
    }
    return t;
}

}  // namespace

bool WebDisplay::Open(int32_t w, int32_t h, int32_t bpp) {
    Close();
    if (bpp != 16 || w <= 0 || h <= 0 || w > 4096 || h > 4096) return false;
    try {
        back_ = std::make_unique<Surface>(w, h, &text_);
    } catch (const GameFailure&) {
        return false;
    }
    emscripten_set_canvas_element_size(kCanvas, w, h);
    // One entry per pixel: Flip takes its loop count from this size, so it must match the back
    // buffer's.
    rgba_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    // The table does not depend on the size, so one already built is kept.
    if (table_.empty()) table_ = MakeRgbaTable();
    return true;
}

Surface& WebDisplay::BackBuffer() {
    if (!back_) throw GameFailure("the display is not open");
    return *back_;
}

void WebDisplay::Flip() {
    if (!back_) throw GameFailure("flip without a display");
    const uint16_t* in = back_->Pixels();
    // A 16-bit pixel cannot index past the table's 65536 entries.
    for (size_t k = 0; k < rgba_.size(); ++k) rgba_[k] = table_[in[k]];
    kelvo_present(reinterpret_cast<const uint8_t*>(rgba_.data()), back_->Width(), back_->Height());
}

}  // namespace kelvo::web
