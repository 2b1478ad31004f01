/*
 * Parses a TrueType file's bytes far enough to refuse it, with a phrase saying why, when its
 * directory, required tables, glyph outlines or Unicode character map do not fit their own counts
 * and offsets. CheckTrueType hands the bytes to a Checker, which goes from directory to glyph
 * ranges to outlines to character map, each stage leaning on sizes proved before it. An empty
 * result means success, and the offsets found are then in the TrueTypeTables. MapCodePoint looks
 * characters up through those offsets and tests few bounds again, so it needs the same bytes and a
 * check that succeeded.
 */
#include "media/FontTables.h"

#include <algorithm>
#include <cmath>

namespace kelvo::text {

namespace {

// Composite glyphs nest; fonts keep it shallow, and a loop would never end.
constexpr int kMaxNesting = 8;
// More points than any glyph needs; bounds the work a hostile composite of
// composites could ask for.
constexpr int64_t kMaxPoints = 1 << 18;

// Fonts store numbers high byte first, and building them bytewise works on any machine and at any
// alignment. No length is tested here; the caller must have proved the bytes exist.
uint32_t U16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }
// The narrowing cast brings the sign back: bytes FF FE read as 65534 and become -2.
int32_t S16(const uint8_t* p) { return static_cast<int16_t>(U16(p)); }
uint32_t U32(const uint8_t* p) { return (U16(p) << 16) | U16(p + 2); }

// A range of the file, counted from its first byte. Length 0 stands for a glyph with no outline or
// an optional table the font lacks.
struct Span {
    uint32_t at = 0, length = 0;
};

// Serves one run over one file: start_, numGlyphs_ and why_ are never reset. It keeps a reference
// to the bytes, so they must outlive it.
class Checker {
public:
    explicit Checker(const std::vector<uint8_t>& d) : d_(d) {}

