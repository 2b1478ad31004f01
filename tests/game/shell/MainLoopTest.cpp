// The shell: the question, the screen chosen once per pass from the flags,
// the calls of each screen in their order, Escape, failures and pacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "game/frmKelvo.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TestFolder.h"

namespace kelvo {
namespace {

// Records every procedure the loop calls, and where the back buffer was
// cleared and flipped among them; the procedures themselves do nothing
// unless a hook is set.
class Recording : public frmKelvo {
public:
    Recording(Platform& p, headless::HeadlessPlatform& hp) : frmKelvo(p), hp_(hp) {}

    std::vector<std::string> calls;
    std::map<std::string, std::function<void()>> hooks;

    // Clears and flips are not procedures the class can override, so they are noticed late: each
    // call first looks at the back buffer and the frame counter, and logs what has changed before
    // adding its own name. Before the engine and its back buffer exist, only the name is recorded.
    void Note(const char* name) {
        if (oEngine && oEngine->oBackBuffer) {
            // Pass fills the buffer with 0x1234, so a black pixel at the corner means it has been
            // cleared since. The recorded procedures draw nothing that could disturb this pixel.
            // The flag keeps the entry to one per pass.
            if (!cleared_ && oEngine->oBackBuffer->Pixel(0, 0) == 0) {
                calls.push_back("Clear");
                cleared_ = true;
            }
            if (hp_.display.frames != frames_) {
                calls.push_back("Flip");
                frames_ = hp_.display.frames;
            }
        }
        calls.push_back(name);
        // The hook runs after its name is in the list, so a hook that counts calls includes the
        // current one, and a hook that throws still leaves its name behind.
        if (auto it = hooks.find(name); it != hooks.end()) it->second();
    }
    // One pass, recorded from a back buffer that is not black.
    std::vector<std::string> Pass() {
        calls.clear();
        // Without this fill the buffer could still be black from the pass before, and "Clear"
        // would be logged at the first call whether or not the loop had cleared.
        oEngine->oBackBuffer->BltColorFill(Rect{0, 0, 640, 480}, 0x1234);
        cleared_ = false;
        frames_ = hp_.display.frames;
        RunPass();
        // A flip that follows the last procedure has no later call to reveal it. This extra note
        // brings it out, as after DrawPointer on the start screen, and the next line takes the
        // marker "end" off again.
        Note("end");
        calls.pop_back();
        return calls;
    }

// The stringized name is both the entry in the list and the key for a hook, so the two cannot
// drift apart.
#define KELVO_RECORD(name) \
    void name() override { Note(#name); }
    KELVO_RECORD(LoadSurfaces)
    KELVO_RECORD(InitGameVals)
    KELVO_RECORD(CheckNewLevel)
    KELVO_RECORD(CheckKeysDuringGame)
    KELVO_RECORD(DrawMyShipGridLines)
    KELVO_RECORD(DrawMyShip)
    KELVO_RECORD(CheckFire)
    KELVO_RECORD(CheckReload)
    KELVO_RECORD(DrawPlayerBullets)
    KELVO_RECORD(DrawPowerUp)
    KELVO_RECORD(DoSpecial)
    KELVO_RECORD(DrawEnemies)
    KELVO_RECORD(DrawEnemyBullets)
    KELVO_RECORD(DrawExplosions)
    KELVO_RECORD(MoveAndDrawStars)
    KELVO_RECORD(DrawBottomStuff)
    KELVO_RECORD(DrawText)
    KELVO_RECORD(DrawStartScreen)
    KELVO_RECORD(CheckKeysStartScreen)
    KELVO_RECORD(DrawPointer)
    KELVO_RECORD(DrawHighScore)
    KELVO_RECORD(CheckKeysHighScoreScreen)
    KELVO_RECORD(DrawMenu)
    KELVO_RECORD(CheckKeysPaused)
    KELVO_RECORD(ResetStartTimes)
    KELVO_RECORD(CheckKeysInputHighScore)
    KELVO_RECORD(DrawInputHighScore)
    KELVO_RECORD(CheckKeysGameOver)
    KELVO_RECORD(DrawGameOver)
    KELVO_RECORD(CheckDelay)
#undef KELVO_RECORD
    void CheckKeys() override {
        // The one procedure that also runs its real body, because the choice among the
        // CheckKeys... procedures is made in there and the tests look at it. Those it calls are
        // overridden above, so they are recorded right after it.
        Note("CheckKeys");
        frmKelvo::CheckKeys();
    }

private:
    headless::HeadlessPlatform& hp_;
    // Starts as true, so that outside Pass, as in a whole Run, no "Clear" is logged; tests that
    // index into the calls of Run rely on this.
    bool cleared_ = true;
    int64_t frames_ = 0;
};

enum class Screen { Start, HighScores, Pause, NameEntry, GameOver, Play };

// Sets all five flags, so nothing is left over from the screen before. Pause, name entry and game
// over count as a started game; play is a started game with the other four flags off.
void Show(frmKelvo& game, Screen s) {
    game.blnGameStarted = s != Screen::Start && s != Screen::HighScores;
    game.blnHighScoreScreen = s == Screen::HighScores;
    game.blnPaused = s == Screen::Pause;
    game.blnInputHighScore = s == Screen::NameEntry;
    game.blnGameOver = s == Screen::GameOver;
}

struct MainLoop : ::testing::Test {
    // The loop's order, not the files: the waves are not read.
    MainLoop() { hp.audio.requireFiles = false; }
    // The order of these three members matters: the platform needs the folder's path and the game
    // needs the platform, and they are destroyed in reverse.
    test::TestFolder folder{false};
    headless::HeadlessPlatform hp{folder.Path()};
    Recording game{hp.Get(), hp};

    // Runs the program to its end; returns the exit status.
    int Run() {
        try {
            game.Run();
        } catch (const EndProgram& end) {
            message = end.Message();
            return end.Status();
        }
        ADD_FAILURE() << "Run returned";
        // The program is expected to leave Run only through EndProgram. The value differs from the
        // statuses 0 and 1, and the failure added above also fails a test that merely wants a
        // nonzero status.
        return -1;
    }
    std::string message;
};

using Calls = std::vector<std::string>;

TEST_F(MainLoop, EachScreenCallsItsProceduresInOrder) {
    struct Case {
        Screen screen;
        Calls calls;
    } cases[] = {
        {Screen::Start,
         {"Clear", "CheckKeys", "CheckKeysStartScreen", "DrawExplosions", "DrawStartScreen", "DrawPointer", "Flip"}},
        {Screen::HighScores,
         {"Clear", "CheckKeys", "CheckKeysHighScoreScreen", "DrawExplosions", "DrawHighScore", "DrawPointer", "Flip"}},
        {Screen::Pause, {"Clear", "CheckKeys", "CheckKeysPaused", "DrawMenu", "ResetStartTimes", "Flip"}},
        {Screen::NameEntry, {"Clear", "CheckKeys", "CheckKeysInputHighScore", "DrawInputHighScore", "Flip"}},
        {Screen::GameOver, {"Clear", "CheckKeys", "CheckKeysGameOver", "DrawExplosions", "DrawGameOver", "Flip"}},
        {Screen::Play,
         {"CheckNewLevel", "CheckFire", "CheckKeys", "CheckKeysDuringGame", "CheckReload", "Clear", "MoveAndDrawStars",
          "DrawMyShipGridLines", "DoSpecial", "DrawEnemies", "DrawPlayerBullets", "DrawPowerUp", "DrawMyShip",
          "DrawEnemyBullets", "DrawExplosions", "DrawBottomStuff", "DrawText", "Flip", "CheckDelay"}},
    };
    // These cases go pass by pass without Run, so sound and set-up are started by hand.
    game.sound.InitSound();
    game.SetUp();
    EXPECT_EQ(game.calls, (Calls{"LoadSurfaces", "InitGameVals"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.screen));
        Show(game, c.screen);
        EXPECT_EQ(game.Pass(), c.calls);
    }
}

TEST_F(MainLoop, TheScreenIsChosenOncePerPass) {
    game.sound.InitSound();
    game.SetUp();
    Show(game, Screen::Play);
    // The level check ends the game: this pass already takes the game-over
    // keys but still draws the play screen.
    game.hooks["CheckNewLevel"] = [&] { game.blnGameOver = true; };
    Calls calls = game.Pass();
    // Entries 0 to 2 are CheckNewLevel, CheckFire and CheckKeys. CheckKeys reads the flags afresh
    // and so sees the game over, while CheckDelay at the end, which no other screen calls, shows
    // that the play branch was kept.
    EXPECT_EQ(calls[3], "CheckKeysGameOver");
    EXPECT_EQ(calls.back(), "CheckDelay");
    game.hooks.clear();
    EXPECT_EQ(game.Pass()[0], "Clear");  // the next pass is the game-over screen

    Show(game, Screen::Start);
    game.hooks["CheckKeysStartScreen"] = [&] { game.blnHighScoreScreen = true; };
    calls = game.Pass();
    // Entry 4 is the screen's own drawing, after Clear, CheckKeys, the screen's key procedure and
    // DrawExplosions.
    EXPECT_EQ(calls[4], "DrawStartScreen");
    game.hooks.clear();
    EXPECT_EQ(game.Pass()[4], "DrawHighScore");
}

TEST_F(MainLoop, EscapeEndsEveryScreenAfterItsPass) {
    for (Screen s :
         {Screen::Start, Screen::HighScores, Screen::Pause, Screen::NameEntry, Screen::GameOver, Screen::Play}) {
        SCOPED_TRACE(static_cast<int>(s));
        headless::HeadlessPlatform p(folder.Path());
        p.audio.requireFiles = false;
        Recording g(p.Get(), p);
        p.messageBox.answer = s == Screen::Play ? Answer::No : Answer::Yes;
        // Set-up calls InitGameVals before the first pass, so the flags are in place when the
        // screen is chosen.
        g.hooks["InitGameVals"] = [&] { Show(g, s); };
        p.keyboard.Press(dik::ESCAPE);  // held from before the start
        try {
            g.Run();
            ADD_FAILURE() << "Run returned";
        } catch (const EndProgram& end) {
            EXPECT_EQ(end.Status(), 0);
        }
        EXPECT_EQ(p.display.frames, 1);  // the pass was drawn and shown
        EXPECT_FALSE(p.display.IsOpen());
        EXPECT_FALSE(p.keyboard.acquired);
        EXPECT_FALSE(p.mouse.acquired);
    }
}

TEST_F(MainLoop, TheAnswerChoosesTheFirstScreen) {
    hp.messageBox.answer = Answer::Cancel;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(hp.messageBox.shown.at(0), std::string("Kelvo|") + frmKelvo::kQuestionText);
    // A display opened and closed again would also report that it is not open; the colour depth
    // tells whether it was opened at all.
    EXPECT_EQ(hp.display.openedBpp, 0) << "the display was taken after Cancel";
    EXPECT_FALSE(hp.audio.opened);

    headless::HeadlessPlatform p(folder.Path());
    p.audio.requireFiles = false;
    Recording g(p.Get(), p);
    p.messageBox.answer = Answer::No;
    p.keyboard.Press(dik::ESCAPE);
    EXPECT_THROW(g.Run(), EndProgram);
    EXPECT_TRUE(g.blnGameStarted);
    // Entries 0 and 1 are LoadSurfaces and InitGameVals from the set-up.
    EXPECT_EQ(g.calls.at(2), "CheckNewLevel");  // straight into play
}

TEST_F(MainLoop, AFailureShutsDownAndSaysWhatFailed) {
    const struct {
        const char* thrown;
        const char* said;
    } cases[] = {
        {"cannot open wave file /x/BigExplosion.wav", "cannot open wave file /x/BigExplosion.wav"},
        {"", "a failure without a description"},  // still a failure, not a normal end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.thrown);
        headless::HeadlessPlatform p(folder.Path());
        p.audio.requireFiles = false;
        Recording g(p.Get(), p);
        p.messageBox.answer = Answer::Yes;
        const std::string thrown = c.thrown;
        g.hooks["DrawStartScreen"] = [thrown] { throw GameFailure(thrown); };
        try {
            g.Run();
            ADD_FAILURE() << "Run returned";
        } catch (const EndProgram& end) {
            EXPECT_EQ(end.Status(), 1);
            EXPECT_EQ(end.Message(), c.said);
        }
        EXPECT_FALSE(p.display.IsOpen());
        EXPECT_FALSE(p.keyboard.acquired);
    }
}

TEST_F(MainLoop, ALostDisplayIsAFailure) {
    hp.display.failFlip = true;
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(message.find("flip"), std::string::npos);
}

TEST_F(MainLoop, ClosingTheWindowEndsAtOnce) {
    hp.display.closeRequested = true;
    EXPECT_EQ(Run(), 0);
    // The request is there before the start, yet the first pass is still finished and shown, as
    // with Escape.
    EXPECT_EQ(hp.display.frames, 1);
}

TEST_F(MainLoop, NoDisplayOrInputEndsTheProgram) {
    hp.display.failOpen = true;
    EXPECT_NE(Run(), 0);
    EXPECT_EQ(hp.display.frames, 0);
    headless::HeadlessPlatform p(folder.Path());
    p.audio.requireFiles = false;
    Recording g(p.Get(), p);
    p.mouse.failAcquire = true;
    EXPECT_THROW(g.Run(), EndProgram);
    // Input has to be acquired before the surfaces are loaded, so a mouse that fails leaves the
    // list empty.
    EXPECT_TRUE(g.calls.empty()) << "surfaces were loaded without input";
}

// Ties go to the even neighbour: 0.5 gives 0 and 2.5 gives 2, where rounding half up would give 1
// and 3. A delay of 0 must still reach the clock, or the last sleep would be the 11 of the case
// before. The plain form is used because Recording replaces CheckDelay.
TEST(CheckDelay, SleepsTheDelayRoundedHalfToEven) {
    headless::HeadlessPlatform hp;
    frmKelvo game(hp.Get());
    const std::pair<float, int32_t> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {11, 11}, {0, 0}, {10.6f, 11}};
    for (const auto& [delay, ms] : cases) {
        game.g.sngGameDelay = delay;
        game.CheckDelay();
        EXPECT_EQ(hp.clock.sleeps.back(), ms) << delay;
    }
}

}  // namespace
}  // namespace kelvo

namespace kelvo {
namespace {

// A host that drives the loop itself, frame by frame, sees what Run does:
// the same calls in the same order, the same shutdown on Escape and on a
// failure, and nothing more after it.
TEST(HostDrivenLoop, PassByPassIsTheLoopOfRun) {
    test::TestFolder folder(true);
    struct Ending {
        int status = -1;
        std::string message;
        std::vector<std::string> calls;
        int64_t frames = 0;
        bool displayOpen = false;
    };
    // Plays one ending on a fresh platform and game, either through Run or by the host's own
    // calls, so the two results share only the folder. The state is read after EndProgram was
    // caught, which is after the shutdown.
    const auto drive = [&](bool byPass, const std::function<void(Recording&, headless::HeadlessPlatform&)>& arrange) {
        headless::HeadlessPlatform p(folder.Path());
        Recording g(p.Get(), p);
        p.messageBox.answer = Answer::Yes;
        arrange(g, p);
        Ending e;
        try {
            if (byPass) {
                g.Answered(p.messageBox.AskYesNoCancel(frmKelvo::kQuestionTitle, frmKelvo::kQuestionText));
                g.BeginLoop();
                // The loop ends by the exception out of LoopPass; the limit of 100 turns a loop
                // that never ends into a failure instead of a hang.
                for (int k = 0; k < 100; ++k) g.LoopPass();
                ADD_FAILURE() << "the loop did not end";
            } else {
                g.Run();
            }
        } catch (const EndProgram& end) {
            e.status = end.Status();
            e.message = end.Message();
        }
        e.calls = g.calls;
        e.frames = p.display.frames;
        e.displayOpen = p.display.IsOpen();
        return e;
    };
    const std::vector<std::pair<const char*, std::function<void(Recording&, headless::HeadlessPlatform&)>>> cases = {
        {"Escape after three passes",
         [](Recording& g, headless::HeadlessPlatform& p) {
             g.hooks["DrawStartScreen"] = [&g, &p] {
                 if (std::count(g.calls.begin(), g.calls.end(), "DrawStartScreen") == 3) p.keyboard.Press(dik::ESCAPE);
             };
         }},
        {"a failure in the second pass",
         [](Recording& g, headless::HeadlessPlatform&) {
             g.hooks["DrawPointer"] = [&g] {
                 // The first pass has already been flipped when this throws, so the failure comes
                 // from a loop that is running.
                 if (std::count(g.calls.begin(), g.calls.end(), "DrawPointer") == 2) throw GameFailure("lost");
             };
         }},
        {"the window closed", [](Recording&, headless::HeadlessPlatform& p) { p.display.closeRequested = true; }},
    };
    for (const auto& [name, arrange] : cases) {
        SCOPED_TRACE(name);
        const Ending run = drive(false, arrange), host = drive(true, arrange);
        EXPECT_EQ(host.status, run.status);
        EXPECT_EQ(host.message, run.message);
        EXPECT_EQ(host.calls, run.calls);
        EXPECT_EQ(host.frames, run.frames);
        EXPECT_EQ(host.displayOpen, run.displayOpen);
        // Two runs that both ended before their first frame would agree on everything above and
        // prove nothing about the loop.
        EXPECT_GT(run.frames, 0);
    }
}

}  // namespace
}  // namespace kelvo
