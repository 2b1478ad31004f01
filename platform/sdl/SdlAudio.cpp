#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "base/Failure.h"
#include "media/WaveFile.h"
#include "system/Process.h"

namespace kelvo::sdl {

namespace {

// Each buffer of the device is about 23 ms of sound.
constexpr int kBufferFrames = 512;

}  // namespace

SdlAudio::SdlAudio() {
    // Audio libraries write their own complaints on standard error while
    // they look for a device; the game says in one line what failed.
    const process::QuietStandardError quiet;
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!subsystem_) openError_ = SDL_GetError();
}

SdlAudio::~SdlAudio() {
    Close();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::MixInto(void* self, Uint8* stream, int len) {
    // The device is 16-bit stereo exactly: SDL converts for the hardware.
    static_cast<SdlAudio*>(self)->mix_.Mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / 4);
}

bool SdlAudio::Open() {
    if (open_) return true;
    if (!subsystem_) return false;
    bool opened = false;
    {
        const process::QuietStandardError quiet;
        opened = Mix_OpenAudioDevice(SoundMix::kRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) == 0;
    }
    if (!opened) {
        openError_ = Mix_GetError();
        return false;
    }
    Mix_HookMusic(&SdlAudio::MixInto, this);
    open_ = true;
    return true;
}

const Mix_Chunk& SdlAudio::Loaded(const std::string& path) {
    if (!open_) throw GameFailure("no sound device for " + path);
    if (const auto it = loaded_.find(path); it != loaded_.end()) return *it->second;
    ReadCheckedWave(path, wave_);
    ChunkPtr chunk(Mix_LoadWAV_RW(SDL_RWFromConstMem(wave_.data(), static_cast<int>(wave_.size())), 1));
    if (!chunk) throw GameFailure("damaged wave file " + path + ": " + Mix_GetError());
    return *loaded_.emplace(path, std::move(chunk)).first->second;
}

void SdlAudio::Load(const std::string& path) { Loaded(path); }

void SdlAudio::Play(const std::string& path, bool looping) {
    if (!open_) throw GameFailure("no sound device for " + path);
    // SDL_mixer converted the chunk to the device's own 16-bit stereo.
    const Mix_Chunk& chunk = Loaded(path);
    if (!mix_.Start(reinterpret_cast<const int16_t*>(chunk.abuf), chunk.alen / 4, looping)) {
        throw GameFailure("cannot play wave file " + path + ": " + std::to_string(SoundMix::kMaxVoices) +
                          " sounds play already");
    }
}

void SdlAudio::SetVolume(int32_t percent, bool mute) { mix_.SetVolume(percent, mute); }

void SdlAudio::Close() {
    if (!open_) return;
    // The mix lets go of every chunk before they are freed.
    Mix_HookMusic(nullptr, nullptr);
    mix_.StopAll();
    loaded_.clear();
    Mix_CloseAudio();
    open_ = false;
}

}  // namespace kelvo::sdl
