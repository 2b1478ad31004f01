// The start screen and the pointer: the button's active area above its
// picture, the click gate, the click explosions kept at 20, the right click
// that starts play and the pointer's picture cycle.
#include <gtest/gtest.h>

#include <map>

#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/GameHarness.h"

namespace kelvo {
namespace {

class StartScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.MakeSurface("HighScoreButton", 200, 100);
        t.MakeSurface("BackButton", 200, 100);
        t.MakeSurface("Pointer", 243, 46);
    }
    // A left click at (x, y), `later` seconds after the previous pass.
    void Click(int x, int y, double later = 0.5, MouseButton b = MouseButton::Left) {
        t.Advance(later);
        t.PointAt(x, y);
        t.hp.mouse.SetButton(b, true);
        t.game.CheckKeysStartScreen();
        t.hp.mouse.SetButton(b, false);
    }
    test::ScreenGame t;
};

TEST_F(StartScreenTest, ButtonAreaLiesTwentyPixelsAboveThePicture) {
    const struct {
        int x, y;
        bool on;
    } cases[] = {
        {320, 410, true},  {320, 460, false}, {221, 401, true},  {419, 449, true}, {220, 410, false},
        {420, 410, false}, {320, 400, false}, {320, 450, false}, {300, 425, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pointer at " << c.x << ", " << c.y);
        t.game.blnHighScoreScreen = false;
        t.hp.audio.played.clear();
        t.game.g.lngBigExplosionCount = 0;
        t.PointAt(c.x, c.y);
        t.game.oEngine->Clear(0);
        t.game.DrawStartScreen();
        // The picture stays at 420; only its highlight follows the area.
        EXPECT_EQ(t.Back().Pixel(220, 420), test::CoordinatePixel(0, c.on ? 50 : 0));
        EXPECT_EQ(t.Lit({0, 400, 640, 420}), 0);
        Click(c.x, c.y);
        EXPECT_EQ(t.game.blnHighScoreScreen, c.on);
        // The button's sound and the click explosion's, at once.
        EXPECT_EQ(t.hp.audio.played.size(), c.on ? 2u : 1u);
        ASSERT_EQ(t.game.g.lngBigExplosionCount, 1);
        EXPECT_EQ(t.game.g.BigExplosions(1).intX, c.x - 16);
        EXPECT_EQ(t.game.g.BigExplosions(1).intY, c.y - 16);
        EXPECT_EQ(t.game.g.BigExplosions(1).intFrame, 1);
    }
    EXPECT_EQ(t.hp.audio.played.back(), t.folder.Path() + "/BigExplosion.wav");
}

TEST_F(StartScreenTest, LeftClickTakesThePassAndTheRightWaits) {
    t.Advance(0.5);
    t.PointAt(100, 100);
    t.hp.mouse.SetButton(MouseButton::Left, true);
    t.hp.mouse.SetButton(MouseButton::Right, true);
    t.game.CheckKeysStartScreen();
    EXPECT_FALSE(t.game.blnGameStarted);
    EXPECT_EQ(t.game.g.lngBigExplosionCount, 1);
    // Both still held in the next pass: the gate keeps the left one out.
    t.Advance(0.02);
    t.game.CheckKeysStartScreen();
    EXPECT_TRUE(t.game.blnGameStarted);
    EXPECT_EQ(t.game.g.lngBigExplosionCount, 1);
}

TEST_F(StartScreenTest, HeldLeftButtonClicksEveryFifthOfASecondAndNeverStartsPlay) {
    t.PointAt(100, 100);
    t.hp.mouse.SetButton(MouseButton::Left, true);
    for (int i = 0; i < 100; ++i) {  // one second
        t.Advance(0.01);
        t.game.CheckKeysStartScreen();
    }
    EXPECT_FALSE(t.game.blnGameStarted);
    EXPECT_GE(t.game.g.lngBigExplosionCount, 4);
    EXPECT_LE(t.game.g.lngBigExplosionCount, 5);
}

TEST_F(StartScreenTest, TwentyFirstClickExplosionDropsTheOldest) {
    for (int k = 1; k <= 21; ++k) Click(10 * k + 20, 100);
    ASSERT_EQ(t.game.g.lngBigExplosionCount, 20);
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(t.game.g.BigExplosions(i).intX, 10 * (i + 1) + 4) << i;
    EXPECT_EQ(t.game.g.BigExplosions(20).intFrame, 1);
    EXPECT_EQ(t.hp.audio.played.size(), 21u);
}

TEST_F(StartScreenTest, PointerRunsEightPicturesInEightyOnePasses) {
    t.game.g.sngPointerFrame = 1;
    std::map<int, int> shown;
    int32_t firstPicture = -1;
    for (int pass = 0; pass < 81; ++pass) {
        t.game.DrawPointer();
        const int32_t picture = t.game.oSprite->lOffsetX / 27;
        if (pass == 0) firstPicture = picture;
        ++shown[picture];
    }
    EXPECT_EQ(firstPicture, 0);
    EXPECT_EQ(shown, (std::map<int, int>{{0, 10}, {1, 11}, {2, 10}, {3, 10}, {4, 10}, {5, 10}, {6, 10}, {7, 10}}));
    EXPECT_EQ(t.game.g.sngPointerFrame, 1.0f);  // and again from the first
}

TEST_F(StartScreenTest, PointerPictureCentredFourPixelsIn) {
    t.game.g.sngPointerFrame = 3.05f;  // picture 2
    t.PointAt(300, 200);
    t.game.DrawPointer();
    EXPECT_EQ(t.Back().Pixel(296, 196), test::CoordinatePixel(54, 0));
    EXPECT_EQ(t.Back().Pixel(295, 196), 0);
    // At the corner the picture starts off the screen and is clipped.
    t.game.oEngine->Clear(0);
    t.PointAt(0, 0);
    t.game.DrawPointer();
    EXPECT_EQ(t.Back().Pixel(0, 0), test::CoordinatePixel(54 + 4, 4));
}

// Start screen, high-score screen and back, then play, through the loop.
TEST(StartScreenRoad, ButtonBackAndRightClick) {
    test::GameHarness h;
    h.SetUp();
    h.game.oInput->MOUSE_SPEED = 1;
    auto pass = [&](int dx, int dy, MouseButton b) {
        h.hp.clock.Advance(0.5);
        h.hp.mouse.Move(dx, dy);
        h.hp.mouse.SetButton(b, true);
        h.Pass();
        h.hp.mouse.SetButton(b, false);
    };
    pass(320, 410, MouseButton::Left);
    EXPECT_TRUE(h.game.blnHighScoreScreen);
    pass(0, 30, MouseButton::Left);  // (320, 440): the back button
    EXPECT_FALSE(h.game.blnHighScoreScreen);
    EXPECT_EQ(h.game.g.lngBigExplosionCount, 2);
    EXPECT_EQ(h.hp.audio.played.size(), 4u);
    pass(0, 0, MouseButton::Right);
    EXPECT_TRUE(h.game.blnGameStarted);
}

}  // namespace
}  // namespace kelvo
