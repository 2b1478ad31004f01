// The sound device: 22050 Hz, 16-bit, stereo. Every Play starts the wave file
// from its beginning, over whatever plays already. The game loads each of its
// waves when sound starts, so that a missing or damaged one fails before a
// game begins; a loaded wave plays from memory, whatever becomes of its file.
#pragma once

#include <cstdint>
#include <string>

namespace kelvo {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual bool Open() = 0;
    // Why the last Open failed, when the device can tell.
    virtual std::string OpenError() const { return {}; }
    // Reads and checks the wave and keeps it for Play. Throws GameFailure
    // naming the file when it is missing, unreadable or damaged.
    virtual void Load(const std::string& path) = 0;
    // Plays a loaded wave from memory; one never loaded is loaded first.
    virtual void Play(const std::string& path, bool looping) = 0;
    virtual void Close() = 0;
};

}  // namespace kelvo
