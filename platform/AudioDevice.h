// The sound device: 22050 Hz, 16-bit, stereo. Every Play starts the wave file
// from its beginning, over whatever plays already.
#pragma once

#include <cstdint>
#include <string>

namespace kelvo {

// Every play reads its wave file whole and converts it in memory. 64 MiB is
// over five minutes of 48 kHz 16-bit stereo, far longer than a sound effect.
constexpr int64_t kMaxWaveBytes = int64_t{64} << 20;

// The wave file at path, whole, into room (whose capacity is kept). Throws
// GameFailure naming the file when it is missing, unreadable, no regular
// file, too long or empty.
void ReadWaveFile(const std::string& path, std::string& room);

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual bool Open() = 0;
    // Why the last Open failed, when the device can tell.
    virtual std::string OpenError() const { return {}; }
    // Throws GameFailure naming the file when it is missing or unreadable.
    virtual void Play(const std::string& path, bool looping) = 0;
    virtual void Close() = 0;
};

}  // namespace kelvo
