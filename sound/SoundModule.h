// Sound effects: every effect is one PlaySound of a wave file, started at
// once over whatever plays already.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"

namespace kelvo {

class SoundModule {
public:
    explicit SoundModule(Platform& platform) : platform_(platform) {}

    // Opens the sound device; without one, shows the message with the way to
    // play without sound and ends the program with a line that says so.
    void InitSound();
    // Reads and checks a wave and keeps it, so that PlaySound of it plays
    // from memory. Throws GameFailure naming the file when it is missing or
    // damaged.
    void LoadWave(const std::string& file) { platform_.audio.Load(file); }
    // Throws GameFailure naming the file when it cannot be played.
    void PlaySound(const std::string& file, bool looping);

    int32_t lBufferCount = 0;
    std::string sSoundFile;

    static constexpr const char* kNoDeviceMessage = "Unable to Continue, Error creating Directsound object.";
    // The box's second line: the way to play all the same.
    static constexpr const char* kNoSoundHint =
        "To play without sound, start the game with --no-sound (\"Play without sound\" in its menu entry).";

private:
    Platform& platform_;
};

}  // namespace kelvo
