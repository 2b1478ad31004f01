// Text through SDL_ttf. Faces are found by family name through fontconfig,
// preferring a real bold file to SDL_ttf's synthetic emboldening. Each opened
// font keeps the coverage (glyph alpha of a blended render) of every glyph it
// has drawn, once; a text is laid out from the glyph metrics and its glyphs'
// coverage blended onto the target in the text's colour. A score that changes
// with every shot therefore draws from glyphs already held and allocates
// nothing, and the cache is bounded by the glyphs a font has, not by the texts.
#include "platform/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Color.h"
#include "platform/Failure.h"

namespace kelvo::text {

namespace {

constexpr int kMaxPointSize = 512;
constexpr uint32_t kReplacement = 0xFFFD;
constexpr uint32_t kDirectGlyphs = 128;  // code points held in a plain table
constexpr int8_t kKerningUnknown = INT8_MIN;

struct FontCloser {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

// One glyph: its advance, its box from the metrics (columns pen + minx to
// pen + maxx, what SDL_ttf sizes a text by) and its inked coverage, placed at
// column pen + dx and row boxTop + dy.
struct Glyph {
    bool loaded = false;
    // A character the font cannot draw: it takes no room and does not
    // separate the characters around it, as in SDL_ttf's own layout.
    bool nothing = false;
    int32_t advance = 0;
    int32_t minx = 0, maxx = 0;
    int32_t dx = 0, dy = 0;
    int32_t w = 0, h = 0;
    size_t offset = 0;  // into OpenFont::coverage
};

struct OpenFont {
    FontDesc desc;
    std::unique_ptr<TTF_Font, FontCloser> font;
    int32_t height = 0;  // the text box's height: the font's height with its style
    int32_t ascent = 0;
    bool kerning = false;
    // Rows of the underline within the box; none when not underlined.
    int32_t underlineTop = 0, underlineRows = 0;
    std::array<Glyph, kDirectGlyphs> direct{};
    std::unordered_map<uint32_t, Glyph> others;
    std::vector<int8_t> directKerning;  // kDirectGlyphs^2 pairs, filled as met
    std::unordered_map<uint64_t, int8_t> otherKerning;
    std::vector<uint8_t> coverage;      // every glyph's rows, one after another
};

struct Resolved {
    std::string file;
    bool realBold = false;
};

// Next code point of UTF-8 text; malformed or truncated sequences yield one
// replacement character per bad byte and never read past the end.
uint32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra = 0;
    uint32_t cp = 0, min = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    if (text.size() - i <= static_cast<size_t>(extra)) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

// Writes cp as UTF-8 at out[at], at most 4 bytes; returns the end.
size_t AppendUtf8(char* out, size_t at, uint32_t cp) {
    const auto put = [&](uint32_t byte) { out[at++] = static_cast<char>(byte); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6)), put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12)), put(0x80 | ((cp >> 6) & 0x3F)), put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18)), put(0x80 | ((cp >> 12) & 0x3F)), put(0x80 | ((cp >> 6) & 0x3F)), put(0x80 | (cp & 0x3F));
    }
    return at;
}

bool IsByteOrderMark(uint32_t cp) { return cp == 0xFEFF || cp == 0xFFFE; }

class Renderer {
public:
    static Renderer& Get() {
        static Renderer instance;
        return instance;
    }

    ~Renderer() {
        fonts_.clear();
        if (ttfStarted_) TTF_Quit();
        // Fontconfig keeps caches that only FcFini gives back.
        if (fcStarted_) FcFini();
    }

    Resolved Resolve(const std::string& face, bool bold) {
        for (const auto& [key, value] : resolved_) {
            if (key.first == bold && key.second == face) return value;
        }
        Resolved r = Match(face, bold);
        resolved_.push_back({{bold, face}, r});
        return r;
    }

    OpenFont& Font(const FontDesc& desc) {
        if (last_ && last_->desc == desc) return *last_;
        for (const auto& f : fonts_) {
            if (f->desc == desc) return *(last_ = f.get());
        }
        if (desc.size <= 0 || desc.size > kMaxPointSize) {
            throw GameFailure("font size out of range: " + desc.face + " " + std::to_string(desc.size));
        }
        StartTtf();
        const Resolved r = Resolve(desc.face, desc.bold);
        TTF_Font* f = TTF_OpenFontDPI(r.file.c_str(), desc.size, 96, 96);
        if (!f) throw GameFailure("cannot open font " + r.file + " for " + desc.face + ": " + TTF_GetError());
        auto entry = std::make_unique<OpenFont>();
        entry->desc = desc;
        entry->font.reset(f);
        const int style = desc.bold && !r.realBold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
        if (desc.underline) FindUnderline(*entry, style);
        // Glyphs are rendered without the underline: SDL_ttf would draw it
        // under each glyph's own box, which leaves gaps or overlaps between
        // glyphs; the text's underline is drawn once, across the whole text.
        TTF_SetFontStyle(f, style);
        entry->height = std::max(entry->height, TTF_FontHeight(f));
        entry->ascent = TTF_FontAscent(f);
        entry->kerning = TTF_GetFontKerning(f) != 0;
        fonts_.push_back(std::move(entry));
        ++stats_.fonts;
        return *(last_ = fonts_.back().get());
    }

