// The sound device on SDL's dummy driver: every Play gets a voice of its own
// in the mix, finished sounds free it, bad or endless files are failures that
// name the file and the reason. Skipped where not even the dummy driver can
// be opened. The silent device of --no-sound fails on the same files without
// any driver.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/Failure.h"
#include "media/WaveFile.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SilentAudio.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

namespace kelvo::sdl {
namespace {

// A 16-bit stereo 22050 Hz wave file of the given length, a quiet square wave.
std::string Wave(int milliseconds) {
    const uint32_t frames = 22050u * static_cast<uint32_t>(milliseconds) / 1000u;
    const uint32_t dataBytes = frames * 4;
    std::string w;
    auto put = [&](uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k) w += static_cast<char>((v >> (8 * k)) & 255);
    };
    w += "RIFF";
    put(36 + dataBytes, 4);
    w += "WAVEfmt ";
    put(16, 4);
    put(1, 2);      // PCM
    put(2, 2);      // channels
    put(22050, 4);  // samples per second
    put(88200, 4);  // bytes per second
    put(4, 2);      // block alignment
    put(16, 2);     // bits per sample
    w += "data";
    put(dataBytes, 4);
    for (uint32_t f = 0; f < frames; ++f) {
        const uint32_t sample = (f / 50) % 2 ? 0x0400 : 0xFC00;
        put(sample, 2);
        put(sample, 2);
    }
    return w;
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        audio = std::make_unique<SdlAudio>();
        if (!audio->Open()) GTEST_SKIP() << "no sound device here, not even SDL's dummy driver";
    }

    std::string File(const std::string& name, int milliseconds) {
        const std::string path = folder.File(name);
        test::WriteFile(path, Wave(milliseconds));
        return path;
    }

    test::TestFolder folder{false};
    std::unique_ptr<SdlAudio> audio;
};

TEST_F(SdlAudioTest, TwoPlaysOfOneFileBothPlayAndFinishedOnesEnd) {
    const std::string shot = File("shot.wav", 2000);
    const std::string blip = File("blip.wav", 20);
    audio->Play(shot, false);
    audio->Play(shot, false);
    audio->Play(blip, true);
    for (int k = 0; k < 80; ++k) audio->Play(blip, false);
    EXPECT_EQ(audio->Playing(), 83);
    // A tenth of a second on.
    ASSERT_TRUE(audio->Mix().WaitForMixed(audio->Mix().Mixed() + 2205)) << "the mix stopped";
    EXPECT_EQ(audio->Playing(), 3) << "the looping sound stopped, or the short ones kept playing";
    audio->Close();
    EXPECT_EQ(audio->Playing(), 0);
}

TEST_F(SdlAudioTest, BadFilesFailNamingTheFile) {
    const std::string missing = folder.File("missing.wav");
    const std::string garbage = folder.File("garbage.wav");
    test::WriteFile(garbage, "RIFF nonsense, not a wave file at all");
    std::string truncated = Wave(100).substr(0, 30);
    const std::string cut = folder.File("cut.wav");
    test::WriteFile(cut, truncated);
    for (const std::string& path : {missing, garbage, cut}) {
        try {
            audio->Play(path, false);
            ADD_FAILURE() << path << " played";
        } catch (const GameFailure& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(audio->Playing(), 0);
}

// A missing, empty or endless wave: a failure that names the file and why,
// at once, on the device given.
void ExpectNoWaveRefused(AudioDevice& audio, const test::TestFolder& folder) {
    const auto refused = [&](const std::string& path, const std::string& says) {
        try {
            audio.Play(path, false);
            ADD_FAILURE() << path << " played";
        } catch (const GameFailure& e) {
            EXPECT_NE(std::string(e.what()).find(path + ": "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
        }
    };
    refused(folder.File("missing.wav"), std::strerror(ENOENT));
    test::WriteFile(folder.File("empty.wav"), "");
    refused(folder.File("empty.wav"), "the file is empty");
    const std::string path = folder.File("shot.wav");
    test::ForEachHostileFile(path, kMaxWaveBytes, [&](const char* says) { refused(path, says); });
}

TEST_F(SdlAudioTest, WhatIsNoWaveFileIsRefusedAtOnceWithTheReason) {
    ExpectNoWaveRefused(*audio, folder);
    EXPECT_EQ(audio->Playing(), 0);
}

TEST(SilentAudioTest, WhatIsNoWaveFileIsRefusedAtOnceWithTheReason) {
    SilentAudio audio;
    test::TestFolder folder(false);
    ExpectNoWaveRefused(audio, folder);
}

TEST_F(SdlAudioTest, PlayNeedsAnOpenDevice) {
    const std::string shot = File("shot.wav", 50);
    audio->Close();
    EXPECT_THROW(audio->Play(shot, false), GameFailure);
    ASSERT_TRUE(audio->Open());
    audio->Play(shot, false);
    EXPECT_EQ(audio->Playing(), 1);
}

// No driver at all, and still every file is read: a damaged wave ends the
// game as it does with sound.
TEST(SilentAudioTest, PlaysTheGamesFilesAndFailsOnBadOnesLikeTheMixer) {
    const test::ScopedEnv noDriver("SDL_AUDIODRIVER", "no-such-driver");
    SilentAudio audio;
    EXPECT_TRUE(audio.Open());
    for (const char* name : {"shot.wav", "EShot.wav", "SmallExplosion.wav", "BigExplosion.wav"}) {
        EXPECT_NO_THROW(audio.Play(std::string(KELVO_SOURCE_DIR "/assets/") + name, false)) << name;
    }
    test::TestFolder folder(false);
    const std::string garbage = folder.File("garbage.wav");
    test::WriteFile(garbage, "RIFF nonsense, not a wave file at all");
    const std::string cut = folder.File("cut.wav");
    test::WriteFile(cut, Wave(100).substr(0, 30));
    for (const std::string& path : {folder.File("missing.wav"), garbage, cut}) {
        try {
            audio.Play(path, false);
            ADD_FAILURE() << path << " played";
        } catch (const GameFailure& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    // A device that cannot open says why.
    SdlAudio mixer;
    EXPECT_FALSE(mixer.Open());
    EXPECT_FALSE(mixer.OpenError().empty());
}

}  // namespace
}  // namespace kelvo::sdl
