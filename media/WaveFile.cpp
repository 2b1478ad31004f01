/*
 * Turns a failed read, an empty file or a failed parse into a GameFailure that names the path.
 */
#include "media/WaveFile.h"

#include "base/Failure.h"
#include "system/InputFile.h"

namespace kelvo {

void ReadWaveFile(const std::string& path, std::string& room) {
    std::string why;
    if (!ReadInputFile(path, kMaxWaveBytes, room, why)) throw GameFailure("cannot read wave file " + path + ": " + why);
    if (room.empty()) throw GameFailure("cannot read wave file " + path + ": the file is empty");
}

namespace {

WaveSamples CheckedSamples(const std::string& path, const std::string& file) {
    // ParseWave takes a vector of bytes, so the file is held twice while it is parsed.
    const std::vector<uint8_t> bytes(file.begin(), file.end());
    WaveSamples wave;
    std::string why;
    if (!ParseWave(bytes, &wave, &why)) throw GameFailure("damaged wave file " + path + ": " + why);
    return wave;
}

}  // namespace

void ReadCheckedWave(const std::string& path, std::string& room) {
    ReadWaveFile(path, room);
    // The samples are dropped: the call is made for its throw, and room keeps the file's raw
    // bytes.
    CheckedSamples(path, room);
}

WaveSamples ReadWaveSamples(const std::string& path) {
    std::string file;
    ReadWaveFile(path, file);
    return CheckedSamples(path, file);
}

}  // namespace kelvo
