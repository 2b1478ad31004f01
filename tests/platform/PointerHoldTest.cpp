// Who holds the pointer, screen by screen, on the headless platform: full
// screen keeps it on every screen; a window keeps it only on the start and
// high-score screens, gives it back on the others and takes it again with the
// first click in the window, a click the game does not see.
#include <gtest/gtest.h>

#include "game/frmKelvo.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/GameHarness.h"

namespace kelvo {
namespace {

using headless::WindowEvent;

class PointerHoldTest : public ::testing::Test {
protected:
    void Pass(double later = 0.05) {
        h.hp.clock.Advance(later);
        h.Pass();
        ASSERT_TRUE(h.hp.display.PumpEvents());
    }
    void Event(WindowEvent e) {
        h.hp.display.Script(e);
        ASSERT_TRUE(h.hp.display.PumpEvents());
    }
    void Click(MouseButton b) {
        h.hp.mouse.SetButton(b, true);
        Pass();
        h.hp.mouse.SetButton(b, false);
        Pass();
    }
    bool Held() const { return h.hp.mouse.Taken(); }
    // Shows one of the screens after play by its flags.
    void Show(const char* screen) {
        frmKelvo& k = h.game;
        k.blnPaused = std::string(screen) == "pause";
        k.blnInputHighScore = std::string(screen) == "name entry";
        k.blnGameOver = std::string(screen) == "game over";
        Pass();
    }
    int32_t PointerX() const { return h.game.oInput->GetMouseX(); }

    test::GameHarness h;
    static constexpr const char* kScreensAfterPlay[] = {"play", "pause", "name entry", "game over"};
};

TEST_F(PointerHoldTest, AWindowGivesThePointerBackWhereTheGameDoesNotReadIt) {
    h.hp.display.SetWindowed(true);  // --windowed
    h.hp.clock.Set(1000);
    h.SetUp();
    Pass();
    EXPECT_TRUE(Held()) << "the start screen reads the mouse";
    h.hp.mouse.Move(40, 30);
    Pass();
    EXPECT_EQ(PointerX(), 80);

    Click(MouseButton::Right);
    ASSERT_TRUE(h.game.blnGameStarted);
    for (const char* screen : kScreensAfterPlay) {
        SCOPED_TRACE(screen);
        Show(screen);
        EXPECT_FALSE(Held());
        // A click in the window on a screen that does not read the mouse
        // leaves the pointer with the desktop.
        Click(MouseButton::Left);
        EXPECT_FALSE(Held());
    }

    // Return on the game over: the start screen, the pointer still the desktop's.
    h.game.g.sngGameOverTime = 0;
    h.hp.keyboard.Press(dik::RETURN);
    Pass();
    h.hp.keyboard.Release(dik::RETURN);
    ASSERT_FALSE(h.game.blnGameStarted);
    Pass();
    EXPECT_FALSE(Held()) << "taken without a click";
    h.hp.mouse.Move(25, 0);
    Pass();
    EXPECT_EQ(PointerX(), 80) << "the desktop's motion moved the game's pointer";

    // The first click takes it and does nothing else: a right click does not
    // start play, a left one makes no explosion.
    const size_t sounds = h.hp.audio.played.size();
    Click(MouseButton::Right);
    EXPECT_TRUE(Held());
    EXPECT_FALSE(h.game.blnGameStarted);
    h.hp.mouse.Move(10, 0);
    Pass();
    EXPECT_EQ(PointerX(), 100);
    EXPECT_EQ(h.hp.audio.played.size(), sounds);
    Click(MouseButton::Left);
    EXPECT_EQ(h.game.g.lngBigExplosionCount, 1) << "the next click is the game's";

    // The high-score screen reads the mouse too.
    h.game.blnHighScoreScreen = true;
    Pass();
    EXPECT_TRUE(Held());
}

TEST_F(PointerHoldTest, TheFirstClickTakesItWhicheverButton) {
    h.hp.display.SetWindowed(true);
    h.game.blnGameStarted = true;  // No at the question: straight into play
    h.SetUp();
    EXPECT_FALSE(Held()) << "a game that opens in play took the pointer";
    Pass();
    EXPECT_FALSE(Held());
    h.game.blnGameStarted = false;
    Pass();
    EXPECT_FALSE(Held());
    // Held down over several passes, the taking click still counts for nothing.
    h.hp.mouse.SetButton(MouseButton::Left, true);
    for (int i = 0; i < 10; ++i) Pass(0.1);
    EXPECT_TRUE(Held());
    EXPECT_EQ(h.game.g.lngBigExplosionCount, 0);
    h.hp.mouse.SetButton(MouseButton::Left, false);
    Pass();
    Click(MouseButton::Left);
    EXPECT_EQ(h.game.g.lngBigExplosionCount, 1);
}

TEST_F(PointerHoldTest, FullScreenHoldsItOnEveryScreenAndAltEnterFollowsTheRule) {
    h.SetUp();
    Pass();
    EXPECT_TRUE(Held());
    Click(MouseButton::Right);
    for (const char* screen : kScreensAfterPlay) {
        SCOPED_TRACE(screen);
        Show(screen);
        EXPECT_TRUE(Held());
        Event(WindowEvent::Windowed);  // Alt+Enter
        EXPECT_FALSE(Held());
        Event(WindowEvent::FullScreen);
        EXPECT_TRUE(Held());
    }
    // On the start screen the pointer stays held into a window.
    Show("play");
    h.game.blnGameStarted = false;
    Pass();
    Event(WindowEvent::Windowed);
    EXPECT_TRUE(Held());
    h.hp.mouse.Move(5, 0);
    const int32_t x = PointerX();
    Pass();
    EXPECT_EQ(PointerX(), x + 10);
}

TEST_F(PointerHoldTest, InAWindowSwitchingAwayAndBackKeepsTheRule) {
    h.hp.display.SetWindowed(true);
    h.SetUp();
    Pass();
    ASSERT_TRUE(Held());
    Event(WindowEvent::FocusLost);
    EXPECT_FALSE(Held());
    Event(WindowEvent::FocusGained);
    EXPECT_TRUE(Held()) << "a pointer the player gave is taken again on return";

    Click(MouseButton::Right);
    Pass();
    ASSERT_FALSE(Held());
    Event(WindowEvent::FocusLost);
    Event(WindowEvent::FocusGained);
    EXPECT_FALSE(Held()) << "taken on return during play in a window";
}

}  // namespace
}  // namespace kelvo
