/*
 * Draws the planned frame with plain SDL fills and blits into the caller's target surface. The
 * constructor does the one-off work, wrapping both surfaces, setting the colour key and rendering
 * the texts, so that Draw only fills and blits. Both surfaces must outlive this object, which
 * borrows their pixels.
 */
#include "bench/ReferenceFrame.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "base/Failure.h"
#include "media/Font.h"
#include "media/FontFaces.h"
#include "platform/sdl/SdlPtr.h"

namespace kelvo::bench {

using sdl::FontPtr;
using sdl::SurfacePtr;

struct ReferenceFrame::Impl {
    SurfacePtr sheet;
    SurfacePtr target;
    FramePlan plan;
    std::vector<SurfacePtr> texts;
    Uint32 white = 0;
};

namespace {

// SDL's view of a surface's own pixels: nothing is copied.
SurfacePtr Wrap(const Surface& s) {
    // SDL takes a mutable pointer, hence the cast; the sheet is only read, as a blit source.
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint16_t*>(s.Pixels()), s.Width(), s.Height(), 16,
                                                         s.PitchBytes(), SDL_PIXELFORMAT_RGB565));
}

}  // namespace

ReferenceFrame::ReferenceFrame(const Surface& sheet, Surface& target, FramePlan plan)
    : impl_(std::make_unique<Impl>()) {
    impl_->sheet = Wrap(sheet);
    impl_->target = Wrap(target);
    if (!impl_->sheet || !impl_->target) throw GameFailure(std::string("cannot wrap a surface: ") + SDL_GetError());
    impl_->plan = std::move(plan);
    SDL_SetColorKey(impl_->sheet.get(), SDL_TRUE, sheet.ColorKey());
    impl_->white = SDL_MapRGB(impl_->target->format, 255, 255, 255);
    if (TTF_WasInit() == 0) TTF_Init();
    FontDesc font{"Verdana", 8, true, false};
    const FontPtr f(TTF_OpenFontDPI(text::FindFace(font.face, font.bold).file.c_str(), 8, 96, 96));
    for (const auto& t : impl_->plan.texts) {
        // A failed font or render still stores a null, so later texts keep their index and thus
        // their x.
        impl_->texts.emplace_back(f ? TTF_RenderUTF8_Blended(f.get(), t.c_str(), SDL_Color{255, 255, 255, 255})
                                    : nullptr);
    }
}

// Defined here because unique_ptr needs the complete Impl to delete it.
ReferenceFrame::~ReferenceFrame() = default;

void ReferenceFrame::Draw() {
    Impl& m = *impl_;
    SDL_Surface* const target = m.target.get();
    SDL_FillRect(target, nullptr, 0);
    for (const auto& b : m.plan.sprites) {
        // Rebuilt for each sprite, as SDL writes the clipped rectangle back into dst: x = -15
        // becomes x 0, width 15.
        SDL_Rect src{b.srcX, b.srcY, 30, 30}, dst{b.x, b.y, 30, 30};
        SDL_BlitSurface(m.sheet.get(), &src, target, &dst);
    }
    for (const auto& r : m.plan.stars) {
        SDL_Rect box{r.left, r.top, r.Width(), r.Height()};
        SDL_FillRect(target, &box, m.white);
    }
    SDL_Rect h{0, 443, 640, 1}, v{344, 0, 1, 480};
    SDL_FillRect(target, &h, m.white);
    SDL_FillRect(target, &v, m.white);
    for (size_t k = 0; k < m.texts.size(); ++k) {
        if (!m.texts[k]) continue;
        // The blit ignores this zero size; k = 2 lands at x = 205.
        SDL_Rect dst{static_cast<int>(5 + 100 * k), 0, 0, 0};
        SDL_BlitSurface(m.texts[k].get(), nullptr, target, &dst);
    }
}

}  // namespace kelvo::bench
