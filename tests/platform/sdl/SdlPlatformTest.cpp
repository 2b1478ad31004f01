// The real back end on SDL's dummy video and audio drivers: the window opens
// in both modes, flips, pumps events, reads keys and mouse, closes twice, and
// refuses to flip once closed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "base/Color.h"
#include "base/Failure.h"
#include "platform/sdl/SdlPlatform.h"
#include "system/ExecutableFolder.h"
#include "tests/support/ScopedEnv.h"

namespace kelvo::sdl {
namespace {

class SdlPlatformTest : public ::testing::TestWithParam<SdlOptions> {
protected:
    // Runs once before the first test of the suite, so SDL sees the drivers when the first
    // platform is made. The last argument 0 keeps a driver that is already set in the environment.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
};

TEST_P(SdlPlatformTest, OpensFlipsReadsAndCloses) {
    SdlPlatform sdl(GetParam());
    Platform& p = sdl.Get();
    // No game files were passed in, so the program folder falls back to the folder of the
    // executable.
    EXPECT_EQ(p.programFolder, ExecutableFolder());

    // A depth of 32 bits is refused, and the refusal must leave the display able to open at 16 on
    // the next line.
    EXPECT_FALSE(p.display.Open(640, 480, 32));
    ASSERT_TRUE(p.display.Open(640, 480, 16));
    ASSERT_TRUE(p.display.IsOpen());
    Surface& back = p.display.BackBuffer();
    ASSERT_EQ(back.Width(), 640);
    ASSERT_EQ(back.Height(), 480);
    back.BltColorFill(Rect{0, 0, 640, 480}, PackRgb565(Rgb(255, 0, 0)));
    for (int k = 0; k < 3; ++k) {
        p.display.Flip();
        EXPECT_TRUE(p.display.PumpEvents());
    }

    KeySnapshot keys;
    // Reading before Acquire is a failure, not an empty snapshot. The mouse below keeps the same
    // rule.
    EXPECT_THROW(p.keyboard.ReadState(keys), GameFailure);
    ASSERT_TRUE(p.keyboard.Acquire());
    // Filled with a value no key state uses, so the zeros checked below prove that ReadState wrote
    // the whole snapshot.
    keys.fill(7);
    p.keyboard.ReadState(keys);
    for (const uint8_t k : keys) EXPECT_EQ(k, 0);

    EXPECT_THROW(p.mouse.ReadState(), GameFailure);
    ASSERT_TRUE(p.mouse.Acquire());
    const MouseState m = p.mouse.ReadState();
    EXPECT_EQ(m.dx, 0);
    EXPECT_EQ(m.dy, 0);
    EXPECT_EQ(m.buttons[0], 0);
    EXPECT_FALSE(p.mouse.AsyncButton(MouseButton::Left));
    EXPECT_FALSE(p.mouse.AsyncButton(MouseButton::Right));
    p.mouse.Unacquire();
    p.keyboard.Unacquire();

    p.display.Close();
    // The second Close finds nothing open and must do no harm.
    p.display.Close();
    EXPECT_FALSE(p.display.IsOpen());
    EXPECT_THROW(p.display.Flip(), GameFailure);
    EXPECT_THROW(p.display.BackBuffer(), GameFailure);
    ASSERT_TRUE(p.display.Open(640, 480, 16)) << "the display opens again after a close";
    p.display.Flip();
}

// GoogleTest needs a distinct name for each set of options, made of letters, digits and
// underscores. The mode alone would give Window twice, so the scaling is part of the name.
INSTANTIATE_TEST_SUITE_P(Modes, SdlPlatformTest,
                         ::testing::Values(Options({.fullscreen = false}), Options({.fullscreen = true}),
                                           Options({.fullscreen = false, .scaling = Scaling::Integer}),
                                           Options({.fullscreen = true, .scaling = Scaling::Smooth})),
                         [](const ::testing::TestParamInfo<SdlOptions>& param) {
                             const Settings& s = param.param.settings;
                             return std::string(s.fullscreen ? "FullScreen" : "Window") +
                                    (s.scaling == Scaling::Sharp     ? "Sharp"
                                     : s.scaling == Scaling::Integer ? "Integer"
                                                                     : "Smooth");
                         });

// On a machine without sound (an audio driver that cannot start) the game's
// device does not open, unless the platform was made without sound; the
// files it is handed are the ones the platform hands on.
TEST(SdlPlatformSound, WithoutADeviceOnlyTheSilentPlatformPlays) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // SDL picks its audio driver by this variable. The name matches no driver, so opening fails
    // even on a machine that has sound.
    const test::ScopedEnv noDriver("SDL_AUDIODRIVER", "no-such-driver");
    {
        // Each platform has a block of its own, so the first is destroyed before the second is
        // made.
        SdlPlatform sdl(Options({.fullscreen = false}));
        EXPECT_FALSE(sdl.Get().audio.Open());
        EXPECT_FALSE(sdl.Get().audio.OpenError().empty());
    }
    {
        // The second argument of Options asks for a platform without sound. The score path is just
        // compared below, so no such file has to exist.
        SdlPlatform sdl(Options({.fullscreen = false}, false),
                        GameFiles{KELVO_SOURCE_DIR "/assets", "/scores/table.dat", true});
        Platform& p = sdl.Get();
        EXPECT_EQ(p.programFolder, KELVO_SOURCE_DIR "/assets");
        EXPECT_EQ(p.highScoresFile, "/scores/table.dat");
        // Opens under the same unusable driver that failed above, since the silent device needs
        // none.
        ASSERT_TRUE(p.audio.Open());
        p.audio.Play(p.programFolder + "/shot.wav", false);
        // Silent does not mean unchecked: a missing file still fails.
        EXPECT_THROW(p.audio.Play(p.programFolder + "/missing.wav", false), GameFailure);
        p.audio.Close();
    }
}

TEST(SdlClock, CountsSecondsSinceMidnightAndTicks) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SdlPlatform sdl(Options({.fullscreen = false}));
    Clock& clock = sdl.Get().clock;
    const float t1 = clock.Timer();
    const int32_t k1 = clock.TickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    const float t2 = clock.Timer();
    EXPECT_GE(t1, 0.0f);
    // A float near 86400 moves in steps of about 0.008 s, so a time just before midnight can round
    // up to 86400 itself. The extra second leaves room for that.
    EXPECT_LT(t1, 86401.0f);
    // Equal is allowed: late in the day 3 ms is less than one step of the float, so both readings
    // can be the same number.
    EXPECT_GE(t2, t1);
    // The thread sleeps at least 3 ms, and dropping the fractions of two times 3 ms apart still
    // leaves a difference of 3.
    EXPECT_GE(clock.TickCount(), k1 + 3);
}

}  // namespace
}  // namespace kelvo::sdl