    const Glyph& GlyphFor(OpenFont& font, uint32_t cp) {
        Glyph& g = cp < kDirectGlyphs ? font.direct[cp] : font.others[cp];
        if (!g.loaded) Load(font, cp, g);
        return g;
    }

    // How far the pen moves back or on between two glyphs, found once per
    // pair and font.
    int32_t Kerning(OpenFont& font, uint32_t previous, uint32_t cp) {
        if (!font.kerning) return 0;
        if (previous < kDirectGlyphs && cp < kDirectGlyphs) {
            if (font.directKerning.empty()) font.directKerning.assign(kDirectGlyphs * kDirectGlyphs, kKerningUnknown);
            int8_t& k = font.directKerning[previous * kDirectGlyphs + cp];
            if (k == kKerningUnknown) k = PairKerning(font, previous, cp);
            return k;
        }
        const uint64_t key = (uint64_t{previous} << 32) | cp;
        auto it = font.otherKerning.find(key);
        if (it == font.otherKerning.end()) it = font.otherKerning.emplace(key, PairKerning(font, previous, cp)).first;
        return it->second;
    }

    CacheStatistics Stats() const {
        CacheStatistics s = stats_;
        for (const auto& f : fonts_) s.bytes += f->coverage.capacity() + f->directKerning.capacity();
        return s;
    }

private:
    Renderer() = default;

    void StartTtf() {
        if (ttfStarted_) return;
        if (TTF_Init() != 0) throw GameFailure(std::string("cannot start the font renderer: ") + TTF_GetError());
        ttfStarted_ = true;
    }

