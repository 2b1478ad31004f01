// Text laid out and drawn by our own code from TrueType files: each opened
// font keeps the coverage of every glyph it has drawn, once; a text is laid
// out from the glyph metrics and kerning in 1/64 pixel, as SDL_ttf lays it
// out, its glyphs' coverage kept in its box (LaidTexts) and blended onto the
// target in the text's colour. A score that changes with every shot
// therefore draws from glyphs already held and allocates nothing, and the
// caches are bounded by the glyphs a font has and the ring the layouts
// share, not by the texts.
#include "media/TextRenderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Color.h"
#include "base/Failure.h"
#include "base/Fnv1a.h"
#include "media/FontFaces.h"
#include "media/FontFile.h"
#include "media/PixelRows.h"

namespace kelvo::text {

namespace {

constexpr int kMaxPointSize = 512;
constexpr uint32_t kReplacement = 0xFFFD;
constexpr uint32_t kDirectGlyphs = 128;  // code points held in a plain table
// The pairs of printable ASCII, 32 to 127, kerned from a plain table.
constexpr uint32_t kKernedFirst = 32, kKerned = 96;
constexpr int16_t kKerningUnknown = INT16_MIN;

// A font file, read once, and what every size and style drawn from it
// shares: the kerning of the printable pairs in the font's units, filled as
// they are met.
struct OpenFile {
    std::string path;
    std::shared_ptr<const FontFile::Source> source;
    std::vector<int16_t> kerning;
};

// One glyph: its advance, its box from the metrics (columns pen + minx to
// pen + maxx, what a text is sized by) and its inked coverage, placed at
// column pen + dx and row boxTop + dy.
struct Glyph {
    bool loaded = false;
    int index = 0;
    int32_t advance = 0;
    int32_t minx = 0, maxx = 0;
    int32_t dx = 0, dy = 0;
    int32_t w = 0, h = 0;
    size_t offset = 0;  // into OpenFont::coverage
};

struct OpenFont {
    FontDesc desc;
    OpenFile* shared = nullptr;
    std::unique_ptr<FontFile> file;
    bool embolden = false;
    int32_t height = 0;  // the text box's height: the font's height with its style
    // Rows of the underline within the box; none when not underlined.
    int32_t underlineTop = 0, underlineRows = 0;
    std::array<Glyph, kDirectGlyphs> direct{};
    std::unordered_map<uint32_t, Glyph> others;
    std::unordered_map<uint64_t, int32_t> otherKerning;  // pairs beyond the shared table, in 1/64 pixel
    std::vector<uint8_t> coverage;                       // every glyph's rows, one after another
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

bool IsByteOrderMark(uint32_t cp) { return cp == 0xFEFF || cp == 0xFFFE; }

// Characters that only steer other text (soft hyphens, joiners, direction
// marks, variation selectors): a shaper takes them out of the line, so they
// are drawn as nothing and take no room.
// Control characters (a tab in a name read from the score table, say) are
// drawn as nothing too, rather than as the font's missing-glyph box.
bool IsDefaultIgnorable(uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x00AD || cp == 0x034F || cp == 0x061C || cp == 0x115F ||
           cp == 0x1160 || cp == 0x17B4 || cp == 0x17B5 || (cp >= 0x180B && cp <= 0x180F) ||
           (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F) ||
           cp == 0x3164 || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF || cp == 0xFFA0 ||
           (cp >= 0xFFF0 && cp <= 0xFFF8) || (cp >= 0x1BCA0 && cp <= 0x1BCA3) || (cp >= 0x1D173 && cp <= 0x1D17A) ||
           (cp >= 0xE0000 && cp <= 0xE0FFF);
}

class Renderer {
public:
    FaceFile Resolve(const std::string& face, bool bold) {
        for (const auto& [key, value] : resolved_) {
            if (key.first == bold && key.second == face) return value;
        }
        FaceFile r = FindFace(face, bold);
        resolved_.push_back({{bold, face}, r});
        return r;
    }

    OpenFont& Font(const FontDesc& desc) {
        if (last_ && last_->desc == desc) return *last_;
        for (const auto& f : fonts_) {
            if (f->desc == desc) return *(last_ = f.get());
        }
        return Open(desc);
    }

