#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <utility>

#include "base/Failure.h"
#include "media/WaveFile.h"
#include "platform/sdl/LibraryLines.h"

namespace kelvo::sdl {

namespace {

// SDL_mixer's finished callback carries no user pointer, and there is one
// mixer per process: the open device registers itself here.
std::atomic<std::atomic<bool>*> gFinished{nullptr};

}  // namespace

SdlAudio::SdlAudio() : finished_(new std::atomic<bool>[kMaxChannels]) {
    for (int k = 0; k < kMaxChannels; ++k) finished_[k].store(false);
}

SdlAudio::~SdlAudio() {
    Close();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::ChannelFinished(int channel) {
    std::atomic<bool>* flags = gFinished.load();
    if (flags && channel >= 0 && channel < kMaxChannels) flags[channel].store(true);
}

bool SdlAudio::Open() {
    if (open_) return true;
    if (gFinished.load()) {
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
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 512) != 0) {
        openError_ = Mix_GetError() + said.Failed();
        return false;
    }
    chunks_.resize(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)));
    for (int k = 0; k < kMaxChannels; ++k) finished_[k].store(false);
    gFinished.store(finished_.get());
    Mix_ChannelFinished(&SdlAudio::ChannelFinished);
    open_ = true;
    return true;
}

void SdlAudio::Reap() {
    for (size_t ch = 0; ch < chunks_.size(); ++ch) {
        if (chunks_[ch] && finished_[ch].exchange(false)) chunks_[ch].reset();
    }
}

const SdlAudio::SharedChunk& SdlAudio::Loaded(const std::string& path) {
    if (!open_) throw GameFailure("no sound device for " + path);
    if (const auto it = loaded_.find(path); it != loaded_.end()) return it->second;
    ReadCheckedWave(path, wave_);
    ChunkPtr chunk(Mix_LoadWAV_RW(SDL_RWFromConstMem(wave_.data(), static_cast<int>(wave_.size())), 1));
    if (!chunk) throw GameFailure("damaged wave file " + path + ": " + Mix_GetError());
    return loaded_.emplace(path, SharedChunk(std::move(chunk))).first->second;
}

void SdlAudio::Load(const std::string& path) { Loaded(path); }

void SdlAudio::Play(const std::string& path, bool looping) {
    if (!open_) throw GameFailure("no sound device for " + path);
    Reap();
    SharedChunk chunk = Loaded(path);
    int channel = Mix_PlayChannel(-1, chunk.get(), looping ? -1 : 0);
    for (int attempt = 0; channel < 0 && attempt < 16; ++attempt) {
        const int channels = static_cast<int>(chunks_.size());
        if (Mix_Playing(-1) >= channels) {
            // Every channel is busy: add more rather than cut a sound off.
            if (channels >= kMaxChannels) break;
            chunks_.resize(static_cast<size_t>(Mix_AllocateChannels(std::min(channels * 2, kMaxChannels))));
        }
        channel = Mix_PlayChannel(-1, chunk.get(), looping ? -1 : 0);
    }
    if (channel < 0 || channel >= static_cast<int>(chunks_.size())) {
        const std::string why = Mix_GetError();
        if (channel >= 0) Mix_HaltChannel(channel);
        throw GameFailure("cannot play wave file " + path + ": " + why);
    }
    // The mixer handed this channel out, so whatever it played before has
    // finished and its callback has run: free that chunk now and forget the
    // finish, which belonged to it.
    finished_[channel].store(false);
    chunks_[static_cast<size_t>(channel)] = std::move(chunk);
}

void SdlAudio::Close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    chunks_.clear();
    loaded_.clear();
    Mix_CloseAudio();
    gFinished.store(nullptr);
    open_ = false;
}

int SdlAudio::Playing() const { return open_ ? Mix_Playing(-1) : 0; }

int SdlAudio::HeldChunks() const {
    int n = 0;
    for (const SharedChunk& c : chunks_) n += c != nullptr;
    return n;
}

}  // namespace kelvo::sdl