    // Returns an empty string on success, otherwise a phrase such as "it has no glyphs". Some
    // fields of out are filled before the last checks, so they count only when the result is
    // empty.
    std::string Check(TrueTypeTables* out) {
        if (!FontStart()) return why_;
        const uint32_t count = U16(P(start_ + 4));
        // Must come before the first Find, which reads the 16-byte records without testing bounds
        // itself.
        if (!Fits(start_ + 12, uint64_t{16} * count)) return "its table directory runs past its end";
        Span head, hhea, maxp, hmtx, loca, glyf, cmap, kern, post;
        // The least lengths cover the fixed fields read below: head's 54 bytes hold the location
        // format at 50, hhea's 36 the metric count at 34.
        if (!Find("head", head, 54) || !Find("hhea", hhea, 36) || !Find("maxp", maxp, 6) || !Find("hmtx", hmtx, 4) ||
            !Find("cmap", cmap, 4)) {
            return why_;
        }
        // Looked up apart from the others so that a missing one is reported as a lack of outlines,
        // while one that is present but runs past the end keeps its own reason.
        if (!Find("loca", loca, 0) || !Find("glyf", glyf, 0)) {
            return why_.rfind("it has no ", 0) == 0 ? "it holds no TrueType outlines (" + why_ + ")" : why_;
        }
        const uint32_t upem = U16(P(head.at + 18));
        if (upem < 16 || upem > 16384) return "its units per em are out of range";
        const uint32_t locaFormat = U16(P(head.at + 50));
        if (locaFormat > 1) return "its glyph locations have an unknown format";
        numGlyphs_ = static_cast<int>(U16(P(maxp.at + 4)));
        if (numGlyphs_ == 0) return "it has no glyphs";
        const uint32_t longMetrics = U16(P(hhea.at + 34));
        if (longMetrics == 0) return "its horizontal metrics are empty";
        // The first longMetrics glyphs take four bytes and the rest two: 100 glyphs with 3 long
        // ones need 12 + 194 = 206. The max keeps the second part at zero when there are more long
        // metrics than glyphs.
        const uint64_t metricsBytes =
            uint64_t{4} * longMetrics + 2 * uint64_t(std::max<int64_t>(0, int64_t{numGlyphs_} - longMetrics));
        if (metricsBytes > hmtx.length) return "its horizontal metrics are cut short";
        // One entry more than there are glyphs, because glyph g ends where entry g + 1 begins.
        if (uint64_t(locaFormat ? 4 : 2) * (uint64_t(numGlyphs_) + 1) > loca.length) {
            return "its glyph locations are cut short";
        }
        glyphs_.resize(static_cast<size_t>(numGlyphs_));
        // The ranges are all filled before any outline is checked, since a composite may use a
        // glyph with a higher number.
        for (int g = 0; g < numGlyphs_; ++g) {
            uint64_t a, b;
            if (locaFormat == 0) {
                // The short format stores half the offset, so an entry of 50 means byte 100.
                a = 2 * uint64_t{U16(P(loca.at + 2 * g))};
                b = 2 * uint64_t{U16(P(loca.at + 2 * g + 2))};
            } else {
                a = U32(P(loca.at + 4 * g));
                b = U32(P(loca.at + 4 * g + 4));
            }
            if (a > b || b > glyf.length) return Glyph(g, "lies outside the glyph table");
            glyphs_[static_cast<size_t>(g)] = {static_cast<uint32_t>(glyf.at + a), static_cast<uint32_t>(b - a)};
        }
        // Sized once and not resized during the checks: Outline and Composite hold references into
        // it across recursion.
        info_.assign(static_cast<size_t>(numGlyphs_), GlyphInfo{});
        for (int g = 0; g < numGlyphs_; ++g) {
            if (!Outline(g, 0)) return why_;
        }
        if (!CharacterMap(cmap, out)) return why_;
        if (Find("kern", kern, 0, true) && !KernTable(kern)) return why_;
        out->kern = kern.length > 0;
        if (Find("post", post, 0, true) && post.length < 12) return "its post table is cut short";
        out->post = post.length > 0 ? post.at : 0;
        out->fontStart = start_;
        out->head = head.at;
        out->hhea = hhea.at;
        out->numGlyphs = numGlyphs_;
        return {};
    }

private:
    // Remembered per glyph, so a component shared by many composites is walked once and its points
    // and reach are simply reused.
    struct GlyphInfo {
        int state = 0;  // 0 unseen, 1 being checked, 2 checked
        int64_t points = 0;
        double reach = 0;  // the largest |coordinate| of its points
    };

    const uint8_t* P(uint64_t at) const { return d_.data() + at; }
    // Subtracting after the first comparison avoids a sum that could wrap for a huge offset.
    bool Fits(uint64_t at, uint64_t bytes) const { return at <= d_.size() && bytes <= d_.size() - at; }
    // Keeps the first reason given, and returns false so that a check can end with it directly.
    bool Fail(const std::string& why) {
        if (why_.empty()) why_ = why;
        return false;
    }
    std::string Glyph(int g, const std::string& why) { return "its glyph " + std::to_string(g) + " " + why; }
    bool GlyphFail(int g, const std::string& why) { return Fail(Glyph(g, why)); }

    bool FontStart() {
        if (d_.size() < 12) return Fail("it is too short");
        // A collection lists its fonts' offsets from byte 12, and the first font is the one taken.
        if (std::equal(d_.begin(), d_.begin() + 4, "ttcf")) {
            if (d_.size() < 16 || U32(P(8)) == 0) return Fail("its collection header is cut short");
            start_ = U32(P(12));
        }
        if (!Fits(start_, 12)) return Fail("its first font lies outside the file");
        const uint32_t version = U32(P(start_));
        // A font with CFF outlines carries the tag "OTTO" and is turned away here.
        if (version != 0x00010000 && version != 0x74727565) return Fail("it holds no TrueType outlines");
        return true;
    }

