// The numbers here follow FreeType's TrueType loader with hinting on (the
// v40 interpreter, which leaves horizontal positions alone): sizes are
// whole pixels per em for fonts that ask for it, advances are rounded to
// whole pixels, boxes are the scaled outline's control box widened to whole
// pixels. Kerning follows HarfBuzz as SDL_ttf calls it, with no script set:
// the GPOS 'kern' feature of the default script (else 'latn'), or the old
// kern table where that script has no such feature. Any step of another rounding moves a
// glyph by a pixel, so each is written the way those libraries compute it.
#include "media/FontFile.h"

#include <algorithm>
#include <cmath>

#include "base/Failure.h"
#include "system/InputFile.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include "stb_truetype.h"

namespace kelvo::text {

namespace {

// No font the game may name is near this size; a larger file is not one.
constexpr int64_t kMaxFontBytes = 64 << 20;

// Big-endian fields of the font's tables.
int U16(const uint8_t* p) { return (p[0] << 8) | p[1]; }
int16_t S16(const uint8_t* p) { return static_cast<int16_t>(U16(p)); }
uint32_t U32(const uint8_t* p) { return (static_cast<uint32_t>(U16(p)) << 16) | static_cast<uint32_t>(U16(p + 2)); }
bool Tag(const uint8_t* p, const char* tag) {
    return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

int64_t MulFix(int64_t a, int64_t b) {
    const bool negative = (a < 0) != (b < 0);
    const int64_t c = (std::abs(a) * std::abs(b) + 0x8000) >> 16;
    return negative ? -c : c;
}

int64_t DivFix(int64_t a, int64_t b) {
    const bool negative = (a < 0) != (b < 0);
    a = std::abs(a);
    b = std::abs(b);
    const int64_t q = b > 0 ? ((a << 16) + (b >> 1)) / b : 0x7FFFFFFF;
    return negative ? -q : q;
}

void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v >> 8);
    out[at + 1] = static_cast<uint8_t>(v);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    Put16(out, at, v >> 16);
    Put16(out, at + 2, v & 0xFFFF);
}

// The part of a checked font that the drawing reads, as a font file of its
// own: the outlines without their hinting instructions (they are not
// hinted here), the post table without its glyph names, the character
// map, metrics and kerning; no names, no hinting or substitution tables.
// That is a fifth to two fifths less to hold. Empty when the font is laid
// out in a way this does not follow.
std::vector<uint8_t> Compact(const std::vector<uint8_t>& d, uint32_t start) {
    const auto fits = [&](uint64_t at, uint64_t n) { return at <= d.size() && n <= d.size() - at; };
    const uint32_t count = U16(d.data() + start + 4);
    struct Table {
        uint32_t tag, at, length;
    };
    std::vector<Table> kept;
    auto tagOf = [](const char* t) { return U32(reinterpret_cast<const uint8_t*>(t)); };
    Table glyf{}, loca{}, head{}, maxp{};
    for (uint32_t k = 0; k < count; ++k) {
        const uint8_t* r = d.data() + start + 12 + 16 * k;
        const Table t{U32(r), U32(r + 8), U32(r + 12)};
        if (!fits(t.at, t.length)) return {};
        auto first = [&](Table& slot) {
            if (slot.tag == 0) slot = t;
        };
        if (t.tag == tagOf("glyf")) {
            first(glyf);
        } else if (t.tag == tagOf("loca")) {
            first(loca);
        } else if (t.tag == tagOf("head")) {
            first(head);
        } else if (t.tag == tagOf("maxp")) {
            first(maxp);
        } else {
            for (const char* keep : {"cmap", "hhea", "hmtx", "kern", "GPOS", "post"}) {
                const bool seen = std::any_of(kept.begin(), kept.end(), [&](const Table& o) { return o.tag == t.tag; });
                if (t.tag == tagOf(keep) && !seen) kept.push_back(t);
            }
        }
    }
    if (!glyf.tag || !loca.tag || !head.tag || !maxp.tag || head.length < 54 || maxp.length < 6) return {};
    const uint32_t glyphs = U16(d.data() + maxp.at + 4);
    const bool longLoca = U16(d.data() + head.at + 50) == 1;
    if (uint64_t{glyphs + 1} * (longLoca ? 4 : 2) > loca.length) return {};
    auto location = [&](uint32_t g) -> uint64_t {
        const uint8_t* p = d.data() + loca.at + (longLoca ? 4 : 2) * g;
        return longLoca ? U32(p) : 2 * static_cast<uint64_t>(U16(p));
    };

    // The glyphs, each without its instructions.
    std::vector<uint8_t> outlines, offsets((glyphs + 1) * 4);
    outlines.reserve(glyf.length);
    for (uint32_t g = 0; g < glyphs; ++g) {
        Put32(offsets, 4 * g, static_cast<uint32_t>(outlines.size()));
        const uint64_t a = location(g), b = location(g + 1);
        if (a > b || b > glyf.length) return {};
        if (a == b) continue;
        const uint8_t* p = d.data() + glyf.at + a;
        const uint64_t n = b - a;
        if (n < 10) return {};
        const int16_t contours = S16(p);
        const size_t from = outlines.size();
        if (contours > 0) {
            const uint64_t lengthAt = 10 + 2 * uint64_t(contours);
            if (lengthAt + 2 > n) return {};
            const uint64_t rest = lengthAt + 2 + U16(p + lengthAt);
            if (rest > n) return {};
            outlines.insert(outlines.end(), p, p + lengthAt);
            outlines.insert(outlines.end(), {0, 0});
            outlines.insert(outlines.end(), p + rest, p + n);
        } else if (contours < 0) {
            uint64_t at = 10, lastFlags = 0;
            uint32_t flags = 0;
            do {
                if (at + 4 > n) return {};
                flags = U16(p + at);
                lastFlags = at;
                at += 4 + ((flags & 1) ? 4 : 2) + ((flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
            } while (flags & 0x20);
            if (at > n) return {};
            outlines.insert(outlines.end(), p, p + at);
            Put16(outlines, from + lastFlags, flags & ~0x100u);
        } else {
            outlines.insert(outlines.end(), p, p + n);
        }
    }
    Put32(offsets, 4 * glyphs, static_cast<uint32_t>(outlines.size()));

    // The file: the tables in the order of their tags, each on four bytes.
    struct Piece {
        uint32_t tag;
        const uint8_t* bytes;
        size_t length;
    };
    std::vector<uint8_t> headCopy(d.begin() + head.at, d.begin() + head.at + head.length);
    Put16(headCopy, 50, 1);  // long glyph locations
    std::vector<uint8_t> postCopy;
    std::vector<Piece> pieces = {{tagOf("glyf"), outlines.data(), outlines.size()},
                                 {tagOf("loca"), offsets.data(), offsets.size()},
                                 {tagOf("head"), headCopy.data(), headCopy.size()},
                                 {tagOf("maxp"), d.data() + maxp.at, maxp.length}};
    for (const Table& t : kept) {
        if (t.tag == tagOf("post") && t.length >= 12) {
            // Version 3: the underline's place and thickness, no glyph names.
            postCopy.assign(d.begin() + t.at, d.begin() + t.at + std::min<uint32_t>(t.length, 32));
            Put32(postCopy, 0, 0x00030000);
            pieces.push_back({t.tag, postCopy.data(), postCopy.size()});
        } else if (t.tag != tagOf("post")) {
            pieces.push_back({t.tag, d.data() + t.at, t.length});
        }
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece& x, const Piece& y) { return x.tag < y.tag; });
    size_t size = 12 + 16 * pieces.size();
    for (const Piece& piece : pieces) size += (piece.length + 3) & ~size_t{3};
    std::vector<uint8_t> out(size, 0);
    std::copy(d.begin() + start, d.begin() + start + 4, out.begin());
    uint32_t power = 1, log = 0;
    while (power * 2 <= pieces.size()) power *= 2, ++log;
    Put16(out, 4, static_cast<uint32_t>(pieces.size()));
    Put16(out, 6, power * 16);
    Put16(out, 8, log);
    Put16(out, 10, static_cast<uint32_t>(pieces.size()) * 16 - power * 16);
    size_t at = 12 + 16 * pieces.size();
    for (size_t k = 0; k < pieces.size(); ++k) {
        const Piece& piece = pieces[k];
        Put32(out, 12 + 16 * k, piece.tag);
        Put32(out, 12 + 16 * k + 8, static_cast<uint32_t>(at));
        Put32(out, 12 + 16 * k + 12, static_cast<uint32_t>(piece.length));
        std::copy(piece.bytes, piece.bytes + piece.length, out.begin() + static_cast<ptrdiff_t>(at));
        at += (piece.length + 3) & ~size_t{3};
    }
    return out;
}

int32_t Floor26(int64_t x) { return static_cast<int32_t>(x >> 6); }
int32_t Ceil26(int64_t x) { return static_cast<int32_t>((x + 63) >> 6); }
int64_t PixRound(int64_t x) { return (x + 32) & ~int64_t{63}; }

}  // namespace

struct FontFile::Source {
    std::string path;
    std::vector<uint8_t> data;
    TrueTypeTables tables;
    stbtt_fontinfo font{};
    // The pair-adjustment subtables of each kerning lookup, lookups in order.
    std::vector<std::vector<uint32_t>> kernLookups;
    uint32_t kernTable = 0;  // the old kern table, used without GPOS

