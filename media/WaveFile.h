// Wave files as every sound device checks them when sound starts: RIFF WAVE
// with PCM samples of 8 or 16 bits, one or two channels, at any rate, turned
// into float samples (which the browser's AudioBuffer holds). Reading them
// here rather than through a mixer's or a browser's decoder makes a damaged
// file a failure at once that says in our words what is wrong, the same on
// every back end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/LittleEndian.h"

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

struct WaveSamples {
    int32_t channels = 0, rate = 0;
    std::vector<float> samples[2];  // one list per channel
};

inline bool ParseWave(const std::vector<uint8_t>& b, WaveSamples* out, std::string* why) {
    auto u16 = [&](size_t at) { return uint32_t{LoadLe<uint16_t>(b.data() + at)}; };
    auto u32 = [&](size_t at) { return LoadLe<uint32_t>(b.data() + at); };
    if (b.size() < 12 || b[0] != 'R' || b[1] != 'I' || b[2] != 'F' || b[3] != 'F' || b[8] != 'W' || b[9] != 'A' ||
        b[10] != 'V' || b[11] != 'E') {
        *why = "not a wave file";
        return false;
    }
    uint32_t format = 0, channels = 0, rate = 0, bits = 0;
    size_t dataAt = 0, dataBytes = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = u32(at + 4);
        const size_t body = at + 8;
        if (size > b.size() - body) {
            // A data chunk that claims more than the file holds is cut short.
            if (b[at] == 'd' && b[at + 1] == 'a' && b[at + 2] == 't' && b[at + 3] == 'a' && dataAt == 0) {
                dataAt = body;
                dataBytes = b.size() - body;
            }
            break;
        }
        if (b[at] == 'f' && b[at + 1] == 'm' && b[at + 2] == 't' && b[at + 3] == ' ' && size >= 16) {
            format = u16(body);
            channels = u16(body + 2);
            rate = u32(body + 4);
            bits = u16(body + 14);
        } else if (b[at] == 'd' && b[at + 1] == 'a' && b[at + 2] == 't' && b[at + 3] == 'a' && dataAt == 0) {
            dataAt = body;
            dataBytes = size;
        }
        at = body + size + (size & 1);
    }
    if (format != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate < 1000 || rate > 192000) {
        *why = "not PCM wave data of 8 or 16 bits in one or two channels";
        return false;
    }
    if (dataAt == 0) {
        *why = "no wave data";
        return false;
    }
    const size_t frameBytes = channels * bits / 8;
    const size_t frames = dataBytes / frameBytes;
    if (frames == 0) {
        *why = "it holds no samples";
        return false;
    }
    out->channels = static_cast<int32_t>(channels);
    out->rate = static_cast<int32_t>(rate);
    for (uint32_t c = 0; c < channels; ++c) out->samples[c].resize(frames);
    for (size_t f = 0; f < frames; ++f) {
        for (uint32_t c = 0; c < channels; ++c) {
            const size_t at = dataAt + f * frameBytes + c * bits / 8;
            out->samples[c][f] = bits == 8 ? (static_cast<float>(b[at]) - 128.0f) / 128.0f
                                           : static_cast<float>(static_cast<int16_t>(u16(at))) / 32768.0f;
        }
    }
    return true;
}

// The wave file at path, read and parsed, for a device that plays the
// samples themselves; fails as ReadCheckedWave does.
WaveSamples ReadWaveSamples(const std::string& path);

}  // namespace kelvo
