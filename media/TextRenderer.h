// Text drawing shared by every back end: faces found by name (FontFaces.h),
// sizes in points at 96 dpi, glyphs placed where SDL_ttf's layout puts them
// (FontFile.h), synthetic bold when no bold file exists, the underline where
// SDL_ttf draws it. Opened fonts, each font's rendered glyphs and the texts
// laid out from them are cached, so drawing a text, even one never drawn
// before, allocates nothing once its glyphs have been seen, and a text drawn
// again is only blended.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/Font.h"
#include "media/Surface.h"

namespace kelvo::text {

// Where each glyph of a text lands: the columns of its box and its pen,
// from the left edge of the text's box, for tests that hold the layout to
// SDL_ttf's.
struct PlacedGlyph {
    uint32_t codePoint = 0;
    int32_t pen = 0, left = 0, right = 0, advance = 0;
};

// What the caches hold so far: fonts opened, glyphs rendered (each once per
// font), the texts laid out (each again only once its layout has made room
// for newer ones) and the bytes of coverage, layouts and kerning tables
// kept; the font files read (each once, for all its sizes and styles) and
// their bytes.
struct CacheStatistics {
    size_t fonts = 0;
    size_t glyphs = 0;
    uint64_t layouts = 0;
    size_t bytes = 0;
    size_t files = 0;
    size_t fileBytes = 0;
};

// One renderer and its caches. Each platform owns one and gives it to the
// surface it draws text on (the display's back buffer), so two platforms in
// one process never share fonts or glyphs.
class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Draws text with its top-left at (x, y) in colour rgb (red in the low
    // byte); with transparent false the text's box is painted black first.
    // Nothing is drawn at or right of the column clipRight. Throws
    // GameFailure when no font can be found for the face.
    void Draw(Surface& target, int32_t x, int32_t y, const std::string& text, const FontDesc& font, uint32_t rgb,
              bool transparent, int32_t clipRight = INT32_MAX);
    // The size the text would take, for tests and layout.
    void Measure(const std::string& text, const FontDesc& font, int32_t* w, int32_t* h);
    // The font file a face name resolves to.
    std::string ResolveFace(const FontDesc& font);
    void Layout(const std::string& text, const FontDesc& font, std::vector<PlacedGlyph>* out);
    CacheStatistics Stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kelvo::text
