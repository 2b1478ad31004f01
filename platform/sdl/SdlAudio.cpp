#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>

#include "base/Failure.h"
#include "media/WaveFile.h"
#include "platform/sdl/LibraryLines.h"

namespace kelvo::sdl {

namespace {

// Each buffer of the device is about 23 ms of sound.
constexpr int kBufferFrames = 512;
// SDL_mixer has one device per process, and its music hook one mix: the
// open device registers itself here.
std::atomic<SdlAudio*> gOpen{nullptr};

}  // namespace

SdlAudio::SdlAudio() = default;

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
    if (gOpen.load()) {
        openError_ = "another sound device of this program is open";
        return false;
    }
    // The subsystem starts here, with the device, so that what its drivers
    // print while they look for one is kept until the device opens or fails.
    LibraryLines said;
    if (!subsystem_) subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!subsystem_) {
        openError_ = SDL_GetError() + said.Failed();
        return false;
    }
    if (Mix_OpenAudioDevice(SoundMix::kRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
        openError_ = Mix_GetError() + said.Failed();
        return false;
    }
    gOpen.store(this);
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
    gOpen.store(nullptr);
    open_ = false;
}

}  // namespace kelvo::sdl