    // The first table of that tag, as stb_truetype takes it; a table the
    // font may lack leaves s empty.
    bool Find(const char* tag, Span& s, uint32_t atLeast, bool optional = false) {
        const uint32_t count = U16(P(start_ + 4));
        for (uint32_t k = 0; k < count; ++k) {
            const uint8_t* r = P(start_ + 12 + 16 * k);
            if (!std::equal(r, r + 4, tag)) continue;
            // Table offsets count from the start of the file even inside a collection, so start_
            // is not added.
            s = {U32(r + 8), U32(r + 12)};
            if (!Fits(s.at, s.length)) return Fail(std::string("its ") + tag + " table runs past its end");
            if (s.length < atLeast) return Fail(std::string("its ") + tag + " table is cut short");
            return true;
        }
        return optional ? false : Fail(std::string("it has no ") + tag + " table");
    }

    // Checks glyph g as stb_truetype reads it: the header, then contours,
    // instructions, flags and coordinates of a simple glyph, or the
    // components of a composite, each checked first.
    bool Outline(int g, int depth) {
        GlyphInfo& info = info_[static_cast<size_t>(g)];
        if (info.state == 2) return true;
        // State 1 means the walk has come back to a glyph it is still inside: if 5 uses 9 and 9
        // uses 5, the second visit to 5 stops here.
        if (info.state == 1 || depth > kMaxNesting) return GlyphFail(g, "is made of itself or nests too deep");
        const Span s = glyphs_[static_cast<size_t>(g)];
        // An empty range is normal for a space. It has no header to read and adds no points to a
        // composite.
        if (s.length == 0) {
            info.state = 2;
            return true;
        }
        if (s.length < 10) return GlyphFail(g, "is cut short");
        // Set before descending, or a loop of components would not be noticed.
        info.state = 1;
        const uint64_t end = uint64_t{s.at} + s.length;
        const int32_t contours = S16(P(s.at));
        bool ok = true;
        if (contours > 0) {
            ok = Simple(g, s.at, end, contours, info);
        } else if (contours < 0) {
            ok = Composite(g, s.at, end, depth, info);
        }
        info_[static_cast<size_t>(g)].state = 2;
        return ok;
    }

    // Moves p through the packed arrays in file order, comparing it with end before reading, and
    // leaves the point count and reach for composites that use this glyph.
    bool Simple(int g, uint64_t at, uint64_t end, int32_t contours, GlyphInfo& info) {
        uint64_t p = at + 10;
        // The extra 2 bytes are the instruction length that follows the contour ends.
        if (p + 2 * uint64_t(contours) + 2 > end) return GlyphFail(g, "has contours past its end");
        // The contours' last points rise, so each point belongs to one.
        int64_t last = -1;
        std::vector<int64_t>& ends = ends_;
        ends.clear();
        for (int32_t c = 0; c < contours; ++c) {
            const int64_t e = U16(P(p + 2 * c));
            if (e <= last) return GlyphFail(g, "has contours out of order");
            ends.push_back(e);
            last = e;
        }
        // Points count from 0, so ends 3 and 7 give 8 points. An end has 16 bits, which keeps n
        // within 65536.
        const int64_t n = last + 1;
        p += 2 * uint64_t(contours);
        const uint32_t instructions = U16(P(p));
        p += 2 + instructions;
        if (p > end) return GlyphFail(g, "has instructions past its end");
        std::vector<uint8_t>& flags = flags_;
        flags.assign(static_cast<size_t>(n), 0);
        uint8_t flag = 0, repeat = 0;
        // Flags are run-length packed: bit 8 announces a byte saying how many further points share
        // the flag, so a repeat of 3 covers four points. A run longer than the points left ends
        // with the loop.
        for (int64_t i = 0; i < n; ++i) {
            if (repeat == 0) {
                if (p >= end) return GlyphFail(g, "has flags past its end");
                flag = *P(p++);
                if (flag & 8) {
                    if (p >= end) return GlyphFail(g, "has flags past its end");
                    repeat = *P(p++);
                }
            } else {
                --repeat;
            }
            flags[static_cast<size_t>(i)] = flag;
        }
        // A contour of one point off the curve makes stb_truetype read the
        // point after it, which the last contour does not have.
        int64_t first = 0;
        for (const int64_t e : ends) {
            if (e == first && !(flags[static_cast<size_t>(first)] & 1)) return GlyphFail(g, "has a lone control point");
            first = e + 1;
        }
        int64_t reach = 0;
        // The x values of the whole glyph come before its y values, so p carries on from the first
        // pass into the second.
        for (const int axis : {0, 1}) {
            const uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
            int32_t v = 0;
            for (int64_t i = 0; i < n; ++i) {
                const uint8_t f = flags[static_cast<size_t>(i)];
                // With the short bit the other bit is the sign: a byte of 5 adds 5 when it is set
                // and takes 5 away when not. Without the short bit, it means the coordinate
                // repeats and no bytes are stored.
                if (f & shortBit) {
                    if (p + 1 > end) return GlyphFail(g, "has points past its end");
                    const int32_t delta = *P(p++);
                    v += (f & sameBit) ? delta : -delta;
                } else if (!(f & sameBit)) {
                    if (p + 2 > end) return GlyphFail(g, "has points past its end");
                    v += S16(P(p));
                    p += 2;
                }
                v = static_cast<int16_t>(v);  // as stb_truetype keeps it
                reach = std::max<int64_t>(reach, std::abs(v));
            }
        }
        // Leaves room for two extra vertices a contour: 8 points in 2 contours count as 12.
        info.points = n + 2 * contours;
        info.reach = static_cast<double>(reach);
        return true;
    }

