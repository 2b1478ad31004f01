// The sound device of --no-sound, for machines without one: nothing is
// heard and no audio driver is touched, but every wave file is still read
// and decoded when it is loaded, so a missing or damaged file fails exactly
// as it does with sound.
#pragma once

#include <set>
#include <string>

#include "platform/AudioDevice.h"

namespace kelvo::sdl {

class SilentAudio : public AudioDevice {
public:
    bool Open() override { return true; }
    void Load(const std::string& path) override;
    void Play(const std::string& path, bool looping) override { Load(path); }
    void Close() override { loaded_.clear(); }

private:
    std::string wave_;  // the file being read, its room kept
    std::set<std::string> loaded_;
};

}  // namespace kelvo::sdl
