// The sound device: SDL2_mixer opens it and reads each wave once, checked,
// into a chunk kept until the device closes; the mix itself is the game's
// own (SoundMix), handed to SDL_mixer as its music, so that sounds that pile
// up are limited instead of clipped and the volume and mute apply to all.
// A new sound never cuts an older one off, and a finished one frees its
// voice, so memory stays flat however many sounds are played.
#pragma once

#include <map>
#include <string>

#include "platform/AudioDevice.h"
#include "platform/SoundMix.h"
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

    // The volume, 0 to 100, and mute, from now on.
    void SetVolume(int32_t percent, bool mute);

    // For tests: sounds playing now, and the mix itself.
    int Playing() const { return mix_.Playing(); }
    SoundMix& Mix() { return mix_; }

private:
    // The chunk of a wave, loaded and checked the first time it is asked for.
    const Mix_Chunk& Loaded(const std::string& path);
    static void MixInto(void* self, Uint8* stream, int len);

    bool subsystem_ = false;
    bool open_ = false;
    std::string openError_;
    std::map<std::string, ChunkPtr> loaded_;  // every wave loaded, by path
    std::string wave_;                        // the file being loaded, its room kept
    SoundMix mix_;
};

}  // namespace kelvo::sdl
