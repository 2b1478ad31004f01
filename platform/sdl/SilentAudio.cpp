#include "platform/sdl/SilentAudio.h"

#include "platform/Failure.h"
#include "platform/InputFile.h"
#include "platform/sdl/SdlPtr.h"

namespace kelvo::sdl {

void SilentAudio::Play(const std::string& path, bool) {
    std::string unread;
    if (!ReadInputFile(path, kMaxWaveBytes, wave_, unread)) {
        throw GameFailure("cannot read wave file " + path + ": " + unread);
    }
    if (wave_.empty()) throw GameFailure("cannot read wave file " + path + ": the file is empty");
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(wave_.data(), static_cast<int>(wave_.size())), 1, &spec, &samples,
                        &length)) {
        throw GameFailure("cannot read wave file " + path + ": " + SDL_GetError());
    }
    const WavPtr decoded(samples);  // decoded only to be checked, and given back
}

}  // namespace kelvo::sdl
