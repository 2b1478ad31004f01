// The sound device on SDL2_mixer: every Play loads the wave file afresh and
// starts it on a channel of its own, adding channels when all are busy, so a
// new sound never cuts an older one off. A chunk is freed once its channel
// has finished, on the game thread, so memory stays flat however many
// sounds are played.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/sdl/SdlPtr.h"

namespace kelvo::sdl {

class SdlAudio : public AudioDevice {
public:
    // Takes a reference on SDL's audio subsystem; when that fails, Open
    // answers false.
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool Open() override;
    std::string OpenError() const override { return openError_; }
    void Play(const std::string& path, bool looping) override;
    void Close() override;

    // Frees the chunks of channels that have finished. Called from Play and
    // from the event pump.
    void Reap();

    // For tests: channels playing now, chunks still held, channels allocated.
    int Playing() const;
    int HeldChunks() const;
    int Channels() const { return static_cast<int>(chunks_.size()); }

    static constexpr int kFirstChannels = 64;
    static constexpr int kMaxChannels = 4096;

private:
    static void ChannelFinished(int channel);

    bool subsystem_ = false;
    bool open_ = false;
    std::string openError_;
    std::vector<ChunkPtr> chunks_;  // the chunk each channel plays, or null
    std::string wave_;              // the file being loaded, its room kept
    // Set by the mixer thread when a channel finishes; read on the game thread.
    std::unique_ptr<std::atomic<bool>[]> finished_;
};

}  // namespace kelvo::sdl
