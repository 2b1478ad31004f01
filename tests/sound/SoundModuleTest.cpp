#include <gtest/gtest.h>

#include "platform/headless/HeadlessPlatform.h"
#include "sound/SoundModule.h"
#include "tests/support/TestFolder.h"

namespace kelvo {
namespace {

TEST(SoundModuleTest, EveryCallStartsItsFile) {
    test::TestFolder folder(false);
    test::WriteFile(folder.File("shot.wav"), "RIFF");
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
    EXPECT_EQ(hp.messageBox.shown[0], "Kelvo|Unable to Continue, Error creating Directsound object.");
}

}  // namespace
}  // namespace kelvo