    // Walks the component records for as long as bit 32 announces another, adding up their points
    // and keeping the farthest reach.
    bool Composite(int g, uint64_t at, uint64_t end, int depth, GlyphInfo& info) {
        uint64_t p = at + 10;
        int64_t points = 0;
        double reach = 0;
        for (bool more = true; more;) {
            if (p + 4 > end) return GlyphFail(g, "has components past its end");
            const uint32_t flags = U16(P(p)), component = U16(P(p + 2));
            p += 4;
            // Components placed by matching points are not drawn by
            // stb_truetype, which stops on them.
            if (!(flags & 2)) return GlyphFail(g, "places a component by points");
            double offset = 0;
            const uint64_t args = (flags & 1) ? 4 : 2;
            if (p + args > end) return GlyphFail(g, "has components past its end");
            if (flags & 1) {
                offset = std::max(std::abs(S16(P(p))), std::abs(S16(P(p + 2))));
            } else {
                offset = std::max(std::abs(static_cast<int8_t>(*P(p))), std::abs(static_cast<int8_t>(*P(p + 1))));
            }
            p += args;
            double a = 1, b = 0, c = 0, d = 1;
            // The transform may be absent, one scale for both axes, one for each, or a full 2 x 2
            // matrix; when several bits are set the first tested wins.
            const uint64_t scaleBytes = (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
            if (p + scaleBytes > end) return GlyphFail(g, "has components past its end");
            // Signed fixed point with 14 fraction bits: 8192 is 0.5, and values run from -2 to
            // just under 2.
            const auto f2dot14 = [&](uint64_t k) { return S16(P(p + k)) / 16384.0; };
            if (flags & 8) {
                a = d = f2dot14(0);
            } else if (flags & 64) {
                a = f2dot14(0);
                d = f2dot14(2);
            } else if (flags & 128) {
                a = f2dot14(0);
                b = f2dot14(2);
                c = f2dot14(4);
                d = f2dot14(6);
            }
            p += scaleBytes;
            // Must precede the recursion, because Outline indexes its arrays with the number
            // untested.
            if (static_cast<int>(component) >= numGlyphs_) return GlyphFail(g, "uses a glyph the font lacks");
            if (!Outline(static_cast<int>(component), depth + 1)) return false;
            const GlyphInfo& part = info_[component];
            // Counted at each use although the part is checked once: a part of 1000 points used
            // 300 times makes 300000, over the limit of 262144.
            points += part.points;
            if (points > kMaxPoints) return GlyphFail(g, "has too many points");
            // Where its points can land, as stb_truetype moves them.
            const double m = std::sqrt(a * a + b * b), n = std::sqrt(c * c + d * d);
            const double spread = std::max(m * (std::abs(a) + std::abs(c)), n * (std::abs(b) + std::abs(d)));
            // With a uniform scale of 0.5, m and n are 0.5 and spread is 0.25, so a part reaching
            // 1000 at offset 100 gives 250 + 50 = 300.
            reach = std::max(reach, spread * part.reach + std::max(m, n) * offset);
            more = flags & 32;
        }
        // Keeps the placed points within the signed 16 bits stb_truetype stores them in.
        if (reach > 32767) return GlyphFail(g, "has points out of range");
        info.points = points;
        info.reach = reach;
        return true;
    }

    // The subtable stb_truetype would choose: the last Unicode one.
    bool CharacterMap(const Span& cmap, TrueTypeTables* out) {
        const uint32_t tables = U16(P(cmap.at + 2));
        if (4 + uint64_t{8} * tables > cmap.length) return Fail("its character map is cut short");
        uint64_t chosen = 0;
        for (uint32_t k = 0; k < tables; ++k) {
            const uint8_t* r = P(cmap.at + 4 + 8 * k);
            const uint32_t platform = U16(r), encoding = U16(r + 2);
            // The offset counts from the start of the cmap table, not of the file. There is no
            // break, so a later match replaces an earlier one.
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) chosen = U32(r + 4);
        }
        if (chosen == 0 || chosen + 4 > cmap.length) return Fail("it has no usable Unicode character map");
        const uint64_t at = cmap.at + chosen, end = uint64_t{cmap.at} + cmap.length;
        const uint32_t format = U16(P(at));
        // Worked out from the subtable's own counts, not its length field. In format 4 the stored
        // count is already doubled: 4 segments are stored as 8, giving 16 + 32 = 48 bytes.
        uint64_t length = 0;
        if (format == 0) {
            length = 6 + 256;
        } else if (format == 4) {
            if (at + 14 > end) return Fail("its character map is cut short");
            length = 16 + 4 * uint64_t{U16(P(at + 6))};
        } else if (format == 6) {
            if (at + 10 > end) return Fail("its character map is cut short");
            length = 10 + 2 * uint64_t{U16(P(at + 8))};
        } else if (format == 12 || format == 13) {
            if (at + 16 > end) return Fail("its character map is cut short");
            length = 16 + 12 * uint64_t{U32(P(at + 12))};
        } else {
            return Fail("its character map has format " + std::to_string(format) + ", which is not read");
        }
        if (at + length > end) return Fail("its character map is cut short");
        out->cmap = static_cast<uint32_t>(at);
        // The end of the whole table, not of the subtable: format 4 may point to glyph numbers
        // beyond its four arrays, and MapCodePoint tests those reads against this.
        out->cmapEnd = static_cast<uint32_t>(end);
        return true;
    }

