// The engine's display and frame operations and its surface registry.
#include <gtest/gtest.h>

#include "engine/Ge2DEngine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/Bitmap.h"
#include "tests/support/TestFolder.h"

namespace kelvo {
namespace {

// The members are built in this order and taken down in reverse: the platform needs the folder's
// path and the engine needs the platform. The engine starts unopened, so a test that draws calls
// Init itself.
struct EngineFixture : ::testing::Test {
    test::TestFolder folder{false};
    headless::HeadlessPlatform hp{folder.Path()};
    Ge2DEngine engine{hp.Get()};

    std::string Bitmap(const std::string& name, uint32_t colour) {
        const std::string path = folder.File(name);
        test::WriteBitmap(path, 8, 8, [colour](int, int) { return colour; });
        return path;
    }
    // Tells by drawing what a name stands for. The buffer is cleared to 0 first, so 0 means that
    // nothing was drawn, as long as the bitmap is not black. Init must have run, since oBackBuffer
    // is read.
    uint16_t DrawnPixel(const std::string& surface) {
        engine.Clear(0);
        GeSprite s;
        Ge2DEngine::CreateSpriteInto(s, surface, 0, 0, 8, 8);
        engine.DrawSprite(s);
        return engine.oBackBuffer->Pixel(0, 0);
    }
};

TEST_F(EngineFixture, InitClearsAndClearUsesTheResolution) {
    hp.display.failOpen = true;
    EXPECT_FALSE(engine.Init(640, 480, 16, true));
    hp.display.failOpen = false;
    EXPECT_FALSE(engine.Init(640, 480, 24, true));  // a mode the display cannot show
    ASSERT_TRUE(engine.Init(640, 480, 16, true));
    // The reference holds only until Done, after which oBackBuffer is null.
    Surface& back = *engine.oBackBuffer;
    EXPECT_EQ(back.Width(), 640);
    EXPECT_EQ(back.Pixel(639, 479), 0);
    engine.Clear(0xFFFF);
    EXPECT_EQ(back.Pixel(0, 0), 0xFFFF);
    EXPECT_EQ(back.Pixel(639, 479), 0xFFFF);
    engine.Flip();
    EXPECT_EQ(hp.display.frames, 1);
    EXPECT_EQ(hp.display.LastFrame(), nullptr) << "a picture kept that no test asked for";
    hp.display.keepLastFrame = true;
    engine.Flip();
    ASSERT_NE(hp.display.LastFrame(), nullptr);
    EXPECT_EQ(hp.display.LastFrame()->Pixel(320, 240), 0xFFFF);
    engine.Clear(0);  // the picture shown is a copy, not the back buffer
    EXPECT_EQ(hp.display.LastFrame()->Pixel(320, 240), 0xFFFF);
    hp.display.failFlip = true;
    EXPECT_THROW(engine.Flip(), GameFailure);
    engine.Done();
    EXPECT_EQ(engine.oBackBuffer, nullptr);
    EXPECT_FALSE(hp.display.IsOpen());
}

TEST_F(EngineFixture, PlotTextOfNothingLeavesTheForeColourSet) {
    ASSERT_TRUE(engine.Init(640, 480, 16, true));
    engine.PlotText("", 10, 10, 0x00FF00);
    EXPECT_EQ(engine.oBackBuffer->ForeColor(), 0x00FF00u);
    EXPECT_EQ(engine.oBackBuffer->Pixel(10, 10), 0);
}

TEST_F(EngineFixture, RegistryIgnoresCaseAndRefusesASecondName) {
    ASSERT_TRUE(engine.Init(640, 480, 16, true));
    ASSERT_TRUE(engine.LoadSurface("MyShip", Bitmap("a.bmp", 0xFFFFFF), 8, 8, 0));
    // The second bitmap differs in colour from the white one, so the pixel drawn next tells which
    // of the two the name stands for.
    EXPECT_FALSE(engine.LoadSurface("MYSHIP", Bitmap("b.bmp", 0x0000FF), 8, 8, 0));
    EXPECT_EQ(DrawnPixel("myship"), 0xFFFF);  // the first surface stays in use
    EXPECT_FALSE(engine.LoadSurface("Other", folder.File("missing.bmp"), 8, 8, 0));
    EXPECT_NE(engine.LastLoadError().find("missing.bmp"), std::string::npos);

    EXPECT_TRUE(engine.KillSurface("NeverRegistered"));
    // The count is still one: neither the refused name, the missing file nor the kill of an
    // unknown name changed the registry.
    EXPECT_EQ(engine.SurfaceCount(), 1);
    EXPECT_TRUE(engine.KillSurface("myShip"));
    EXPECT_EQ(engine.SurfaceCount(), 0);
    EXPECT_EQ(DrawnPixel("MyShip"), 0);  // sprites of a killed surface draw nothing
}

TEST_F(EngineFixture, FrameRateWindow) {
    hp.clock.ticks = 5000;
    engine.InitFPS();
    // A steady 50 frames a second: 20 ms a frame.
    for (int frame = 1; frame < 50; ++frame) {
        hp.clock.ticks += 20;
        EXPECT_EQ(engine.FPS(), 0) << "frame " << frame;
    }
    hp.clock.ticks += 20;  // the frame at the end of the first second closes it
    // 50 calls of 20 ms run from tick 5000 to 6000, so the frames counted in that second become
    // the rate, which FPS then returns until another window closes.
    EXPECT_EQ(engine.FPS(), 50);
    for (int frame = 1; frame < 50; ++frame) {
        hp.clock.ticks += 20;
        EXPECT_EQ(engine.FPS(), 50);
    }
    // Moving the window start forward (as a pause does) lengthens it.
    engine.lTimer += 30000;
    hp.clock.ticks += 20;
    EXPECT_EQ(engine.FPS(), 50);
}

TEST_F(EngineFixture, FrameCountOverflowsInOneWindow) {
    engine.InitFPS();
    // The clock stands still, so no window closes and the count grows with each call. 32767 is the
    // most that 16 signed bits hold, and the call after it must throw, not wrap.
    for (int frame = 0; frame < 32767; ++frame) engine.FPS();
    EXPECT_THROW(engine.FPS(), GameFailure);
}

TEST_F(EngineFixture, FrameRateWindowNearTheEndOfTheTickRange) {
    hp.clock.ticks = INT32_MAX - 10;
    // The start plus 1000 ms lies past INT32_MAX, yet asking for the rate must not fail.
    engine.InitFPS();
    EXPECT_NO_THROW(engine.FPS());
    EXPECT_EQ(engine.FPS(), 0);
}

}  // namespace
}  // namespace kelvo
