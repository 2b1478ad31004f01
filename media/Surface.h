// A 16-bit RGB565 pixel surface with the drawing operations the engine and
// the game use: colour fill, colour-keyed scaled blit, opaque fast blit, and
// on it boxes, circles, lines and text in a fore colour, fill colour, fill
// style and font. Everything clips to the surface; nothing reads or writes
// outside it.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "media/Font.h"

namespace kelvo {

namespace text {
class TextRenderer;
}

// Right and bottom are exclusive.
struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool operator==(const Rect&) const = default;
};

class Surface {
public:
    // A black surface of w x h pixels; throws GameFailure when it cannot be
    // made. Only a surface made with a text renderer can draw text.
    Surface(int32_t w, int32_t h, text::TextRenderer* text = nullptr);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Loads a bitmap file scaled to w x h. Returns null and sets error (naming
    // the file) when the file is missing, damaged or of absurd size.
    static std::unique_ptr<Surface> LoadBitmap(const std::string& path, int32_t w, int32_t h, std::string* error);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // Rows lie one after another, Width() pixels each, top row first.
    uint16_t* Row(int32_t y) { return pixels_.get() + static_cast<ptrdiff_t>(y) * width_; }
    const uint16_t* Row(int32_t y) const { return pixels_.get() + static_cast<ptrdiff_t>(y) * width_; }
    // All the pixels, for a back end that uploads them to its screen.
    const uint16_t* Pixels() const { return pixels_.get(); }
    int32_t PitchBytes() const { return width_ * 2; }
    uint16_t Pixel(int32_t x, int32_t y) const;       // 0 outside
    void SetPixel(int32_t x, int32_t y, uint16_t p);  // ignored outside

    // Source colour key: pixels of this value are left out of keyed blits.
    void SetColorKey(uint16_t key) { colorKey_ = key; }
    uint16_t ColorKey() const { return colorKey_; }

    // Fills the rectangle (clipped) with a pixel value of this format.
    void BltColorFill(const Rect& r, uint16_t pixel);
    // Copies src onto dst, scaled by nearest pixel when sizes differ, leaving
    // the source's colour key out. Returns false and draws nothing when a
    // rectangle is empty, inverted or outside its surface.
    bool BltKeyed(const Rect& dst, const Surface& src, const Rect& srcRect);
    // Opaque unscaled copy of srcRect to (x, y), clipped to this surface.
    // Returns false when the source rectangle is empty or outside the source.
    bool BltFast(int32_t x, int32_t y, const Surface& src, const Rect& srcRect);

    void SetForeColor(uint32_t rgb) { fore_ = rgb; }
    void SetFillColor(uint32_t rgb) { fill_ = rgb; }
    void SetFillStyle(int32_t style) { fillStyle_ = style; }  // 0 solid, 1 outline only
    void SetFont(const FontDesc& font) { font_ = font; }
    void SetFontTransparency(bool on) { fontTransparent_ = on; }
    uint32_t ForeColor() const { return fore_; }
    uint32_t FillColor() const { return fill_; }
    int32_t FillStyle() const { return fillStyle_; }
    const FontDesc& Font() const { return font_; }
    bool FontTransparency() const { return fontTransparent_; }

    // The box from (x1, y1) to (x2, y2), right and bottom edge excluded.
    void DrawBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // The circle in the box x - r, y - r to x + r, y + r.
    void DrawCircle(int32_t x, int32_t y, int32_t r);
    // A line in the fore colour, end point excluded.
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Text with its top-left at (x, y) in the selected font and fore colour,
    // nothing of it at or right of the column clipRight; with transparency
    // off its box is painted black first. Throws GameFailure on a surface
    // made without a text renderer.
    void DrawText(int32_t x, int32_t y, const std::string& text, int32_t clipRight = INT32_MAX);
    // How wide text is in that font; 0 on a surface without a text renderer.
    int32_t TextWidth(const std::string& text, const FontDesc& font);

private:
    void HLine(int32_t x1, int32_t x2, int32_t y, uint16_t p);  // x2 exclusive
    bool BltKeyedOrOpaque(const Rect& dst, const Surface& src, const Rect& srcRect, bool keyed);

    std::unique_ptr<uint16_t[]> pixels_;
    int32_t width_ = 0, height_ = 0;
    uint16_t colorKey_ = 0;
    uint32_t fore_ = 0, fill_ = 0;
    int32_t fillStyle_ = 1;
    FontDesc font_;
    bool fontTransparent_ = false;
    text::TextRenderer* text_ = nullptr;
};

}  // namespace kelvo