    // The lookups above run for every text; opening a font, rarely, stays out
    // of them so that the browser's optimising compiler, which compiles the
    // whole of a hot function, is not given the opening as well.
    [[gnu::noinline]] OpenFont& Open(const FontDesc& desc) {
        if (desc.size <= 0 || desc.size > kMaxPointSize) {
            throw GameFailure("font size out of range: " + desc.face + " " + std::to_string(desc.size));
        }
        const FaceFile r = Resolve(desc.face, desc.bold);
        auto entry = std::make_unique<OpenFont>();
        entry->desc = desc;
        entry->shared = &File(r.file);
        entry->file = std::make_unique<FontFile>(entry->shared->source, desc.size);
        entry->embolden = desc.bold && !r.realBold;
        const FontFile& f = *entry->file;
        entry->height = f.Height();
        if (desc.underline) {
            // The underline is drawn once across the whole text; where it
            // reaches below the line, the box grows to hold it.
            entry->underlineTop = f.UnderlineTop();
            entry->underlineRows = f.UnderlineRows();
            entry->height = std::max(entry->height, entry->underlineTop + entry->underlineRows);
            entry->underlineRows = std::min(entry->underlineRows, std::max(entry->height - entry->underlineTop, 0));
        }
        fonts_.push_back(std::move(entry));
        ++stats_.fonts;
        return *(last_ = fonts_.back().get());
    }

    const Glyph& GlyphFor(OpenFont& font, uint32_t cp) {
        if (cp >= kDirectGlyphs) return OtherGlyph(font, cp);
        Glyph& g = font.direct[cp];
        if (!g.loaded) Load(font, cp, g);
        return g;
    }

    [[gnu::noinline]] const Glyph& OtherGlyph(OpenFont& font, uint32_t cp) {
        Glyph& g = font.others[cp];
        if (!g.loaded) Load(font, cp, g);
        return g;
    }

    // How far the pen moves back or on between two glyphs, in 1/64 pixel,
    // found once per pair and file (printable pairs) or font (the others).
    int32_t Kerning26(OpenFont& font, uint32_t previous, uint32_t cp) {
        if (!font.file->HasKerning()) return 0;
        const uint32_t p = previous - kKernedFirst, c = cp - kKernedFirst;
        if (p < kKerned && c < kKerned) {
            std::vector<int16_t>& table = font.shared->kerning;
            if (table.empty()) table.assign(kKerned * kKerned, kKerningUnknown);
            int16_t& k = table[p * kKerned + c];
            if (k == kKerningUnknown) k = KernedPair(font, previous, cp);
            return font.file->Kerning26FromUnits(k);
        }
        return OtherKerning26(font, previous, cp);
    }

    [[gnu::noinline]] int16_t KernedPair(OpenFont& font, uint32_t previous, uint32_t cp) {
        return static_cast<int16_t>(std::clamp<int64_t>(PairUnits(font, previous, cp), INT16_MIN + 1, INT16_MAX));
    }

    [[gnu::noinline]] int32_t OtherKerning26(OpenFont& font, uint32_t previous, uint32_t cp) {
        const uint64_t key = (uint64_t{previous} << 32) | cp;
        auto it = font.otherKerning.find(key);
        if (it == font.otherKerning.end()) {
            it = font.otherKerning.emplace(key, font.file->Kerning26FromUnits(PairUnits(font, previous, cp))).first;
        }
        return it->second;
    }

    CacheStatistics Stats() const {
        CacheStatistics s = stats_;
        for (const auto& f : fonts_) s.bytes += f->coverage.capacity();
        s.files = files_.size();
        for (const auto& f : files_) {
            s.fileBytes += FontFile::Bytes(*f->source);
            s.bytes += f->kerning.capacity() * sizeof(int16_t);
        }
        return s;
    }

private:
    // Each font file is read once, whatever sizes and styles are drawn from it.
    OpenFile& File(const std::string& path) {
        for (const auto& f : files_) {
            if (f->path == path) return *f;
        }
        auto source = FontFile::Read(path);
        files_.push_back(std::make_unique<OpenFile>(OpenFile{path, std::move(source), {}}));
        return *files_.back();
    }