    Resolved Match(const std::string& face, bool bold) {
        if (!fcStarted_) {
            if (!FcInit()) throw GameFailure("cannot start fontconfig to find the font " + face);
            fcStarted_ = true;
        }
        FcPattern* pattern = FcPatternCreate();
        if (!pattern) throw GameFailure("cannot find the font " + face);
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        Resolved r;
        if (match) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                r.file = reinterpret_cast<const char*>(file);
            }
            int weight = FC_WEIGHT_REGULAR;
            if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch) {
                r.realBold = weight >= FC_WEIGHT_DEMIBOLD;
            }
            FcPatternDestroy(match);
        }
        if (r.file.empty()) throw GameFailure("no installed font for the face " + face);
        return r;
    }

    // SDL_ttf does not tell where it puts the underline, so render one letter
    // with and without it and take the rows the underline adds; the box keeps
    // the height the underline style gives the font.
    static void FindUnderline(OpenFont& font, int style) {
        TTF_Font* f = font.font.get();
        TTF_SetFontStyle(f, style | TTF_STYLE_UNDERLINE);
        font.height = TTF_FontHeight(f);
        SDL_Surface* under = TTF_RenderUTF8_Blended(f, "x", SDL_Color{255, 255, 255, 255});
        TTF_SetFontStyle(f, style);
        SDL_Surface* plain = TTF_RenderUTF8_Blended(f, "x", SDL_Color{255, 255, 255, 255});
        const auto fullRow = [](SDL_Surface* s, int y) {
            if (y >= s->h) return false;
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                               static_cast<ptrdiff_t>(y) * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                if ((row[x] >> 24) != 255) return false;
            }
            return true;
        };
        int top = -1, rows = 0;
        if (under && plain && under->format->format == SDL_PIXELFORMAT_ARGB8888 &&
            plain->format->format == SDL_PIXELFORMAT_ARGB8888) {
            SDL_LockSurface(under);
            SDL_LockSurface(plain);
            for (int y = 0; y < under->h; ++y) {
                if (!fullRow(under, y) || fullRow(plain, y)) continue;
                if (top < 0) top = y;
                rows = y - top + 1;
            }
            SDL_UnlockSurface(plain);
            SDL_UnlockSurface(under);
        }
        if (under) SDL_FreeSurface(under);
        if (plain) SDL_FreeSurface(plain);
        if (top < 0) {
            // Should SDL_ttf ever draw nothing here, a thin line just below
            // the baseline still shows the style.
            top = std::min(TTF_FontAscent(f) + 1, std::max(font.height - 1, 0));
            rows = std::max(1, font.desc.size / 10);
        }
        font.underlineTop = top;
        font.underlineRows = std::min(rows, std::max(font.height - top, 0));
    }

    void Load(OpenFont& font, uint32_t cp, Glyph& g) {
        TTF_Font* f = font.font.get();
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        g = Glyph{};
        g.loaded = true;
        ++stats_.glyphs;
        // A name in the score table may hold any character; one the font
        // cannot draw is drawn as nothing rather than ending the game.
        if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) {
            g.nothing = true;
            return;
        }
        g.advance = advance;
        g.minx = minx;
        g.maxx = maxx;
        SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
        if (!s) {
            // SDL_ttf renders nothing for a glyph of no width at all, and for
            // the ones its layout leaves out (a soft hyphen, a direction mark,
            // a variation selector) though their metrics show ink.
            if (maxx > minx) g = Glyph{.loaded = true, .nothing = true};
            return;
        }
        SDL_Surface* argb =
            s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) {
            SDL_FreeSurface(s);
            g = Glyph{.loaded = true, .nothing = true};
            return;
        }
        SDL_LockSurface(argb);
        const auto alpha = [&](int x, int y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                               static_cast<ptrdiff_t>(y) * argb->pitch);
            return static_cast<uint8_t>(row[x] >> 24);
        };
        // Keep only the inked part of the render.
        int left = argb->w, right = 0, top = argb->h, bottom = 0;
        for (int y = 0; y < argb->h; ++y) {
            for (int x = 0; x < argb->w; ++x) {
                if (alpha(x, y) == 0) continue;
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
            }
        }
        if (left < right) {
            // The render's column 0 lies at the pen or at the glyph's left
            // edge when that reaches behind the pen; its row 0 is the box's
            // top, or the glyph's top when that reaches above the ascent.
            g.dx = std::min(minx, 0) + left;
            g.dy = std::min(font.ascent - maxy, 0) + top;
            g.w = right - left;
            g.h = bottom - top;
            g.offset = font.coverage.size();
            font.coverage.resize(g.offset + static_cast<size_t>(g.w) * static_cast<size_t>(g.h));
            uint8_t* out = font.coverage.data() + g.offset;
            for (int y = top; y < bottom; ++y) {
                for (int x = left; x < right; ++x) *out++ = alpha(x, y);
            }
        }
        SDL_UnlockSurface(argb);
        if (argb != s) SDL_FreeSurface(argb);
        SDL_FreeSurface(s);
    }

    // The kerning SDL_ttf's own layout gives the pair. The font's kerning
    // table (TTF_GetFontKerningSizeGlyphs32) is not what that layout uses: it
    // shapes with HarfBuzz, which here leaves DejaVu Sans unkerned and kerns
    // Liberation Sans by other amounts, so with the table the game's texts
    // would change width by up to 30 pixels. The pair is measured as SDL_ttf
    // lays it out instead, and the pen step that gives our glyphs the same
    // width is kept. Several kerned pairs in a row can still differ from
    // SDL_ttf by a pixel each, as it carries fractions of a pixel along.
    int8_t PairKerning(OpenFont& font, uint32_t previous, uint32_t cp) {
        char pair[9];
        const size_t end = AppendUtf8(pair, AppendUtf8(pair, 0, previous), cp);
        pair[end] = '\0';
        int measured = 0, h = 0;
        if (TTF_SizeUTF8(font.font.get(), pair, &measured, &h) != 0) return 0;
        const Glyph& a = GlyphFor(font, previous);
        const Glyph& b = GlyphFor(font, cp);
        const auto width = [&](int32_t k) {
            const int64_t pen = int64_t{a.advance} + k;
            const int64_t left = std::min<int64_t>({0, a.minx, pen + b.minx});
            const int64_t right = std::max<int64_t>({a.maxx, pen + b.maxx, pen + b.advance});
            return right - left;
        };
        // The smallest step that gives the measured width; most pairs have none.
        const int32_t limit = std::min(127, std::max(font.height, 1));
        for (int32_t d = 0; d <= limit; ++d) {
            if (width(-d) == measured) return static_cast<int8_t>(-d);
            if (d > 0 && width(d) == measured) return static_cast<int8_t>(d);
        }
        return 0;
    }

    bool ttfStarted_ = false;
    bool fcStarted_ = false;
    std::vector<std::pair<std::pair<bool, std::string>, Resolved>> resolved_;
    std::vector<std::unique_ptr<OpenFont>> fonts_;
    OpenFont* last_ = nullptr;
    CacheStatistics stats_{};
};

// Walks the text's glyphs with their pen positions (the first pen at 0).
template <typename Visit>
int32_t Walk(Renderer& renderer, OpenFont& font, std::string_view text, Visit&& visit) {
    int64_t pen = 0;
    uint32_t previous = 0;
    bool first = true;
    // A text ends at a NUL, as it always has for SDL_ttf.
    for (size_t i = 0; i < text.size() && text[i] != '\0';) {
        const uint32_t cp = NextCodePoint(text, i);
        if (IsByteOrderMark(cp)) continue;
        const Glyph& g = renderer.GlyphFor(font, cp);
        if (g.nothing) continue;
        if (!first) pen += renderer.Kerning(font, previous, cp);
        first = false;
        visit(g, pen);
        pen += g.advance;
        if (pen > INT32_MAX / 2 || pen < INT32_MIN / 2) throw GameFailure("text too wide to draw");
        previous = cp;
    }
    return static_cast<int32_t>(pen);
}

