// One TrueType face at one size, read without any library but stb_truetype
// (which draws the glyphs): the metrics a hinting FreeType gives and
// HarfBuzz's pair kerning, computed from the font's tables with their
// fixed-point rounding, so text laid out from them takes the same places
// and sizes on every back end as the desktop's SDL_ttf gives it. Only the
// anti-aliasing of the glyphs differs, since the outlines are not hinted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/FontTables.h"

namespace kelvo::text {

struct GlyphBox {
    int32_t advance = 0;         // whole pixels, as a hinted advance is
    int32_t minx = 0, maxx = 0;  // the columns of the glyph's box from the pen
};

// A glyph's coverage: w x h alpha values whose top-left lies at column dx
// from the pen and row dy from the top of the text's box.
struct GlyphImage {
    int32_t dx = 0, dy = 0, w = 0, h = 0;
    std::vector<uint8_t> alpha;
};

class FontFile {
public:
    // A font file's bytes, read and checked once, with what of it does not
    // depend on the size: shared by every size and style drawn from it.
    struct Source;
    // Throws GameFailure naming the file when it cannot be read or is not a
    // usable TrueType font: every table the drawing reads is checked first
    // (FontTables.h), so a damaged or hostile file is refused, never read
    // past its end.
    static std::shared_ptr<const Source> Read(const std::string& path);
    static size_t Bytes(const Source& source);
    FontFile(std::shared_ptr<const Source> source, int pointSize);
    // Reads the file for this font alone.
    FontFile(const std::string& path, int pointSize);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    // The glyph for a code point; 0 (the font's missing-glyph box) when the
    // font has none.
    int GlyphIndex(uint32_t codePoint) const;
    GlyphBox Box(int glyph) const;
    // How far the pen moves on (or back) after `left` when `right` follows,
    // in 1/64 pixel.
    int32_t Kerning26(int left, int right) const;
    // The same in two steps: the adjustment in the font's units, the same
    // for every size of the file, and that scaled to this size.
    int64_t KerningUnits(int left, int right) const;
    int32_t Kerning26FromUnits(int64_t units) const;
    bool HasKerning() const;
    // Coverage of the glyph as placed under the box's top; `ascent` rows
    // lie above the baseline.
    // With embolden, the face has no bold file and strokes are thickened
    // by the overhang SDL_ttf gives a synthetic bold.
    void Render(int glyph, bool embolden, GlyphImage* out) const;
    // The extra width of a synthetic bold glyph.
    int32_t Overhang() const { return ppem_ / 10; }

    // Font-wide rows, as SDL_ttf derives them: the height of a line and the
    // underline's first row and thickness.
    int32_t Height() const { return height_; }
    int32_t UnderlineTop() const { return underlineTop_; }
    int32_t UnderlineRows() const { return underlineRows_; }

private:
    // A glyph the font has; 0 for any other.
    int Valid(int glyph) const;
    int32_t Pixel26(int64_t units) const;

    std::shared_ptr<const Source> source_;
    int32_t upem_ = 0;
    int64_t scale_ = 0;  // font units to 1/64 pixel, 16.16 fixed point
    int32_t ppem_ = 0;
    int32_t ascent_ = 0, height_ = 0, underlineTop_ = 0, underlineRows_ = 1;
    int64_t kernMult_ = 0;  // HarfBuzz's scale of a kerning value
};

}  // namespace kelvo::text