    int64_t PairUnits(OpenFont& font, uint32_t previous, uint32_t cp) {
        const Glyph& a = GlyphFor(font, previous);
        const Glyph& b = GlyphFor(font, cp);
        if (IsDefaultIgnorable(previous) || IsDefaultIgnorable(cp)) return 0;
        return font.file->KerningUnits(a.index, b.index);
    }

    [[gnu::noinline]] void Load(OpenFont& font, uint32_t cp, Glyph& g) {
        g = Glyph{};
        g.loaded = true;
        ++stats_.glyphs;
        if (IsDefaultIgnorable(cp)) return;
        const FontFile& f = *font.file;
        g.index = f.GlyphIndex(cp);
        const GlyphBox box = f.Box(g.index);
        g.advance = box.advance;
        g.minx = box.minx;
        g.maxx = box.maxx;
        if (font.embolden) {
            g.advance += f.Overhang();
            if (g.maxx > g.minx) g.maxx += f.Overhang();
        }
        f.Render(g.index, font.embolden, &image_);
        if (image_.w <= 0 || image_.h <= 0) return;
        g.dx = image_.dx;
        g.dy = image_.dy;
        g.w = image_.w;
        g.h = image_.h;
        g.offset = font.coverage.size();
        font.coverage.insert(font.coverage.end(), image_.alpha.begin(), image_.alpha.end());
    }

    std::vector<std::pair<std::pair<bool, std::string>, FaceFile>> resolved_;
    std::vector<std::unique_ptr<OpenFile>> files_;
    std::vector<std::unique_ptr<OpenFont>> fonts_;
    OpenFont* last_ = nullptr;
    CacheStatistics stats_{};
    GlyphImage image_;  // the render of the glyph being loaded, reused
};

// Walks the text's glyphs with their pen columns (the first pen at 0): the
// pen moves in 1/64 pixel by each advance and pair kerning, and each glyph
// stands at the pixel its pen falls in, as SDL_ttf places them.
template <typename Visit>
int32_t Walk(Renderer& renderer, OpenFont& font, std::string_view text, Visit&& visit) {
    int64_t pen26 = 0;
    uint32_t previous = 0;
    bool first = true;
    // A text ends at a NUL, as it always has for SDL_ttf.
    for (size_t i = 0; i < text.size() && text[i] != '\0';) {
        const uint32_t cp = NextCodePoint(text, i);
        if (IsByteOrderMark(cp)) continue;
        const Glyph& g = renderer.GlyphFor(font, cp);
        if (!first) pen26 += renderer.Kerning26(font, previous, cp);
        first = false;
        visit(cp, g, pen26 >> 6);
        pen26 += int64_t{g.advance} * 64;
        if (pen26 > int64_t{INT32_MAX} * 16 || pen26 < int64_t{INT32_MIN} * 16)
            throw GameFailure("text too wide to draw");
        previous = cp;
    }
    return static_cast<int32_t>(pen26 >> 6);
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
    const int32_t end = Walk(renderer, font, text, [&](uint32_t, const Glyph& g, int64_t pen) {
        e.left = static_cast<int32_t>(std::min<int64_t>(e.left, pen + g.minx));
        e.right = static_cast<int32_t>(std::max<int64_t>(e.right, pen + g.maxx));
    });
    e.right = std::max(e.right, end);
    return e;
}

// Texts laid out once while they do not change. A text's coverage is kept
// in its own box, glyph by glyph in layers: a glyph's pixel goes into the
// first layer where that pixel is still 0, so where two glyphs' pixels
// overlap the later one is blended over the earlier, as when they are drawn
// one after the other, and blending a layer's 0 leaves a pixel as it was.
// The layouts lie in a ring of fixed size: a new one takes the room of the
// oldest, so the status bar's labels are blended from theirs frame after
// frame, and a score that changes lays itself out again without allocating.
class LaidTexts {
public:
    struct Laid {
        const OpenFont* font = nullptr;
        uint64_t hash = 0;
        uint64_t order = 0;             // when it was made; 0: the slot is free
        uint32_t at = 0, length = 0;    // the text's bytes at `at`, its coverage after them
        int32_t width = 0, layers = 0;  // its box is the font's height high
    };
    static constexpr size_t kSlots = 128;
    static constexpr uint32_t kRingBytes = 160 << 10;