// The text's box in pen coordinates, as SDL_ttf sizes it: from the leftmost
// glyph box (or the first pen when nothing reaches behind it) to the
// rightmost glyph box or the last pen, whichever is further, so trailing
// spaces count.
struct Extent {
    int32_t left = 0, right = 0;
};

Extent Span(Renderer& renderer, OpenFont& font, std::string_view text) {
    Extent e;
    const int32_t end = Walk(renderer, font, text, [&](const Glyph& g, int64_t pen) {
        e.left = static_cast<int32_t>(std::min<int64_t>(e.left, pen + g.minx));
        e.right = static_cast<int32_t>(std::max<int64_t>(e.right, pen + g.maxx));
    });
    e.right = std::max(e.right, end);
    return e;
}

uint16_t Blend565(uint16_t dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    // Expand the 5- and 6-bit channels to 8 bits, mix, pack again.
    const uint32_t dr = ((dst >> 11) & 31) * 255 / 31, dg = ((dst >> 5) & 63) * 255 / 63, db = (dst & 31) * 255 / 31;
    const uint32_t na = 255 - a;
    const uint32_t mr = (r * a + dr * na + 127) / 255, mg = (g * a + dg * na + 127) / 255,
                   mb = (b * a + db * na + 127) / 255;
    return static_cast<uint16_t>(((mr >> 3) << 11) | ((mg >> 2) << 5) | (mb >> 3));
}

}  // namespace

void Draw(Surface& target, int32_t x, int32_t y, const std::string& text, const FontDesc& font, uint32_t rgb,
          bool transparent) {
    Renderer& renderer = Renderer::Get();
    OpenFont& f = renderer.Font(font);
    const Extent e = Span(renderer, f, text);
    if (e.right <= e.left || f.height <= 0) return;
    // Everything, glyphs and underline, stays inside the measured box.
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{x} + (e.right - e.left), target.Width());
    const int64_t y1 = std::min<int64_t>(int64_t{y} + f.height, target.Height());
    if (x0 >= x1 || y0 >= y1) return;
    if (!transparent) {
        target.BltColorFill(Rect{static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1),
                                 static_cast<int32_t>(y1)},
                            0);
    }
    const uint32_t r = rgb & 255, g = (rgb >> 8) & 255, b = (rgb >> 16) & 255;
    const uint16_t solid = PackRgb565(rgb);
    const int64_t origin = int64_t{x} - e.left;
    Walk(renderer, f, text, [&](const Glyph& glyph, int64_t pen) {
        if (glyph.w == 0) return;
        const int64_t gx = origin + pen + glyph.dx, gy = int64_t{y} + glyph.dy;
        const int64_t cx0 = std::max(gx, x0), cx1 = std::min(gx + glyph.w, x1);
        const int64_t cy0 = std::max(gy, y0), cy1 = std::min(gy + glyph.h, y1);
        for (int64_t py = cy0; py < cy1; ++py) {
            const uint8_t* in = f.coverage.data() + glyph.offset + static_cast<size_t>(py - gy) * glyph.w;
            uint16_t* out = target.Row(static_cast<int32_t>(py));
            for (int64_t px = cx0; px < cx1; ++px) {
                const uint32_t a = in[px - gx];
                if (a == 0) continue;
                out[px] = a == 255 ? solid : Blend565(out[px], r, g, b, a);
            }
        }
    });
    if (f.underlineRows > 0) {
        const int64_t uy0 = std::max<int64_t>(int64_t{y} + f.underlineTop, y0);
        const int64_t uy1 = std::min<int64_t>(int64_t{y} + f.underlineTop + f.underlineRows, y1);
        for (int64_t py = uy0; py < uy1; ++py) std::fill(target.Row(static_cast<int32_t>(py)) + x0,
                                                         target.Row(static_cast<int32_t>(py)) + x1, solid);
    }
}

void Measure(const std::string& text, const FontDesc& font, int32_t* w, int32_t* h) {
    Renderer& renderer = Renderer::Get();
    OpenFont& f = renderer.Font(font);
    const Extent e = Span(renderer, f, text);
    *w = e.right - e.left;
    *h = f.height;
}

std::string ResolveFace(const FontDesc& font) { return Renderer::Get().Resolve(font.face, font.bold).file; }

CacheStatistics CacheStats() { return Renderer::Get().Stats(); }

}  // namespace kelvo::text
