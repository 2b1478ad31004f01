// Text through SDL_ttf. Faces are found by family name through fontconfig,
// preferring a real bold file to SDL_ttf's synthetic emboldening. A rendered
// text is kept as its coverage mask (the glyph alpha of a blended render);
// the colour is applied while blending, so one mask serves every colour and
// a text drawn every frame is a lookup and a blend, with no allocation.
#include "platform/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Color.h"
#include "platform/Failure.h"

namespace kelvo::text {

namespace {

constexpr int kMaxPointSize = 512;
// Texts that change every frame (a running score) would grow the cache
// without end; past this many entries it starts afresh.
constexpr size_t kMaxRenderedTexts = 512;

struct FontCloser {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

struct OpenFont {
    FontDesc desc;
    std::unique_ptr<TTF_Font, FontCloser> font;
    int32_t height = 0;
};

struct Resolved {
    std::string file;
    bool realBold = false;
};

struct Rendered {
    const TTF_Font* font = nullptr;
    std::string text;
    int32_t w = 0, h = 0;          // the text's box: TTF_SizeUTF8 width x font height
    std::vector<uint8_t> alpha;    // w x h coverage, row by row
};

uint64_t HashText(const void* font, std::string_view text) {
    uint64_t h = 1469598103934665603ULL ^ reinterpret_cast<uintptr_t>(font);
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

class Renderer {
public:
    static Renderer& Get() {
        static Renderer instance;
        return instance;
    }

    ~Renderer() {
        rendered_.clear();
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

    const OpenFont& Font(const FontDesc& desc) {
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
        int style = TTF_STYLE_NORMAL;
        if (desc.bold && !r.realBold) style |= TTF_STYLE_BOLD;
        if (desc.underline) style |= TTF_STYLE_UNDERLINE;
        TTF_SetFontStyle(f, style);
        auto entry = std::make_unique<OpenFont>();
        entry->desc = desc;
        entry->font.reset(f);
        entry->height = TTF_FontHeight(f);
        fonts_.push_back(std::move(entry));
        return *(last_ = fonts_.back().get());
    }

    const Rendered& Text(const OpenFont& font, const std::string& text) {
        const uint64_t key = HashText(font.font.get(), text);
        auto it = rendered_.find(key);
        if (it != rendered_.end() && it->second.font == font.font.get() && it->second.text == text) {
            return it->second;
        }
        Rendered r = Render(font, text);
        if (it != rendered_.end()) {
            // A hash collision: the newer text takes the slot.
            it->second = std::move(r);
            return it->second;
        }
        if (rendered_.size() >= kMaxRenderedTexts) rendered_.clear();
        return rendered_.emplace(key, std::move(r)).first->second;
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

    static Rendered Render(const OpenFont& font, const std::string& text) {
        TTF_Font* f = font.font.get();
        Rendered r;
        r.font = f;
        r.text = text;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) {
            throw GameFailure("cannot measure the text \"" + text + "\" in " + font.desc.face + ": " + TTF_GetError());
        }
        r.w = w;
        r.h = font.height;
        if (text.empty() || w <= 0 || r.h <= 0) {
            r.w = std::max(w, 0);
            return r;
        }
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) {
            throw GameFailure("cannot draw the text \"" + text + "\" in " + font.desc.face + ": " + TTF_GetError());
        }
        SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? s
                                : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) {
            SDL_FreeSurface(s);
            throw GameFailure("cannot convert the text \"" + text + "\": " + SDL_GetError());
        }
        r.alpha.assign(static_cast<size_t>(r.w) * static_cast<size_t>(r.h), 0);
        SDL_LockSurface(argb);
        const int rows = std::min(argb->h, r.h), cols = std::min(argb->w, r.w);
        for (int y = 0; y < rows; ++y) {
            const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                              static_cast<ptrdiff_t>(y) * argb->pitch);
            uint8_t* out = r.alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(r.w);
            for (int x = 0; x < cols; ++x) out[x] = static_cast<uint8_t>(in[x] >> 24);
        }
        SDL_UnlockSurface(argb);
        if (argb != s) SDL_FreeSurface(argb);
        SDL_FreeSurface(s);
        return r;
    }

    bool ttfStarted_ = false;
    bool fcStarted_ = false;
    std::vector<std::pair<std::pair<bool, std::string>, Resolved>> resolved_;
    std::vector<std::unique_ptr<OpenFont>> fonts_;
    OpenFont* last_ = nullptr;
    std::unordered_map<uint64_t, Rendered> rendered_;
};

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
    const Rendered& t = renderer.Text(renderer.Font(font), text);
    if (t.w <= 0 || t.h <= 0) return;
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{x} + t.w, target.Width());
    const int64_t y1 = std::min<int64_t>(int64_t{y} + t.h, target.Height());
    if (x0 >= x1 || y0 >= y1) return;
    if (!transparent) {
        target.BltColorFill(Rect{static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1),
                                 static_cast<int32_t>(y1)},
                            0);
    }
    if (t.alpha.empty()) return;
    const uint32_t r = rgb & 255, g = (rgb >> 8) & 255, b = (rgb >> 16) & 255;
    const uint16_t solid = PackRgb565(rgb);
    const size_t cols = static_cast<size_t>(x1 - x0);
    for (int64_t py = y0; py < y1; ++py) {
        const uint8_t* in = t.alpha.data() + static_cast<size_t>(py - y) * static_cast<size_t>(t.w) +
                            static_cast<size_t>(x0 - x);
        uint16_t* out = target.Row(static_cast<int32_t>(py)) + x0;
        for (size_t k = 0; k < cols; ++k) {
            const uint32_t a = in[k];
            if (a == 0) continue;
            out[k] = a == 255 ? solid : Blend565(out[k], r, g, b, a);
        }
    }
}

void Measure(const std::string& text, const FontDesc& font, int32_t* w, int32_t* h) {
    Renderer& renderer = Renderer::Get();
    const Rendered& t = renderer.Text(renderer.Font(font), text);
    *w = t.w;
    *h = t.h;
}

std::string ResolveFace(const FontDesc& font) { return Renderer::Get().Resolve(font.face, font.bold).file; }

}  // namespace kelvo::text