    // The first kern subtable, where stb_truetype looks for pairs.
    bool KernTable(const Span& kern) {
        if (kern.length < 4) return Fail("its kern table is cut short");
        if (U16(P(kern.at + 2)) == 0) return true;
        if (kern.length < 18) return Fail("its kern table is cut short");
        // Pairs are looked for in a horizontal subtable of format 0 alone, so another kind is
        // accepted without counting its pairs.
        if (U16(P(kern.at + 8)) != 1) return true;
        if (18 + 6 * uint64_t{U16(P(kern.at + 10))} > kern.length) return Fail("its kern pairs are cut short");
        return true;
    }

    const std::vector<uint8_t>& d_;
    uint32_t start_ = 0;
    int numGlyphs_ = 0;
    std::vector<Span> glyphs_;
    std::vector<GlyphInfo> info_;
    // A simple glyph's contour ends and flags, reused from glyph to glyph.
    std::vector<int64_t> ends_;
    // Sharing these buffers works because Simple never recurses; Composite, which does, keeps its
    // state in locals.
    std::vector<uint8_t> flags_;
    std::string why_;
};

}  // namespace

std::string CheckTrueType(const std::vector<uint8_t>& data, TrueTypeTables* out) {
    *out = TrueTypeTables{};
    return Checker(data).Check(out);
}

