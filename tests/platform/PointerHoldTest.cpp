// Who has the pointer, on the headless platform. Full screen holds it on
// every screen while the window is in front. A window never holds it: the
// game's pointer follows the system pointer while it is over the window,
// read as relative motion, stops at the picture's edge where it leaves, and
// every click over the window is the game's, the first one after a game too.
#include <gtest/gtest.h>

#include "game/frmKelvo.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/GameHarness.h"
#include "tests/support/Printers.h"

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
    Position Pointer() const { return {h.game.oInput->GetMouseX(), h.game.oInput->GetMouseY()}; }
    // A window of w x h on the start screen.
    void Window(int32_t w, int32_t hgt) {
        h.hp.mouse.windowW = w;
        h.hp.mouse.windowH = hgt;
        h.hp.display.SetWindowed(true);
        h.hp.clock.Set(1000);
        h.SetUp();
        Pass();
    }

    test::GameHarness h;
    static constexpr const char* kScreensAfterPlay[] = {"play", "pause", "name entry", "game over"};
};

TEST_F(PointerHoldTest, FullScreenHoldsItOnEveryScreenAndAWindowOnNone) {
    h.SetUp();
    Pass();
    EXPECT_TRUE(Held());
    h.hp.mouse.Move(5, 3);
    Pass();
    EXPECT_EQ(Pointer(), (Position{10, 6})) << "two pixels a count";
    Click(MouseButton::Right);
    ASSERT_TRUE(h.game.blnGameStarted);
    for (const char* screen : kScreensAfterPlay) {
        SCOPED_TRACE(screen);
        Show(screen);
        EXPECT_TRUE(Held());
        Event(WindowEvent::Windowed);  // Alt+Enter
        EXPECT_FALSE(Held());
        Event(WindowEvent::FullScreen);
        EXPECT_TRUE(Held());
    }
    Show("play");
    h.game.blnGameStarted = false;
    Pass();
    Event(WindowEvent::Windowed);
    EXPECT_FALSE(Held()) << "a window held the pointer on the start screen";
}

TEST_F(PointerHoldTest, InAWindowTheGamesPointerFollowsTheSystemPointer) {
    Window(1280, 960);  // the picture twice as large
    EXPECT_FALSE(Held());
    EXPECT_TRUE(h.hp.mouse.InUse()) << "the start screen draws its own pointer";
    h.hp.mouse.PointTo(300, 200);
    Pass();
    EXPECT_EQ(Pointer(), (Position{150, 100}));
    // Whole counts move it two pixels: it stays on the pixel at or before.
    h.hp.mouse.PointTo(303, 205);
    Pass();
    EXPECT_EQ(Pointer(), (Position{150, 102}));
    // The high-score screen follows it too; its back button lights under it.
    h.game.blnHighScoreScreen = true;
    h.hp.mouse.PointTo(2 * 320, 2 * 440);
    Pass();
    EXPECT_EQ(Pointer(), (Position{320, 440}));

    // A window wider than the picture's shape: bars left and right, the
    // picture at 1:1 from x 180.
    test::GameHarness wide;
    wide.hp.mouse.windowW = 1000;
    wide.hp.display.SetWindowed(true);
    wide.SetUp();
    wide.hp.mouse.PointTo(180 + 64, 30);
    wide.Pass();
    EXPECT_EQ(wide.game.oInput->GetMouseX(), 64);
    EXPECT_EQ(wide.game.oInput->GetMouseY(), 30);
    wide.hp.mouse.PointTo(20, 30);  // on the bar
    wide.Pass();
    EXPECT_EQ(wide.game.oInput->GetMouseX(), 0);
}

TEST_F(PointerHoldTest, InAWindowItStopsAtTheEdgeWhereTheSystemPointerLeaves) {
    Window(640, 480);
    h.hp.mouse.PointTo(600, 240);
    Pass();
    ASSERT_EQ(Pointer(), (Position{600, 240}));
    // Out across the right edge, then on outside the window: the game's
    // pointer waits at the edge.
    h.hp.mouse.PointTo(900, 300);
    Pass();
    const Position edge = Pointer();
    EXPECT_EQ(edge, (Position{638, 300})) << "not on the last pixel the game's pointer reaches";
    for (const Position outside : {Position{1200, 50}, Position{-300, 900}, Position{700, 700}}) {
        h.hp.mouse.PointTo(outside.x, outside.y);
        Pass();
        EXPECT_EQ(Pointer(), edge) << "moved while the system pointer was away";
    }
    // Clicks away from the window are the desktop's.
    const size_t sounds = h.hp.audio.played.size();
    Click(MouseButton::Left);
    Click(MouseButton::Right);
    EXPECT_FALSE(h.game.blnGameStarted);
    EXPECT_EQ(h.hp.audio.played.size(), sounds);
    // Back in over the top edge: the game's pointer is there at once.
    h.hp.mouse.PointTo(100, 0);
    Pass();
    EXPECT_EQ(Pointer(), (Position{100, 0}));
}

TEST_F(PointerHoldTest, InAWindowNoClickIsSpentOnTakingThePointer) {
    Window(640, 480);
    h.hp.mouse.PointTo(100, 100);
    Click(MouseButton::Left);
    EXPECT_EQ(h.game.g.lngBigExplosionCount, 1) << "the first click made no explosion";
    Click(MouseButton::Right);
    ASSERT_TRUE(h.game.blnGameStarted) << "the first right click did not start play";
    for (const char* screen : kScreensAfterPlay) {
        SCOPED_TRACE(screen);
        Show(screen);
        EXPECT_FALSE(Held());
        EXPECT_FALSE(h.hp.mouse.InUse()) << "the system pointer is hidden where the game draws none";
    }
    // Back on the start screen after a game: the first right click plays.
    h.game.g.sngGameOverTime = 0;
    h.hp.keyboard.Press(dik::RETURN);
    Pass();
    h.hp.keyboard.Release(dik::RETURN);
    ASSERT_FALSE(h.game.blnGameStarted);
    Pass();
    EXPECT_TRUE(h.hp.mouse.InUse());
    h.hp.mouse.PointTo(200, 150);
    Pass();
    EXPECT_EQ(Pointer(), (Position{200, 150}));
    Click(MouseButton::Right);
    EXPECT_TRUE(h.game.blnGameStarted) << "a click was spent on taking the pointer back";
}

TEST_F(PointerHoldTest, TheWindowFromFullScreenStartsWhereTheGamesPointerIs) {
    h.SetUp();
    Pass();
    h.hp.mouse.Move(60, 40);
    Pass();
    ASSERT_EQ(Pointer(), (Position{120, 80}));
    Event(WindowEvent::Windowed);
    EXPECT_EQ(h.hp.mouse.Pointer(), (Position{120, 80})) << "the system pointer came out elsewhere";
    Pass();
    EXPECT_EQ(Pointer(), (Position{120, 80})) << "the game's pointer jumped";
    h.hp.mouse.Move(10, 0);  // ten pixels in the window
    Pass();
    EXPECT_EQ(Pointer(), (Position{130, 80}));
    Event(WindowEvent::FullScreen);
    h.hp.mouse.Move(5, 0);  // five counts held again
    Pass();
    EXPECT_EQ(Pointer(), (Position{140, 80}));
}

}  // namespace
}  // namespace kelvo
