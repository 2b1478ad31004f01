#include "platform/sdl/SilentAudio.h"

#include <SDL.h>

#include "platform/Failure.h"

namespace kelvo::sdl {

void SilentAudio::Play(const std::string& path, bool) {
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &samples, &length)) {
        throw GameFailure("cannot read wave file " + path + ": " + SDL_GetError());
    }
    SDL_FreeWAV(samples);
}

}  // namespace kelvo::sdl
