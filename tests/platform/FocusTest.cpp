// Switching away from the game on the headless platform: another window in
// front, the window minimised, and back. The loop goes on, the mouse is given
// back while away and taken again on return, the picture comes back.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "game/frmKelvo.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TestFolder.h"

namespace kelvo {
namespace {

using headless::WindowEvent;

bool SamePicture(const Surface& a, const Surface& b) {
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

// The whole loop, with the message pump between passes: a script acts after
// chosen passes, as the window system and the player would.
class Scripted : public frmKelvo {
public:
    using frmKelvo::frmKelvo;
    std::map<int, std::function<void()>> after;
    int passes = 0;
    void RunPass() override {
        frmKelvo::RunPass();
        ++passes;
        if (auto it = after.find(passes); it != after.end()) it->second();
    }
};

TEST(Focus, TheLoopGoesOnWhileAwayAndTakesTheMouseAgain) {
    test::TestFolder folder;
    headless::HeadlessPlatform hp(folder.Path());
    hp.messageBox.answer = Answer::Yes;  // the start screen, which reads the mouse
    Scripted game(hp.Get());
    int64_t takenBefore = 0, framesAway = 0;
    bool takenAway = true;
    game.after[1] = [&] { hp.mouse.Move(10, 5); };
    game.after[2] = [&] {
        takenBefore = hp.mouse.acquisitions;
        hp.display.Script(WindowEvent::FocusLost);
    };
    game.after[3] = [&] {
        takenAway = hp.mouse.Taken();
        framesAway = hp.display.frames;
        // Movement and clicks while away belong to other programs.
        hp.mouse.Move(100, 100);
        hp.mouse.SetButton(MouseButton::Right, true);
        hp.mouse.SetButton(MouseButton::Right, false);
    };
    game.after[6] = [&] {
        EXPECT_FALSE(game.blnGameStarted) << "a click in another window started the game";
        EXPECT_EQ(game.oInput->GetMouseX(), 20);
        EXPECT_EQ(game.oInput->GetMouseY(), 10);
        hp.display.Script(WindowEvent::FocusGained);
    };
    game.after[7] = [&] {
        EXPECT_TRUE(hp.mouse.Taken());
        EXPECT_EQ(hp.mouse.acquisitions, takenBefore + 1) << "the mouse was not taken again";
        hp.mouse.Move(3, 0);
    };
    game.after[8] = [&] {
        EXPECT_EQ(game.oInput->GetMouseX(), 26);
        hp.mouse.SetButton(MouseButton::Right, true);
    };
    game.after[10] = [&] { hp.keyboard.Press(1); };  // Escape
    try {
        game.Run();
        ADD_FAILURE() << "Run returned";
    } catch (const EndProgram& end) {
        EXPECT_EQ(end.Status(), 0) << end.Message();
    }
    EXPECT_FALSE(takenAway) << "the mouse was kept while away";
    EXPECT_EQ(game.passes, 11);
    EXPECT_EQ(hp.display.frames, 11);
    EXPECT_GT(hp.display.frames, framesAway) << "the loop stopped while away";
    EXPECT_TRUE(game.blnGameStarted) << "the right click after the return was not seen";
}

// A minimised window during play: the game keeps running, nothing is shown,
// and the first flip after the return shows the picture again.
TEST(Focus, AMinimisedGameShowsItsPictureAgainOnReturn) {
    test::GameHarness h;
    h.game.blnGameStarted = true;
    h.SetUp();
    headless::HeadlessDisplay& display = h.hp.display;
    display.keepLastFrame = true;
    h.Pass();
    ASSERT_EQ(display.shown, 1);

    display.Script(WindowEvent::FocusLost);
    display.Script(WindowEvent::Minimised);
    EXPECT_TRUE(display.PumpEvents());
    EXPECT_FALSE(display.focused);
    const float starsBefore = h.game.g.Stars(1).sngY;
    for (int k = 0; k < 5; ++k) {
        h.Pass();
        EXPECT_TRUE(display.PumpEvents());
    }
    EXPECT_EQ(display.frames, 6);
    EXPECT_EQ(display.shown, 1) << "a minimised window showed pictures";
    EXPECT_NE(h.game.g.Stars(1).sngY, starsBefore) << "the game stood still while minimised";
    h.hp.mouse.Move(50, 50);
    EXPECT_EQ(h.hp.mouse.ReadState().dx, 0);
    EXPECT_FALSE(h.hp.mouse.AsyncButton(MouseButton::Left));

    display.Script(WindowEvent::Restored);
    display.Script(WindowEvent::FocusGained);
    EXPECT_TRUE(display.PumpEvents());
    h.Pass();
    EXPECT_EQ(display.shown, 2);
    ASSERT_NE(display.LastFrame(), nullptr);
    EXPECT_TRUE(SamePicture(*display.LastFrame(), h.Back()));
    h.hp.mouse.Move(4, -2);
    const MouseState m = h.hp.mouse.ReadState();
    EXPECT_EQ(m.dx, 4);
    EXPECT_EQ(m.dy, -2);
}

// Focus comes and goes before the devices are acquired too: a mouse acquired
// while the window is away is taken only when it comes back.
TEST(Focus, AMouseAcquiredWhileAwayIsTakenOnReturn) {
    headless::HeadlessPlatform hp;
    hp.display.Script(WindowEvent::FocusLost);
    hp.display.PumpEvents();
    ASSERT_TRUE(hp.mouse.Acquire());
    EXPECT_FALSE(hp.mouse.Taken());
    hp.mouse.Move(9, 9);
    EXPECT_EQ(hp.mouse.ReadState().dx, 0);
    hp.display.Script(WindowEvent::FocusGained);
    hp.display.PumpEvents();
    EXPECT_TRUE(hp.mouse.Taken());
    hp.mouse.Unacquire();
    EXPECT_THROW(hp.mouse.ReadState(), GameFailure) << "an unacquired mouse still fails";
}

}  // namespace
}  // namespace kelvo
