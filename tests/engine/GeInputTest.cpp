// The key snapshot and the pointer kept inside the screen.
#include <gtest/gtest.h>

#include "engine/GeInput.h"
#include "platform/headless/HeadlessPlatform.h"

namespace kelvo {
namespace {

// Feeds key, button and movement events into a headless platform and reads them back through the
// input object. Events become visible only when the input is polled: CheckAllKeys takes the key
// snapshot, UpdateMouse turns movement into a pointer position, and CheckMouseButtons reads the
// buttons. SetUp runs Init before each test body, and a failed Init ends the test there.
struct InputFixture : ::testing::Test {
    headless::HeadlessPlatform hp;
    GeInput input{hp.Get()};
    void SetUp() override { ASSERT_TRUE(input.Init()); }
};

TEST_F(InputFixture, InitFailsWithoutTheMouse) {
    // A separate platform is needed because SetUp has already initialised the fixture's input.
    headless::HeadlessPlatform other;
    other.mouse.failAcquire = true;
    GeInput failing(other.Get());
    EXPECT_FALSE(failing.Init());
}

TEST_F(InputFixture, KeyTableCoversCodesZeroTo211) {
    // Codes past the table are pressed too, and CheckAllKeys must cope with them. Code 0 is also
    // down, so its false result shows that the snapshot skips it.
    for (int code = 0; code < 256; ++code) hp.keyboard.Press(code);
    input.CheckAllKeys();
    EXPECT_FALSE(input.GetKeyState(0));  // never written
    EXPECT_TRUE(input.GetKeyState(1));
    EXPECT_TRUE(input.GetKeyState(211));
    EXPECT_THROW(input.GetKeyState(212), GameFailure);
    EXPECT_THROW(input.GetKeyState(-1), GameFailure);
}

// A controller's own bytes lie above the keys: read apart from them, and
// pressed only in the snapshot where they went down.
TEST_F(InputFixture, AControllersButtonsAreReadAboveTheKeysAndPressedOnce) {
    hp.keyboard.Press(pad::NORTH);
    input.CheckAllKeys();
    EXPECT_TRUE(input.GetPadState(pad::NORTH));
    EXPECT_TRUE(input.PadPressed(pad::NORTH));
    EXPECT_FALSE(input.PadPressed(pad::SOUTH));
    input.CheckAllKeys();
    EXPECT_TRUE(input.GetPadState(pad::NORTH));
    EXPECT_FALSE(input.PadPressed(pad::NORTH)) << "held is not pressed again";
    hp.keyboard.Release(pad::NORTH);
    input.CheckAllKeys();
    hp.keyboard.Press(pad::NORTH);
    input.CheckAllKeys();
    EXPECT_TRUE(input.PadPressed(pad::NORTH));
    for (const int32_t code : {dik::SPACE, 211, pad::kFirst - 1, pad::kLast + 1, 256}) {
        EXPECT_THROW(input.GetPadState(code), GameFailure) << code;
    }
}

TEST_F(InputFixture, EveryTestOfAFrameReadsTheSameSnapshot) {
    hp.keyboard.Press(57);
    input.CheckAllKeys();
    // The keys change after the snapshot, and the old answers must hold until the next
    // CheckAllKeys.
    hp.keyboard.Release(57);
    hp.keyboard.Press(28);
    EXPECT_TRUE(input.GetKeyState(57));
    EXPECT_FALSE(input.GetKeyState(28));
    input.CheckAllKeys();
    EXPECT_FALSE(input.GetKeyState(57));
    EXPECT_TRUE(input.GetKeyState(28));
}

TEST_F(InputFixture, PointerSpeedAndClamps) {
    EXPECT_EQ(input.GetMouseX(), 0);
    EXPECT_EQ(input.GetMouseY(), 0);
    // The steps share one pointer, so each starts where the last one ended. A clamp discards the
    // surplus: after stopping at 640, a move of -3 gives 640 - 6 = 634.
    struct Step {
        int dx, dy, x, y;
    } steps[] = {
        {5, 0, 10, 0},                               // two pixels per count
        {0, 7, 10, 14},         {-100, -100, 0, 0},  // far left and up stop at 0
        {1000, 1000, 640, 480},                      // far right and down stop one past the last pixel
        {-3, -2, 634, 476},
    };
    for (const auto& s : steps) {
        hp.mouse.Move(s.dx, s.dy);
        input.UpdateMouse();
        EXPECT_EQ(input.GetMouseX(), s.x);
        EXPECT_EQ(input.GetMouseY(), s.y);
    }
}

TEST_F(InputFixture, PointerOverflowFails) {
    hp.mouse.Move(20000, 0);  // 40000 does not fit 16 bits
    EXPECT_THROW(input.UpdateMouse(), GameFailure);
    hp.mouse.Move(INT32_MAX, 0);  // the 32-bit product overflows
    EXPECT_THROW(input.UpdateMouse(), GameFailure);
}

TEST_F(InputFixture, MouseButtonsAndTheMotionTheyConsume) {
    EXPECT_EQ(input.CheckMouseButtons(), 0);
    hp.mouse.SetButton(MouseButton::Left, true);
    // Left is bit 1 and right is bit 2, so both together give 3.
    EXPECT_EQ(input.CheckMouseButtons(), 1);
    hp.mouse.SetButton(MouseButton::Right, true);
    EXPECT_EQ(input.CheckMouseButtons(), 3);
    hp.mouse.Move(10, 10);
    // Code that needs the movement has to call UpdateMouse before it reads the buttons.
    input.CheckMouseButtons();  // this read takes the movement
    input.UpdateMouse();
    EXPECT_EQ(input.GetMouseX(), 0);
}

}  // namespace
}  // namespace kelvo