    // Looks from the slot after the last one found: texts are drawn in the
    // same order frame after frame.
    const Laid* Find(const OpenFont& font, std::string_view text, uint64_t hash) {
        for (size_t k = 0; k < kSlots; ++k) {
            const size_t i = (next_ + k) % kSlots;
            const Laid& l = slots_[i];
            if (l.order != 0 && l.hash == hash && l.font == &font && l.length == text.size() &&
                std::memcmp(ring_.data() + l.at, text.data(), text.size()) == 0) {
                next_ = (i + 1) % kSlots;
                return &l;
            }
        }
        return nullptr;
    }

    // Keeps a layout, or does nothing for one that would take more than a
    // quarter of the ring.
    const Laid* Keep(const OpenFont& font, std::string_view text, uint64_t hash, int32_t width, int32_t layers,
                     const uint8_t* coverage) {
        Laid laid{&font, hash, 0, 0, static_cast<uint32_t>(text.size()), width, layers};
        const uint64_t size = Coverage(laid), bytes = text.size() + size;
        if (bytes > kRingBytes / 4) return nullptr;
        if (ring_.empty()) ring_.resize(kRingBytes);
        if (head_ + bytes > kRingBytes) head_ = 0;
        const uint64_t from = head_, to = head_ + bytes;
        Laid* slot = nullptr;
        for (Laid& l : slots_) {
            if (l.order != 0 && l.at < to && from < l.at + l.length + Coverage(l)) l.order = 0;  // overwritten
        }
        for (Laid& l : slots_) {
            if (!slot || l.order < slot->order) slot = &l;
        }
        laid.order = ++made_;
        laid.at = static_cast<uint32_t>(from);
        *slot = laid;
        std::memcpy(ring_.data() + from, text.data(), text.size());
        std::memcpy(ring_.data() + from + text.size(), coverage, size);
        head_ = static_cast<uint32_t>(to);
        next_ = static_cast<size_t>(slot - slots_.data() + 1) % kSlots;
        return slot;
    }

    const uint8_t* CoverageOf(const Laid& l) const { return ring_.data() + l.at + l.length; }
    uint64_t Made() const { return made_; }
    size_t Bytes() const { return ring_.capacity(); }

private:
    static uint64_t Coverage(const Laid& l) {
        return uint64_t{static_cast<uint32_t>(l.width)} * static_cast<uint32_t>(l.font->height) *
               static_cast<uint32_t>(l.layers);
    }