// Gives 0 for a code point the map lacks. The header and array reads rely on the lengths
// CharacterMap proved for the same format.
int MapCodePoint(const std::vector<uint8_t>& data, const TrueTypeTables& t, uint32_t cp) {
    const uint8_t* d = data.data();
    const uint64_t at = t.cmap, end = t.cmapEnd;
    auto fits = [&](uint64_t p, uint64_t bytes) { return p + bytes <= end; };
    int64_t glyph = 0;
    switch (U16(d + at)) {
        case 0:
            if (cp < 256) glyph = d[at + 6 + cp];
            break;
        case 6: {
            const uint32_t first = U16(d + at + 6), count = U16(d + at + 8);
            if (cp >= first && cp < first + count) glyph = U16(d + at + 10 + 2 * (cp - first));
            break;
        }
        case 4: {
            if (cp > 0xFFFF) break;
            const uint64_t segments = U16(d + at + 6) / 2;
            // The extra 2 skips a padding word between the ends and the starts.
            const uint64_t ends = at + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                           ranges = deltas + 2 * segments;
            // The first segment that ends at or after the code point.
            uint64_t lo = 0, hi = segments;
            // Relies on ends that rise. In a disordered map characters may be missed, but mid
            // stays below segments, so the reads remain inside the array.
            while (lo < hi) {
                const uint64_t mid = (lo + hi) / 2;
                if (U16(d + ends + 2 * mid) < cp)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            if (lo == segments) break;
            const uint32_t start = U16(d + starts + 2 * lo);
            // The code point falls in the gap before this segment.
            if (cp < start) break;
            const uint32_t range = U16(d + ranges + 2 * lo);
            if (range == 0) {
                // The delta wraps at 65536, which lets it act as a negative number: 65 + 65476 =
                // 65541 becomes glyph 5.
                glyph = (cp + U16(d + deltas + 2 * lo)) & 0xFFFF;
                break;
            }
            // The range value counts bytes from its own slot in the ranges array, so it can lead
            // anywhere up to 64 KB on and has to be tested before the read.
            const uint64_t p = ranges + 2 * lo + range + 2 * uint64_t(cp - start);
            if (fits(p, 2)) glyph = U16(d + p);
            break;
        }
        case 12:
        case 13: {
            const uint64_t groups = U32(d + at + 12);
            uint64_t lo = 0, hi = groups;
            while (lo < hi) {
                const uint64_t mid = (lo + hi) / 2;
                const uint8_t* g = d + at + 16 + 12 * mid;
                if (cp < U32(g)) {
                    hi = mid;
                } else if (cp > U32(g + 4)) {
                    lo = mid + 1;
                } else {
                    // Format 12 numbers glyphs upward through the group, so the third code of a
                    // group starting at glyph 500 gets 502; format 13 gives the whole group one
                    // glyph. In 64 bits a large sum cannot wrap into a valid number.
                    glyph = U16(d + at) == 12 ? int64_t{U32(g + 8)} + (cp - U32(g)) : int64_t{U32(g + 8)};
                    break;
                }
            }
            break;
        }
        default: break;
    }
    // A map may name glyphs the font does not have; those become 0 too, so the result is always
    // below numGlyphs.
    return glyph > 0 && glyph < t.numGlyphs ? static_cast<int>(glyph) : 0;
}

}  // namespace kelvo::text
