// Arbitrary bytes as a wave file: the reader every sound device checks waves
// with either refuses them saying why, or gives one or two channels of the
// same number of samples, none outside [-1, 1], at a rate it accepts.
#include <cstdint>
#include <string>
#include <vector>

#include "media/WaveFile.h"
#include "tests/fuzz/fuzz_support.h"

using kelvo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    kelvo::WaveSamples wave;
    std::string why;
    if (!kelvo::ParseWave(bytes, &wave, &why)) {
        Check(!why.empty(), "a refusal without a reason");
        return 0;
    }
    Check(wave.channels == 1 || wave.channels == 2, "a wave of impossible channels");
    Check(wave.rate >= 1000 && wave.rate <= 192000, "a wave of impossible rate");
    Check(!wave.samples[0].empty(), "a wave without samples");
    Check(wave.channels == 1 || wave.samples[1].size() == wave.samples[0].size(), "channels of different lengths");
    for (int c = 0; c < wave.channels; ++c) {
        for (const float s : wave.samples[c]) Check(s >= -1.0f && s <= 1.0f, "a sample out of range");
    }
    return 0;
}
