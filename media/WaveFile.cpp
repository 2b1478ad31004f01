#include "media/WaveFile.h"

#include "base/Failure.h"
#include "system/InputFile.h"

namespace kelvo {

void ReadWaveFile(const std::string& path, std::string& room) {
    std::string why;
    if (!ReadInputFile(path, kMaxWaveBytes, room, why)) throw GameFailure("cannot read wave file " + path + ": " + why);
    if (room.empty()) throw GameFailure("cannot read wave file " + path + ": the file is empty");
}

void ReadCheckedWave(const std::string& path, std::string& room) {
    ReadWaveFile(path, room);
    const std::vector<uint8_t> bytes(room.begin(), room.end());
    WaveSamples wave;
    std::string why;
    if (!ParseWave(bytes, &wave, &why)) throw GameFailure("damaged wave file " + path + ": " + why);
}

}  // namespace kelvo
