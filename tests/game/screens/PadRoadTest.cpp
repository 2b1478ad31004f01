// A controller alone, from the start screen through a game to a saved name:
// north opens the high scores and east goes back, south starts play, the
// d-pad and south play, and at the name entry up and down pick letters
// (stepping again while held), right or south takes one, west takes one
// back, Start finishes; the letter being picked is drawn where it will
// stand. A button still held from the screen before does nothing.
#include <gtest/gtest.h>

#include "base/Color.h"
#include "game/frmKelvo.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TestFolder.h"

namespace kelvo {
namespace {

class PadRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.hp.clock.Set(1000);
        h.SetUp();
        h.hp.keyboard.controllers.Added(0);
    }
    void Pass(double later = 0.05) {
        h.hp.clock.Advance(later);
        h.Pass();
    }
    void Hold(PadButton b, bool down) { h.hp.keyboard.controllers.Button(0, b, down); }
    void Tap(PadButton b, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Hold(b, true);
            Pass();
            Hold(b, false);
            Pass();
        }
    }
    // Pixels of the colour in the name's line from the cursor on.
    int AtCursor(uint16_t colour) {
        const Surface& back = h.Back();
        const int32_t left = 290 + 19 * static_cast<int32_t>(h.game.g.strPlayerName.size());
        int n = 0;
        for (int32_t y = 255; y < 290; ++y)
            for (int32_t x = left; x < left + 19; ++x) n += back.Pixel(x, y) == colour;
        return n;
    }

    test::GameHarness h;
    frmKelvo& k = h.game;
};

TEST_F(PadRoadTest, FromTheStartScreenThroughAGameToASavedName) {
    Pass();
    ASSERT_FALSE(k.blnGameStarted);
    Tap(PadButton::North);
    EXPECT_TRUE(k.blnHighScoreScreen) << "north did not open the high scores";
    Tap(PadButton::North);
    EXPECT_FALSE(k.blnHighScoreScreen) << "north on the high scores did not go back";
    Tap(PadButton::North);
    Tap(PadButton::East);
    EXPECT_FALSE(k.blnHighScoreScreen) << "east did not go back";
    EXPECT_FALSE(k.blnGameStarted);
    Tap(PadButton::South);
    ASSERT_TRUE(k.blnGameStarted) << "south did not start play";

    // Play: the d-pad moves the ship, south fires.
    const int32_t x0 = k.oPlayer->lx;
    Hold(PadButton::DpadRight, true);
    Hold(PadButton::South, true);
    for (int i = 0; i < 20; ++i) Pass();
    Hold(PadButton::DpadRight, false);
    EXPECT_GT(k.oPlayer->lx, x0);
    EXPECT_GT(k.cPlayerBullets.Count(), 0) << "south did not fire";

    // The last hit, with fire held on into the name entry.
    k.g.lngScore = 12345;
    k.g.sngShield = 5;
    test::AimABulletAtTheShip(k);
    Pass();
    ASSERT_TRUE(k.blnInputHighScore);
    for (int i = 0; i < 10; ++i) Pass();
    EXPECT_EQ(k.g.strPlayerName, "") << "south held from play typed something";
    const uint16_t white = PackRgb565(Rgb(255, 255, 255));
    EXPECT_EQ(AtCursor(white), 0) << "a letter shown before the controller picked one";
    Hold(PadButton::South, false);
    Pass();

    Tap(PadButton::DpadUp);  // the first step shows A
    if (test::TextIsDrawn()) {
        EXPECT_GT(AtCursor(white), 20) << "the letter being picked is not drawn at the cursor";
    }
    Tap(PadButton::DpadUp, 10);   // K
    Tap(PadButton::DpadRight);    // taken
    Tap(PadButton::DpadDown, 6);  // E
    Tap(PadButton::South);        // taken, no blank with it
    Tap(PadButton::DpadUp, 7);    // L
    Tap(PadButton::DpadRight);    //
    Tap(PadButton::DpadUp, 12);   // X
    Tap(PadButton::South);        //
    ASSERT_EQ(k.g.strPlayerName, "KELX");
    Tap(PadButton::West);  // taken back
    EXPECT_EQ(k.g.strPlayerName, "KEL");
    // Held, down steps at once, again after a third of a second and then
    // every 0.12 s: from X, W V U T S R in a second.
    Hold(PadButton::DpadDown, true);
    for (int i = 0; i < 20; ++i) Pass();
    Hold(PadButton::DpadDown, false);
    Pass();
    Tap(PadButton::DpadUp, 4);  // V
    Tap(PadButton::South);
    Tap(PadButton::DpadDown, 7);  // O
    Tap(PadButton::DpadRight);
    EXPECT_EQ(k.g.strPlayerName, "KELVO");

    // Start finishes: the name and the score are in the table and its file.
    Hold(PadButton::Start, true);
    Pass();
    ASSERT_TRUE(k.blnGameOver);
    EXPECT_FALSE(k.blnInputHighScore);
    EXPECT_EQ(k.g.HighScores(7).Name, "KELVO");
    EXPECT_EQ(k.g.HighScores(7).Score, 12345);
    EXPECT_NE(test::ReadFile(h.hp.Get().highScoresFile).find("12345,\"KELVO\""), std::string::npos);

    // Start is Return on the game-over screen too; held on, it does not
    // begin the next game on the start screen.
    Hold(PadButton::Start, false);
    Pass(6);
    Hold(PadButton::Start, true);
    Pass();
    ASSERT_FALSE(k.blnGameOver);
    ASSERT_FALSE(k.blnGameStarted);
    for (int i = 0; i < 5; ++i) Pass();
    EXPECT_FALSE(k.blnGameStarted) << "Start held from the game over began a game";
    Hold(PadButton::Start, false);
    Pass();
    Tap(PadButton::Start);
    EXPECT_TRUE(k.blnGameStarted);
}

}  // namespace
}  // namespace kelvo
