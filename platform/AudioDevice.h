// The sound device: 22050 Hz, 16-bit, stereo. Every Play starts the wave file
// from its beginning, over whatever plays already. The game loads each of its
// waves when sound starts, so that a missing or damaged one fails before a
// game begins; a loaded wave plays from memory, whatever becomes of its file.
#pragma once

#include <cstdint>
#include <string>

namespace kelvo {

// A wave file is read whole and converted in memory. 64 MiB is
// over five minutes of 48 kHz 16-bit stereo, far longer than a sound effect.
constexpr int64_t kMaxWaveBytes = int64_t{64} << 20;

// The wave file at path, whole, into room (whose capacity is kept). Throws
// GameFailure naming the file when it is missing, unreadable, no regular
// file, too long or empty.
void ReadWaveFile(const std::string& path, std::string& room);
// The same, and checked as a wave (WaveFile.h): a damaged one is a failure
// naming the file and what is wrong with it.
void ReadCheckedWave(const std::string& path, std::string& room);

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
