// The sound module: one buffer counted per effect, no device a message and
// the end, and the game's waves checked when sound starts and played from
// memory after.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/frmKelvo.h"
#include "platform/headless/HeadlessPlatform.h"
#include "sound/SoundModule.h"
#include "tests/support/TestFolder.h"

namespace kelvo {
namespace {

TEST(SoundModuleTest, EveryCallStartsItsFile) {
    test::TestFolder folder(false);
    std::filesystem::copy_file(KELVO_SOURCE_DIR "/assets/shot.wav", folder.File("shot.wav"));
    headless::HeadlessPlatform hp(folder.Path());
    SoundModule sound(hp.Get());
    sound.InitSound();
    sound.PlaySound(folder.File("shot.wav"), false);
    sound.PlaySound(folder.File("shot.wav"), false);
    EXPECT_EQ(sound.lBufferCount, 2);
    EXPECT_EQ(hp.audio.played.size(), 2u);
    EXPECT_THROW(sound.PlaySound(folder.File("missing.wav"), false), GameFailure);
    EXPECT_EQ(sound.lBufferCount, 3);  // counted before the creation failed
    sound.lBufferCount = INT32_MAX;
    EXPECT_THROW(sound.PlaySound(folder.File("shot.wav"), false), GameFailure);
}

TEST(SoundModuleTest, NoDeviceShowsTheMessageAndEnds) {
    headless::HeadlessPlatform hp;
    hp.audio.failOpen = true;
    SoundModule sound(hp.Get());
    try {
        sound.InitSound();
        FAIL() << "InitSound returned without a device";
    } catch (const EndProgram& end) {
        EXPECT_EQ(end.Status(), 1);
        EXPECT_TRUE(end.Shown()) << "the box has told the player already";
        // The line on standard error says what failed and what to do.
        EXPECT_NE(end.Message().find("sound device"), std::string::npos) << end.Message();
        EXPECT_NE(end.Message().find("--no-sound"), std::string::npos) << end.Message();
        EXPECT_EQ(end.Message().find('\n'), std::string::npos) << end.Message();
    }
    ASSERT_EQ(hp.messageBox.shown.size(), 1u);
    // The box keeps its text and says below it how to play without sound.
    EXPECT_EQ(hp.messageBox.shown[0],
              "Kelvo|Unable to Continue, Error creating Directsound object.\n"
              "To play without sound, start the game with --no-sound (\"Play without sound\" in its menu entry).");
}

// A missing or damaged wave fails as sound starts, naming the file, before
// the display is taken; once started, a wave whose file goes away still
// plays.
TEST(SoundModuleTest, TheGamesWavesAreCheckedWhenSoundStarts) {
    const std::string header = test::ReadFile(KELVO_SOURCE_DIR "/assets/shot.wav").substr(0, 44);
    const struct {
        const char* wave;
        std::string contents;  // empty: the file is missing
        const char* says;
    } cases[] = {
        {"EShot.wav", "", "cannot read wave file"},
        {"SmallExplosion.wav", "RIFF nonsense, not a wave file at all", "damaged wave file"},
        {"shot.wav", header, "damaged wave file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wave);
        test::TestFolder folder(true);
        std::filesystem::remove(folder.File(c.wave));
        if (!c.contents.empty()) test::WriteFile(folder.File(c.wave), c.contents);
        headless::HeadlessPlatform hp(folder.Path());
        frmKelvo game(hp.Get());
        try {
            game.Answered(Answer::Yes);
            ADD_FAILURE() << "sound started";
        } catch (const GameFailure& e) {
            EXPECT_NE(std::string(e.what()).find(c.says + std::string(" ") + folder.File(c.wave)), std::string::npos)
                << e.what();
        }
        EXPECT_FALSE(hp.display.IsOpen());
    }
    test::TestFolder folder(true);
    headless::HeadlessPlatform hp(folder.Path());
    frmKelvo game(hp.Get());
    game.Answered(Answer::No);
    std::filesystem::remove(folder.File("shot.wav"));
    EXPECT_NO_THROW(game.sound.PlaySound(folder.File("shot.wav"), false));
    EXPECT_EQ(hp.audio.played.size(), 1u);
}

}  // namespace
}  // namespace kelvo
