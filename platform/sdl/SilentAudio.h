// The sound device of --no-sound, for machines without one: nothing is
// heard and no audio driver is touched, but every wave file is still read
// and decoded, so a missing or damaged file fails exactly as it does with
// sound.
#pragma once

#include <string>

#include "platform/AudioDevice.h"

namespace kelvo::sdl {

class SilentAudio : public AudioDevice {
public:
    bool Open() override { return true; }
    void Play(const std::string& path, bool looping) override;
    void Close() override {}

private:
    std::string wave_;  // the file being read, its room kept
};

}  // namespace kelvo::sdl
