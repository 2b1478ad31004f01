/*
 * Proves a wave file decodes the first time its path is loaded or played, then skips that path
 * until Close forgets it.
 */
#include "platform/sdl/SilentAudio.h"

#include "base/Failure.h"
#include "media/WaveFile.h"
#include "platform/sdl/SdlPtr.h"

namespace kelvo::sdl {

void SilentAudio::Load(const std::string& path) {
    if (loaded_.count(path)) return;
    ReadCheckedWave(path, wave_);
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // The 1 has SDL free the memory stream itself, even when decoding fails.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(wave_.data(), static_cast<int>(wave_.size())), 1, &spec, &samples,
                        &length)) {
        throw GameFailure("damaged wave file " + path + ": " + SDL_GetError());
    }
    const WavPtr decoded(samples);  // decoded only to be checked, and given back
    // Recorded only after decoding succeeds, so a damaged file throws again on the next call.
    loaded_.insert(path);
}

}  // namespace kelvo::sdl
