// Owning pointers for what SDL2, SDL2_ttf and SDL2_mixer hand out, so that
// every resource is given back by its owner, on error paths too.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <memory>

namespace kelvo::sdl {

namespace detail {

// One deleter for every kind: each overload is the library's own free.
struct SdlDeleter {
    void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
    void operator()(SDL_GameController* p) const { SDL_GameControllerClose(p); }
    void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
    void operator()(Mix_Chunk* p) const { Mix_FreeChunk(p); }
};

// The samples SDL_LoadWAV allocates.
struct WavDeleter {
    void operator()(Uint8* p) const { SDL_FreeWAV(p); }
};

}  // namespace detail

using WindowPtr = std::unique_ptr<SDL_Window, detail::SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, detail::SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, detail::SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, detail::SdlDeleter>;
using ControllerPtr = std::unique_ptr<SDL_GameController, detail::SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, detail::SdlDeleter>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, detail::SdlDeleter>;
using WavPtr = std::unique_ptr<Uint8, detail::WavDeleter>;

}  // namespace kelvo::sdl
