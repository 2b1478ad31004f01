// A font file is outside input, and stb_truetype trusts every offset, length
// and glyph index it reads. Before it reads a byte, the tables it and the
// text drawing use are checked against the file here: the table directory,
// head, hhea, maxp, hmtx, loca, glyf (every glyph's contours, flags and
// points, every composite's components, their nesting and their size), the
// character map and the old kern table. The character map is then read here
// too, bounds checked, rather than by stb_truetype.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo::text {

struct TrueTypeTables {
    uint32_t fontStart = 0;
    uint32_t head = 0, hhea = 0, post = 0;  // post is 0 when the font has none of use
    uint32_t cmap = 0, cmapEnd = 0;         // the character map subtable in use
    int numGlyphs = 0;
    bool kern = false;  // the old kern table may be read
};

// Empty when the font can be used, with its tables in out; else why not.
std::string CheckTrueType(const std::vector<uint8_t>& data, TrueTypeTables* out);

// The glyph of a code point through the checked character map; 0 when the
// font has none (or names a glyph it does not have).
int MapCodePoint(const std::vector<uint8_t>& data, const TrueTypeTables& t, uint32_t codePoint);

}  // namespace kelvo::text