    std::array<Laid, kSlots> slots_{};
    std::vector<uint8_t> ring_;
    uint32_t head_ = 0;
    size_t next_ = 0;
    uint64_t made_ = 0;
};

uint64_t TextHash(std::string_view text) {
    Fnv1a<uint64_t> h;
    h.Add(text.data(), text.size());
    return h.Value();
}

}  // namespace

struct TextRenderer::Impl {
    Renderer renderer;
    LaidTexts laid;
    std::vector<uint8_t> layers;  // the text being laid out, reused
};

TextRenderer::TextRenderer() : impl_(std::make_unique<Impl>()) {}
TextRenderer::~TextRenderer() = default;

void TextRenderer::Draw(Surface& target, int32_t x, int32_t y, const std::string& text, const FontDesc& font,
                        uint32_t rgb, bool transparent, int32_t clipRight) {
    Renderer& renderer = impl_->renderer;
    OpenFont& f = renderer.Font(font);
    const uint64_t hash = TextHash(text);
    int32_t w = 0, h = f.height, layers = 1;
    const uint8_t* coverage = nullptr;
    if (const LaidTexts::Laid* l = impl_->laid.Find(f, text, hash)) {
        w = l->width;
        layers = l->layers;
        coverage = impl_->laid.CoverageOf(*l);
    } else {
        const Extent e = Span(renderer, f, text);
        if (e.right <= e.left || f.height <= 0) return;
        w = e.right - e.left;
        const size_t plane = static_cast<size_t>(w) * static_cast<size_t>(h);
        std::vector<uint8_t>& out = impl_->layers;
        out.assign(plane, 0);
        // Everything, glyphs and underline, stays inside the measured box.
        Walk(renderer, f, text, [&](uint32_t, const Glyph& glyph, int64_t pen) {
            if (glyph.w == 0) return;
            const int64_t gx = pen - e.left + glyph.dx, gy = glyph.dy;
            const int64_t cx0 = std::max<int64_t>(gx, 0), cx1 = std::min<int64_t>(gx + glyph.w, w);
            const int64_t cy0 = std::max<int64_t>(gy, 0), cy1 = std::min<int64_t>(gy + glyph.h, h);
            for (int64_t py = cy0; py < cy1; ++py) {
                const uint8_t* in = f.coverage.data() + glyph.offset + static_cast<size_t>(py - gy) * glyph.w;
                for (int64_t px = cx0; px < cx1; ++px) {
                    const uint8_t a = in[px - gx];
                    if (a == 0) continue;
                    size_t at = static_cast<size_t>(py * w + px);
                    while (at < out.size() && out[at] != 0) at += plane;
                    if (at >= out.size()) out.resize(out.size() + plane, 0);
                    out[at] = a;
                }
            }
        });
        layers = static_cast<int32_t>(out.size() / plane);
        const LaidTexts::Laid* kept = impl_->laid.Keep(f, text, hash, w, layers, out.data());
        coverage = kept ? impl_->laid.CoverageOf(*kept) : out.data();
    }
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>({int64_t{x} + w, target.Width(), clipRight});
    const int64_t y1 = std::min<int64_t>(int64_t{y} + h, target.Height());
    if (x0 >= x1 || y0 >= y1) return;
    if (!transparent) {
        target.BltColorFill(Rect{static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1),
                                 static_cast<int32_t>(y1)},
                            0);
    }
    const size_t plane = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (int32_t layer = 0; layer < layers; ++layer) {
        for (int64_t py = y0; py < y1; ++py) {
            const uint8_t* in = coverage + layer * plane + static_cast<size_t>((py - y) * w + (x0 - x));
            pixels::BlendRow(target.Row(static_cast<int32_t>(py)) + x0, in, static_cast<int32_t>(x1 - x0), rgb);
        }
    }
    if (f.underlineRows > 0) {
        const uint16_t solid = PackRgb565(rgb);
        const int64_t uy0 = std::max<int64_t>(int64_t{y} + f.underlineTop, y0);
        const int64_t uy1 = std::min<int64_t>(int64_t{y} + f.underlineTop + f.underlineRows, y1);
        for (int64_t py = uy0; py < uy1; ++py)
            std::fill(target.Row(static_cast<int32_t>(py)) + x0, target.Row(static_cast<int32_t>(py)) + x1, solid);
    }
}

void TextRenderer::Measure(const std::string& text, const FontDesc& font, int32_t* w, int32_t* h) {
    Renderer& renderer = impl_->renderer;
    OpenFont& f = renderer.Font(font);
    const Extent e = Span(renderer, f, text);
    *w = e.right - e.left;
    *h = f.height;
}

std::string TextRenderer::ResolveFace(const FontDesc& font) {
    return impl_->renderer.Resolve(font.face, font.bold).file;
}

void TextRenderer::Layout(const std::string& text, const FontDesc& font, std::vector<PlacedGlyph>* out) {
    Renderer& renderer = impl_->renderer;
    OpenFont& f = renderer.Font(font);
    const Extent e = Span(renderer, f, text);
    out->clear();
    Walk(renderer, f, text, [&](uint32_t cp, const Glyph& g, int64_t pen) {
        const int32_t at = static_cast<int32_t>(pen - e.left);
        out->push_back(PlacedGlyph{cp, at, at + g.minx, at + g.maxx, g.advance});
    });
}

CacheStatistics TextRenderer::Stats() const {
    CacheStatistics s = impl_->renderer.Stats();
    s.layouts = impl_->laid.Made();
    s.bytes += impl_->laid.Bytes() + impl_->layers.capacity();
    return s;
}

}  // namespace kelvo::text

namespace kelvo {

void Surface::DrawText(int32_t x, int32_t y, const std::string& text, int32_t clipRight) {
    if (text.empty()) return;
    if (!text_) throw GameFailure("text drawn on a surface that has no text renderer");
    text_->Draw(*this, x, y, text, font_, fore_, fontTransparent_, clipRight);
}

int32_t Surface::TextWidth(const std::string& text, const FontDesc& font) {
    if (text.empty() || !text_) return 0;
    int32_t w = 0, h = 0;
    text_->Measure(text, font, &w, &h);
    return w;
}

}  // namespace kelvo
