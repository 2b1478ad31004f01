// The sound device on SDL2_mixer: each wave is loaded once, checked, into a
// chunk kept until the device closes, and every Play starts that chunk on a
// channel of its own, adding channels when all are busy, so a new sound never
// cuts an older one off. A channel lets go of its chunk once it has finished,
// on the game thread, so memory stays flat however many sounds are played.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/sdl/SdlPtr.h"

namespace kelvo::sdl {

class SdlAudio : public AudioDevice {
public:
    // Open takes a reference on SDL's audio subsystem, kept until the
    // device is destroyed; when that fails, Open answers false.
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool Open() override;
    std::string OpenError() const override { return openError_; }
    void Load(const std::string& path) override;
    void Play(const std::string& path, bool looping) override;
    void Close() override;

    // Frees the chunks of channels that have finished. Called from Play and
    // from the event pump.
    void Reap();

    // For tests: channels playing now, chunks held by channels, channels
    // allocated.
    int Playing() const;
    int HeldChunks() const;
    int Channels() const { return static_cast<int>(chunks_.size()); }

    static constexpr int kFirstChannels = 64;
    static constexpr int kMaxChannels = 4096;

private:
    using SharedChunk = std::shared_ptr<Mix_Chunk>;
    static void ChannelFinished(int channel);
    // The chunk of a wave, loaded and checked the first time it is asked for.
    const SharedChunk& Loaded(const std::string& path);

    bool subsystem_ = false;
    bool open_ = false;
    std::string openError_;
    std::vector<SharedChunk> chunks_;            // the chunk each channel plays, or null
    std::map<std::string, SharedChunk> loaded_;  // every wave loaded, by path
    std::string wave_;                           // the file being loaded, its room kept
    // Set by the mixer thread when a channel finishes; read on the game thread.
    std::unique_ptr<std::atomic<bool>[]> finished_;
};

}  // namespace kelvo::sdl