    void ReadKerningLookups();
    int32_t PairValue(uint32_t subtable, int left, int right, bool* found) const;
};

std::shared_ptr<const FontFile::Source> FontFile::Read(const std::string& path) {
    auto source = std::make_shared<Source>();
    Source& s = *source;
    s.path = path;
    InputFile in;
    if (!in.Open(path, kMaxFontBytes)) throw GameFailure("cannot open font " + path + ": " + in.Why());
    const auto unusable = [&](const std::string& why) {
        return GameFailure("the font " + path + " is not a usable TrueType font: " + why);
    };
    if (in.Size() < 12) throw unusable("it is too short");
    s.data.resize(static_cast<size_t>(in.Size()));
    if (!in.Read(s.data.data(), s.data.size())) throw GameFailure("cannot read font " + path + ": " + in.Why());
    if (const std::string why = CheckTrueType(s.data, &s.tables); !why.empty()) throw unusable(why);
    // The compact copy is checked as the file was; should it fail, the file
    // is kept as it is.
    if (std::vector<uint8_t> compact = Compact(s.data, s.tables.fontStart); !compact.empty()) {
        TrueTypeTables tables;
        if (CheckTrueType(compact, &tables).empty()) {
            s.data = std::move(compact);
            s.tables = tables;
        }
    }
    if (!stbtt_InitFont(&s.font, s.data.data(), static_cast<int>(s.tables.fontStart))) {
        throw unusable("its tables are not what a TrueType font holds");
    }
    // Without a 'kern' feature for the script, HarfBuzz kerns from the old
    // kern table.
    s.ReadKerningLookups();
    if (s.kernLookups.empty() && s.tables.kern) s.kernTable = static_cast<uint32_t>(s.font.kern);
    return source;
}

size_t FontFile::Bytes(const Source& source) { return source.data.capacity(); }

FontFile::FontFile(const std::string& path, int pointSize) : FontFile(Read(path), pointSize) {}

FontFile::FontFile(std::shared_ptr<const Source> source, int pointSize) : source_(std::move(source)) {
    const std::vector<uint8_t>& data = source_->data;
    const TrueTypeTables& tables = source_->tables;
    const uint8_t* head = data.data() + tables.head;
    const uint32_t flags = U16(head + 16);
    upem_ = U16(head + 18);

    // The requested size in 1/64 pixel at 96 dpi, and the pixels per em.
    const int64_t requested = (int64_t{pointSize} * 64 * 96 + 36) / 72;
    ppem_ = static_cast<int32_t>((requested + 32) >> 6);
    // Glyphs are loaded at whole pixels per em when the font asks for it;
    // the size's public metrics, which give the font's rows and HarfBuzz's
    // scale, keep the size as requested.
    const int64_t metricsScale = DivFix(requested, upem_);
    scale_ = (flags & 8) ? DivFix(int64_t{ppem_} << 6, upem_) : metricsScale;

    const uint8_t* hhea = data.data() + tables.hhea;
    const int64_t ascender = S16(hhea + 4), descender = S16(hhea + 6);
    int64_t underlinePosition = 0, underlineThickness = 0;
    if (const uint32_t post = tables.post) {
        const int16_t position = S16(data.data() + post + 8), thickness = S16(data.data() + post + 10);
        underlinePosition = position - thickness / 2;
        underlineThickness = thickness;
    }
    ascent_ = Ceil26(MulFix(ascender, metricsScale));
    height_ = Ceil26(MulFix(ascender - descender, metricsScale));
    const int32_t underlineOffset = Floor26(MulFix(underlinePosition, metricsScale));
    underlineRows_ = std::max(1, Floor26(MulFix(underlineThickness, metricsScale)));
    underlineTop_ = std::max(0, ascent_ - underlineOffset - 1);

    // HarfBuzz scales the font's units by the size FreeType reports.
    const int64_t hbScale = (metricsScale * upem_ + (1 << 15)) >> 16;
    kernMult_ = (hbScale << 16) / upem_;
}

FontFile::~FontFile() = default;

int FontFile::GlyphIndex(uint32_t codePoint) const { return MapCodePoint(source_->data, source_->tables, codePoint); }

int FontFile::Valid(int glyph) const { return glyph > 0 && glyph < source_->tables.numGlyphs ? glyph : 0; }

bool FontFile::HasKerning() const { return !source_->kernLookups.empty() || source_->kernTable != 0; }

int32_t FontFile::Pixel26(int64_t units) const { return static_cast<int32_t>(MulFix(units, scale_)); }

GlyphBox FontFile::Box(int glyph) const {
    glyph = Valid(glyph);
    int advanceWidth = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(&source_->font, glyph, &advanceWidth, &lsb);
    const bool outline = stbtt_GetGlyphBox(&source_->font, glyph, &x0, &y0, &x1, &y1) != 0;
    // The phantom points of the glyph's origin and advance, rounded to the
    // pixel grid; the outline moves with the origin.
    const int64_t origin = PixRound(Pixel26(int64_t{x0} - lsb));
    const int64_t end = PixRound(Pixel26(int64_t{x0} - lsb + advanceWidth));
    GlyphBox b;
    b.advance = Ceil26(end - origin);
    if (outline && x1 > x0) {
        b.minx = Floor26(Pixel26(x0) - origin);
        b.maxx = Ceil26(Pixel26(x1) - origin);
    }
    return b;
}

void FontFile::Render(int glyph, bool embolden, GlyphImage* out) const {
    *out = GlyphImage{};
    glyph = Valid(glyph);
    int advanceWidth = 0, lsb = 0, bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    stbtt_GetGlyphHMetrics(&source_->font, glyph, &advanceWidth, &lsb);
    if (!stbtt_GetGlyphBox(&source_->font, glyph, &bx0, &by0, &bx1, &by1)) return;
    const float scale = static_cast<float>(static_cast<double>(scale_) / 65536.0 / 64.0);
    const float shift = -static_cast<float>(PixRound(Pixel26(int64_t{bx0} - lsb))) / 64.0f;
    stbtt_vertex* vertices = nullptr;
    const int count = stbtt_GetGlyphShape(&source_->font, glyph, &vertices);
    const auto freeShape = [this](stbtt_vertex* v) { stbtt_FreeShape(&source_->font, v); };
    const std::unique_ptr<stbtt_vertex, decltype(freeShape)> shape(vertices, freeShape);
    if (count <= 0) return;
    // The box the glyph's header gives, widened to every point of its
    // outline, so that the outline is never drawn outside the coverage.
    for (int k = 0; k < count; ++k) {
        const stbtt_vertex& v = vertices[k];
        bx0 = std::min({bx0, int{v.x}, int{v.cx}});
        bx1 = std::max({bx1, int{v.x}, int{v.cx}});
        by0 = std::min({by0, int{v.y}, int{v.cy}});
        by1 = std::max({by1, int{v.y}, int{v.cy}});
    }
    const int x0 = static_cast<int>(std::floor(bx0 * scale + shift)), y0 = static_cast<int>(std::floor(-by1 * scale));
    const int x1 = static_cast<int>(std::ceil(bx1 * scale + shift)), y1 = static_cast<int>(std::ceil(-by0 * scale));
    // A glyph many times the size of its font is no letter: drawn as nothing.
    const int most = 8 * ppem_ + 16;
    if (x1 <= x0 || y1 <= y0 || x1 - x0 > most || y1 - y0 > most) return;
    const int w = x1 - x0, h = y1 - y0;
    const int extra = embolden ? Overhang() : 0;
    out->dx = x0;
    out->dy = ascent_ + y0;
    out->w = w + extra;
    out->h = h;
    out->alpha.assign(static_cast<size_t>(out->w) * static_cast<size_t>(h), 0);
    stbtt__bitmap bitmap{w, h, out->w, out->alpha.data()};
    stbtt_Rasterize(&bitmap, 0.35f, vertices, count, scale, scale, shift, 0, x0, y0, 1, nullptr);
    // A synthetic bold strikes the glyph again a pixel further right, once
    // for each pixel of overhang.
    for (int y = 0; y < h && extra > 0; ++y) {
        uint8_t* row = out->alpha.data() + static_cast<size_t>(y) * out->w;
        for (int x = out->w - 1; x > 0; --x) {
            for (int k = 1; k <= extra && x - k >= 0; ++k) row[x] = std::max(row[x], row[x - k]);
        }
    }
}

void FontFile::Source::ReadKerningLookups() {
    const uint32_t gpos = font.gpos ? static_cast<uint32_t>(font.gpos) : 0;
    if (!gpos) return;
    const uint8_t* d = data.data();
    const size_t size = data.size();
    auto fits = [&](uint64_t at, uint64_t bytes) { return at + bytes <= size; };
    if (!fits(gpos, 10)) return;
    const uint32_t scripts = gpos + U16(d + gpos + 4);
    const uint32_t features = gpos + U16(d + gpos + 6);
    const uint32_t lookups = gpos + U16(d + gpos + 8);
    if (!fits(scripts, 2) || !fits(features, 2) || !fits(lookups, 2)) return;

    // HarfBuzz, given no script, takes the default script, then 'latn'.
    uint32_t script = 0;
    for (const char* tag : {"DFLT", "dflt", "latn"}) {
        const int count = U16(d + scripts);
        for (int k = 0; k < count && !script; ++k) {
            const uint32_t record = scripts + 2 + 6 * k;
            if (fits(record, 6) && Tag(d + record, tag)) script = scripts + U16(d + record + 4);
        }
        if (script) break;
    }
    if (!script || !fits(script, 2) || U16(d + script) == 0) return;
    const uint32_t langSys = script + U16(d + script);
    if (!fits(langSys, 6)) return;
    std::vector<int> lookupIndices;
    const int featureCount = U16(d + langSys + 4);
    for (int k = 0; k < featureCount; ++k) {
        if (!fits(langSys + 6 + 2 * k, 2)) return;
        const int index = U16(d + langSys + 6 + 2 * k);
        const uint32_t record = features + 2 + 6 * index;
        if (index >= U16(d + features) || !fits(record, 6) || !Tag(d + record, "kern")) continue;
        const uint32_t feature = features + U16(d + record + 4);
        if (!fits(feature, 4)) continue;
        const int n = U16(d + feature + 2);
        for (int j = 0; j < n && fits(feature + 4 + 2 * j, 2); ++j)
            lookupIndices.push_back(U16(d + feature + 4 + 2 * j));
    }
    std::sort(lookupIndices.begin(), lookupIndices.end());
    lookupIndices.erase(std::unique(lookupIndices.begin(), lookupIndices.end()), lookupIndices.end());
    for (const int index : lookupIndices) {
        if (index >= U16(d + lookups) || !fits(lookups + 2 + 2 * index, 2)) continue;
        const uint32_t lookup = lookups + U16(d + lookups + 2 + 2 * index);
        if (!fits(lookup, 6)) continue;
        const int type = U16(d + lookup);
        const int count = U16(d + lookup + 4);
        std::vector<uint32_t> subtables;
        for (int k = 0; k < count && fits(lookup + 6 + 2 * k, 2); ++k) {
            uint32_t sub = lookup + U16(d + lookup + 6 + 2 * k);
            int subType = type;
            if (type == 9 && fits(sub, 8)) {  // an extension points further on
                subType = U16(d + sub + 2);
                sub += U32(d + sub + 4);
            }
            if (subType == 2 && fits(sub, 10)) subtables.push_back(sub);
        }
        if (!subtables.empty()) kernLookups.push_back(std::move(subtables));
    }
}

namespace {

// The coverage index of a glyph, or -1.
int CoverageIndex(const uint8_t* d, size_t size, uint32_t table, int glyph) {
    if (table + 4 > size) return -1;
    const int format = U16(d + table), count = U16(d + table + 2);
    if (format == 1) {
        int lo = 0, hi = count - 1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (table + 4 + 2 * mid + 2 > size) return -1;
            const int g = U16(d + table + 4 + 2 * mid);
            if (g == glyph) return mid;
            if (g < glyph)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
    } else if (format == 2) {
        for (int k = 0; k < count && table + 4 + 6 * k + 6 <= size; ++k) {
            const uint8_t* r = d + table + 4 + 6 * k;
            if (glyph >= U16(r) && glyph <= U16(r + 2)) return U16(r + 4) + glyph - U16(r);
        }
    }
    return -1;
}

int ClassOf(const uint8_t* d, size_t size, uint32_t table, int glyph) {
    if (table + 4 > size) return 0;
    const int format = U16(d + table);
    if (format == 1 && table + 6 <= size) {
        const int start = U16(d + table + 2), count = U16(d + table + 4);
        if (glyph >= start && glyph < start + count && table + 6 + 2 * (glyph - start) + 2 <= size) {
            return U16(d + table + 6 + 2 * (glyph - start));
        }
    } else if (format == 2) {
        const int count = U16(d + table + 2);
        for (int k = 0; k < count && table + 4 + 6 * k + 6 <= size; ++k) {
            const uint8_t* r = d + table + 4 + 6 * k;
            if (glyph >= U16(r) && glyph <= U16(r + 2)) return U16(r + 4);
        }
    }
    return 0;
}

int Bits(int v) {
    int n = 0;
    for (; v; v &= v - 1) ++n;
    return n;
}

// The horizontal advance adjustment of a value record, or 0 without one.
int32_t XAdvance(const uint8_t* record, int format) {
    if (!(format & 4)) return 0;
    return S16(record + 2 * Bits(format & 3));
}

}  // namespace

int32_t FontFile::Source::PairValue(uint32_t sub, int left, int right, bool* found) const {
    const uint8_t* d = data.data();
    const size_t size = data.size();
    *found = false;
    const int format = U16(d + sub);
    const int coverage = CoverageIndex(d, size, sub + U16(d + sub + 2), left);
    if (coverage < 0) return 0;
    const int f1 = U16(d + sub + 4), f2 = U16(d + sub + 6);
    const int record = 2 * (Bits(f1) + Bits(f2));
    if (format == 1) {
        if (coverage >= U16(d + sub + 8) || sub + 10 + 2 * coverage + 2 > size) return 0;
        const uint32_t set = sub + U16(d + sub + 10 + 2 * coverage);
        if (set + 2 > size) return 0;
        int lo = 0, hi = U16(d + set) - 1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const uint32_t at = set + 2 + static_cast<uint32_t>(mid * (2 + record));
            if (at + 2 + record > size) return 0;
            const int g = U16(d + at);
            if (g == right) {
                *found = true;
                return XAdvance(d + at + 2, f1);
            }
            if (g < right)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
    } else if (format == 2 && sub + 16 <= size) {
        const int c1 = ClassOf(d, size, sub + U16(d + sub + 8), left);
        const int c2 = ClassOf(d, size, sub + U16(d + sub + 10), right);
        const int count1 = U16(d + sub + 12), count2 = U16(d + sub + 14);
        if (c1 >= count1 || c2 >= count2) return 0;
        const uint64_t at = sub + 16 + (uint64_t{static_cast<uint32_t>(c1)} * count2 + c2) * record;
        if (at + record > size) return 0;
        *found = true;
        return XAdvance(d + at, f1);
    }
    return 0;
}

int32_t FontFile::Kerning26(int left, int right) const { return Kerning26FromUnits(KerningUnits(left, right)); }

int32_t FontFile::Kerning26FromUnits(int64_t units) const {
    if (units == 0) return 0;
    return static_cast<int32_t>((units * kernMult_ + 32768) >> 16);
}

int64_t FontFile::KerningUnits(int left, int right) const {
    left = Valid(left);
    right = Valid(right);
    int64_t units = 0;
    if (source_->kernTable) {
        units = stbtt__GetGlyphKernInfoAdvance(&source_->font, left, right);
    } else {
        // Each kerning lookup adjusts the pair once, by its first subtable
        // that knows the pair.
        for (const auto& lookup : source_->kernLookups) {
            for (const uint32_t sub : lookup) {
                bool found = false;
                const int32_t v = source_->PairValue(sub, left, right, &found);
                if (found) {
                    units += v;
                    break;
                }
            }
        }
    }
    return units;
}

}  // namespace kelvo::text
