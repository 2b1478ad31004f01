/*
 * Loads a wave file's bytes into the caller's string without parsing them, and throws on a failed
 * read or an empty result.
 */
#include "platform/AudioDevice.h"

#include "platform/Failure.h"
#include "platform/InputFile.h"

namespace kelvo {

void ReadWaveFile(const std::string& path, std::string& room) {
    std::string why;
    if (!ReadInputFile(path, kMaxWaveBytes, room, why)) throw GameFailure("cannot read wave file " + path + ": " + why);
    if (room.empty()) throw GameFailure("cannot read wave file " + path + ": the file is empty");
}

}  // namespace kelvo
