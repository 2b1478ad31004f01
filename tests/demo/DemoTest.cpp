// Demos: a headless game recorded and played back to the same state, however
// it ends; damaged, cut, foreign and endless files refused with status 2, and
// files that cannot be written or read named as such; a recording the disk
// cannot hold saying so and never left looking whole; one that outgrows what
// a demo holds stopping there while the game goes on; a playback with nothing
// on disk; a missing bitmap named where the player finds it; a changed game
// caught out of step; the viewer's Escape ending a show; a game that records
// itself playing on when its recording fails.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "app/DemoRunner.h"
#include "app/RunCheck.h"
#include "game/GameStateHash.h"
#include "game/frmKelvo.h"
#include "platform/demo/DemoFormat.h"
#include "platform/demo/DemoPlayback.h"
#include "platform/demo/DemoRecorder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "system/ScratchFile.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

namespace kelvo::test {
namespace {

using headless::HeadlessPlatform;

// Runs a script at every pass's window events: the test's hands on the keys.
class ScriptedDisplay : public headless::HeadlessDisplay {
public:
    using HeadlessDisplay::HeadlessDisplay;
    std::function<void(int64_t)> script;
    std::function<void()> onClose;
    bool PumpEvents() override {
        ++pass;
        if (script) script(pass);
        return HeadlessDisplay::PumpEvents();
    }
    void Close() override {
        if (onClose) onClose();
        HeadlessDisplay::Close();
    }
    int64_t pass = 0;
};

enum class Ending { Escape, ExitGame, Failure, Close, Cancel };

// A headless machine whose clock moves a sixtieth of a second every pass.
struct Machine {
    TestFolder folder{true};
    HeadlessPlatform hp{folder.Path()};
    ScriptedDisplay display{hp.keyboard, hp.mouse, hp.text};
    Platform platform{display,       hp.keyboard,   hp.mouse,
                      hp.audio,      hp.clock,      hp.random,
                      hp.messageBox, folder.Path(), folder.File("hscores.dat")};

    Machine() { hp.clock.Set(36000.25f); }
    void Tick() { hp.clock.Advance(1.0 / 60.0); }
};

// Start screen, a click or two, play with fire and movement, the pause, and
// then the chosen ending.
void Script(Machine& m, Ending ending, int64_t p) {
    auto& kb = m.hp.keyboard;
    auto& mouse = m.hp.mouse;
    m.Tick();
    if (p == 5) mouse.Move(80, 100);
    if (p == 10) mouse.SetButton(MouseButton::Left, true);
    if (p == 12) mouse.SetButton(MouseButton::Left, false);
    if (p == 30) mouse.SetButton(MouseButton::Right, true);
    if (p == 32) mouse.SetButton(MouseButton::Right, false);
    if (p > 40 && p < 400) {
        kb.Press(dik::SPACE);
        ((p / 50) % 2 ? kb.Release(dik::LEFT), kb.Press(dik::RIGHT) : (kb.Release(dik::RIGHT), kb.Press(dik::LEFT)));
    }
    if (p == 400) kb.ReleaseAll();
    if (p == 410) kb.Press(dik::RETURN);  // pause
    if (p == 414) kb.Release(dik::RETURN);
    if (p == 440) {
        switch (ending) {
            case Ending::Escape: kb.Press(dik::ESCAPE); break;
            case Ending::ExitGame: kb.Press(dik::DOWN); break;  // to "Exit Game"
            case Ending::Failure: m.display.failFlip = true; break;
            case Ending::Close: m.display.closeRequested = true; break;
            case Ending::Cancel: break;
        }
    }
    if (p == 444) kb.Release(dik::DOWN);
    if (p == 460 && ending == Ending::ExitGame) kb.Press(dik::RETURN);
}

struct Recording {
    int status = -1;
    std::string out, err, state;
};

Recording Record(Machine& m, Ending ending, const std::string& file) {
    if (ending == Ending::Cancel) m.hp.messageBox.answer = Answer::Cancel;
    m.display.script = [&m, ending](int64_t p) { Script(m, ending, p); };
    Recording r;
    r.status = RecordDemo(m.platform, file, r.out, r.err);
    const auto at = r.out.find("state=");
    if (at != std::string::npos) r.state = r.out.substr(at + 6, 16);
    return r;
}

// A game ended with Escape, recorded in the machine's folder and loaded.
demo::Demo RecordedEscape(Machine& m) {
    const std::string file = m.folder.File("game.demo");
    const Recording rec = Record(m, Ending::Escape, file);
    EXPECT_EQ(rec.status, 0) << rec.err;
    return demo::Load(file);
}

std::string StateOf(const std::string& timedemoLine) {
    const auto at = timedemoLine.find("state=");
    return at == std::string::npos ? std::string() : timedemoLine.substr(at + 6, 16);
}

TEST(Demo, EveryEndingLeavesADemoThatPlaysBackToTheRecordedState) {
    const struct {
        Ending ending;
        int status;
        const char* name;
    } cases[] = {
        {Ending::Escape, 0, "Escape"},
        {Ending::ExitGame, 0, "Exit Game"},
        {Ending::Failure, 1, "a failing flip"},
        {Ending::Close, 0, "the close button"},
        {Ending::Cancel, 0, "Cancel at the question"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m;
        const std::string file = m.folder.File("game.demo");
        const Recording rec = Record(m, c.ending, file);
        ASSERT_EQ(rec.status, c.status) << rec.err;
        ASSERT_EQ(rec.state.size(), 16u) << rec.out;
        if (c.ending != Ending::Cancel) {
            EXPECT_GT(m.display.frames, 400);
        }

        std::string out, err;
        TimedemoResult r;
        EXPECT_EQ(Timedemo(file, m.folder.Path(), out, err, &r), 0) << err;
        EXPECT_EQ(StateOf(out), rec.state) << out;
        EXPECT_EQ(r.frames, m.display.frames);
        EXPECT_NE(rec.out.find("frames=" + std::to_string(m.display.frames) + " "), std::string::npos) << rec.out;
        // The same file gives the same state every time.
        std::string out2, err2;
        Timedemo(file, m.folder.Path(), out2, err2);
        EXPECT_EQ(StateOf(out2), rec.state);
    }
}

TEST(Demo, PlaybackNeitherNeedsNorTouchesThePlayersHighScores) {
    Machine m;
    const std::string file = m.folder.File("game.demo");
    const Recording rec = Record(m, Ending::Escape, file);
    ASSERT_EQ(rec.status, 0) << rec.err;
    // The table the recording began with travels in the demo.
    const std::string table = ReadFile(m.folder.File("hscores.dat"));
    WriteFile(m.folder.File("hscores.dat"), "not a table\n");
    std::string out, err;
    EXPECT_EQ(Timedemo(file, m.folder.Path(), out, err), 0) << err;
    EXPECT_EQ(StateOf(out), rec.state);
    EXPECT_EQ(ReadFile(m.folder.File("hscores.dat")), "not a table\n");
    (void)table;
}

// The recorded demo of a short game, for the damage tests.
const std::string& SampleDemo() {
    static const std::string bytes = [] {
        Machine m;
        const std::string file = m.folder.File("sample.demo");
        Record(m, Ending::Escape, file);
        return ReadFile(file);
    }();
    return bytes;
}

TEST(Demo, DamagedCutOrForeignFilesAreRefusedWithStatusTwoNamingTheFile) {
    const std::string& good = SampleDemo();
    ASSERT_GT(good.size(), 200u);
    std::string newer = good;
    newer[8] = 3;
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x20;
    std::string flippedLate = good;
    flippedLate[good.size() - 3] ^= 0x01;
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "empty"},
        {"foreign", "GIF89a\x01\x00\x01\x00 not a demo at all", "not a Kelvo demo"},
        {"magic only", good.substr(0, 8), "truncated inside its header"},
        {"cut in the header", good.substr(0, 14), "truncated inside its header"},
        {"newer version", newer, "version 3"},
        {"a flipped byte", flipped, "damaged"},
        {"a flipped byte near the end", flippedLate, "damaged"},
        {"garbage after the end", good + "xyz", "after its end"},
        {"cut in the middle", good.substr(0, good.size() / 2), "runs out"},
        {"cut before the end record", good.substr(0, good.size() - 2), "runs out"},
    };
    TestFolder folder(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.File("bad.demo");
        WriteFile(file, c.bytes);
        std::string out, err;
        EXPECT_EQ(Timedemo(file, folder.Path(), out, err), 2);
        EXPECT_NE(err.find(file), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    std::string out, err;
    EXPECT_EQ(Timedemo(folder.File("missing.demo"), folder.Path(), out, err), 2);
    EXPECT_NE(err.find("missing.demo"), std::string::npos);
}

TEST(Demo, WhatIsNoDemoFileIsRefusedAtOnceWithStatusTwo) {
    TestFolder folder(true);
    const std::string file = folder.File("endless.demo");
    ForEachHostileFile(file, demo::kMaxDemoBytes, [&](const char* says) {
        std::string out, err;
        EXPECT_EQ(Timedemo(file, folder.Path(), out, err), 2);
        EXPECT_NE(err.find(file), std::string::npos) << err;
        EXPECT_NE(err.find(says), std::string::npos) << err;
    });
    WriteFile(file, SampleDemo());
    std::filesystem::permissions(file, std::filesystem::perms::none);
    GiveToPlayer(folder.Path());
    const std::string said = AsPlayer([&] {
        std::string out, err;
        return std::to_string(Timedemo(file, folder.Path(), out, err)) + " " + err;
    });
    EXPECT_EQ(said.rfind("2 ", 0), 0u) << said;
    EXPECT_NE(said.find(file + ": cannot read the demo: " + std::strerror(EACCES)), std::string::npos) << said;
}

TEST(Demo, AMissingBitmapIsNamedInTheProgramsFolder) {
    Machine m;
    const std::string file = m.folder.File("game.demo");
    ASSERT_EQ(Record(m, Ending::Escape, file).status, 0);
    std::filesystem::remove(m.folder.File("Enemies.bmp"));
    std::string out, err;
    EXPECT_NE(Timedemo(file, m.folder.Path(), out, err), 0);
    EXPECT_NE(err.find(m.folder.File("Enemies.bmp") + ": " + std::strerror(ENOENT)), std::string::npos) << err;
}

// Nothing of a playback is on disk by name, so that one killed outright
// leaves nothing behind: the folder for temporary files stays empty through
// every pass of a game that enters a score, which is saved where the game
// reads it back, and the program's folder stays as it was.
TEST(Demo, APlaybackKeepsNothingOnDiskNotEvenTheScoreItEnters) {
    const std::string busy = KELVO_SOURCE_DIR "/tests/fixtures/busy.demo";
    const std::string state = ReadFile(KELVO_SOURCE_DIR "/tests/fixtures/busy.state").substr(0, 16);
    TestFolder program(true);
    const auto listing = [&] {
        std::string names;
        for (const auto& e : std::filesystem::directory_iterator(program.Path())) {
            names += e.path().filename().string() + " " + std::to_string(e.file_size()) + "\n";
        }
        return names;
    };
    const std::string before = listing(), table = ReadFile(program.File("hscores.dat"));
    TestFolder temporary(false);
    const ScopedEnv tmpdir("TMPDIR", temporary.Path().c_str());
    std::string left;
    std::string out, err;
    EXPECT_EQ(Timedemo(busy, program.Path(), out, err, nullptr,
                       [&](int64_t pass) {
                           for (const auto& e : std::filesystem::directory_iterator(temporary.Path())) {
                               if (left.empty()) left = "at pass " + std::to_string(pass) + ": " + e.path().string();
                           }
                       }),
              0)
        << err;
    EXPECT_EQ(StateOf(out), state) << out;
    EXPECT_EQ(left, "");
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(ReadFile(program.File("hscores.dat")), table);
}

TEST(Demo, ADemoThatCannotBeWrittenOrReadSaysWhichNamingTheFile) {
    TestFolder folder(false);
    const std::string nowhere = folder.File("no-such-folder/game.demo");
    using Kind = demo::DemoError::Kind;
    const struct {
        const char* name;
        std::function<void()> call;
        Kind kind;
        std::string file, says;
    } cases[] = {
        {"a folder that is not there", [&] { demo::Writer w(nowhere, demo::Header{}); }, Kind::Unwritable, nowhere,
         "cannot write"},
        // The header goes out at once; the full device refuses it.
        {"a full device", [] { demo::Writer w("/dev/full", demo::Header{}); }, Kind::Unwritable, "/dev/full",
         "cannot write"},
        {"a file that is not there", [&] { demo::Load(nowhere); }, Kind::Unreadable, nowhere, "cannot read"},
    };
    // A refused file is not left open either.
    auto openFiles = [] {
        namespace fs = std::filesystem;
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
    };
    const auto filesBefore = openFiles();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file == "/dev/full" && !std::filesystem::exists(c.file)) continue;
        try {
            c.call();
            ADD_FAILURE() << "no DemoError";
        } catch (const demo::DemoError& e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_EQ(e.ExitStatus(), 2);
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        EXPECT_EQ(openFiles(), filesBefore);
    }
    // --record into it says so and ends with status 2 before the game opens anything.
    Machine m;
    std::string out, err;
    EXPECT_EQ(RecordDemo(m.platform, nowhere, out, err), 2);
    EXPECT_NE(err.find(nowhere), std::string::npos) << err;
    EXPECT_EQ(m.display.frames, 0);
}

// A disk that is full past `bytes`, for this process and without
// privileges: writes beyond that size fail (EFBIG) until it is lifted.
class FullPast {
public:
    explicit FullPast(rlim_t bytes) : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullPast() { Lift(); }
    void Lift() {
        if (lifted_) return;
        lifted_ = true;
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_);
    }

private:
    rlimit before_{};
    void (*signal_)(int);
    bool lifted_ = false;
};

// A disk that fills during a recording and has room again once the game has
// shut down, one full from the start, and a full device: the recording says
// so in one line that names the file and ends with status 2. What it leaves
// is the game up to its last whole pass, cut short, which no end record
// after the gap ever makes look whole; a file with nothing in it is removed,
// a device never.
TEST(Demo, ARecordingTheDiskCannotHoldSaysSoAndNeverLooksWhole) {
    const size_t whole = SampleDemo().size();
    const struct {
        const char* name;
        rlim_t limit;
        bool leaves;
    } cases[] = {
        {"the disk fills during the game", whole / 2, true},
        {"the disk is full from the start", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m;
        const std::string file = m.folder.File("game.demo");
        Recording rec;
        {
            FullPast full(c.limit);
            m.display.onClose = [&full] { full.Lift(); };
            rec = Record(m, Ending::Escape, file);
        }
        EXPECT_EQ(rec.status, 2);
        EXPECT_EQ(rec.out, "");
        EXPECT_EQ(rec.err.rfind("kelvo: " + file + ": cannot write the demo: " + std::strerror(EFBIG), 0), 0u)
            << rec.err;
        EXPECT_EQ(std::count(rec.err.begin(), rec.err.end(), '\n'), 1) << rec.err;
        ASSERT_EQ(std::filesystem::exists(file), c.leaves);
        if (!c.leaves) continue;
        const std::string bytes = ReadFile(file);
        EXPECT_LE(bytes.size(), c.limit);
        const demo::Demo d = demo::Parse(bytes, file);
        EXPECT_FALSE(d.complete);
        EXPECT_GT(d.passes, 0);
        EXPECT_NE(rec.err.find("; the demo is cut short after pass " + std::to_string(d.passes) + "\n"),
                  std::string::npos)
            << rec.err;
        std::string out, err;
        EXPECT_EQ(Timedemo(file, m.folder.Path(), out, err), 2);
        EXPECT_NE(err.find("cut short"), std::string::npos) << err;
    }
    if (!std::filesystem::is_character_file("/dev/full")) return;
    Machine m;
    const Recording rec = Record(m, Ending::Escape, "/dev/full");
    EXPECT_EQ(rec.status, 2);
    EXPECT_EQ(rec.err, std::string("kelvo: /dev/full: cannot write the demo: ") + std::strerror(ENOSPC) + "\n");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// A game that goes on past what a demo can hold, with the limit lowered: the
// recording stops at its last pass that fits and says so once; the game
// plays on to its own end. The file loads and plays to the very pass where
// the recording stopped, then runs out as a recording cut short does.
TEST(Demo, ARecordingStopsAtTheDemosLimitAndTheGameGoesOn) {
    const size_t whole = SampleDemo().size();
    for (const size_t limit : {whole / 2, whole / 5}) {
        SCOPED_TRACE(limit);
        Machine m;
        const std::string file = m.folder.File("game.demo");
        std::string out, err;
        // The first pass whose script finds the notice said: the recording
        // stopped in the pass before, keeping the one before that.
        int64_t toldAt = 0;
        m.display.script = [&](int64_t p) {
            Script(m, Ending::Escape, p);
            if (!toldAt && !err.empty()) toldAt = p;
        };
        EXPECT_EQ(RecordDemo(m.platform, file, out, err, {}, static_cast<int64_t>(limit)), 0) << err;
        EXPECT_EQ(err, "kelvo: " + file +
                           ": the game has gone on longer than a demo can hold; the recording stops here, and the "
                           "game goes on\n");
        EXPECT_GT(m.display.frames, 400);
        EXPECT_NE(out.find("frames=" + std::to_string(m.display.frames) + " "), std::string::npos) << out;

        const std::string bytes = ReadFile(file);
        EXPECT_LE(bytes.size(), limit);
        const demo::Demo d = demo::Load(file);
        EXPECT_FALSE(d.complete);
        ASSERT_GT(toldAt, 2);
        EXPECT_EQ(d.passes, toldAt - 2);
        const std::string ranOut = file + ": the demo runs out after " + std::to_string(d.passes) +
                                   " passes, before the game ends (the recording was cut short)";
        const struct {
            const char* name;
            std::function<int(std::string&, std::string&)> play;
        } players[] = {
            {"--timedemo", [&](std::string& o, std::string& e) { return Timedemo(file, m.folder.Path(), o, e); }},
            {"--verify", [&](std::string& o, std::string& e) { return VerifyRun(file, m.folder.Path(), o, e); }},
        };
        for (const auto& player : players) {
            SCOPED_TRACE(player.name);
            std::string playOut, playErr;
            EXPECT_EQ(player.play(playOut, playErr), 2);
            EXPECT_NE(playErr.find(ranOut), std::string::npos) << playErr;
        }
    }
}

TEST(Demo, NoSingleFlippedByteOrCutGetsPastTheChecks) {
    // Every position, every cut: either refused as damaged or loaded as cut
    // short, never taken for a whole demo.
    const std::string& good = SampleDemo();
    ASSERT_TRUE(demo::Parse(good, "good").complete);
    for (size_t k = 0; k < good.size(); ++k) {
        for (uint8_t mask : {uint8_t{0x01}, uint8_t{0x80}}) {
            std::string bad = good;
            bad[k] = static_cast<char>(bad[k] ^ mask);
            try {
                EXPECT_FALSE(demo::Parse(bad, "bad").complete) << "byte " << k;
            } catch (const demo::DemoError& e) {
                EXPECT_EQ(e.ExitStatus(), 2);
            }
        }
        try {
            EXPECT_FALSE(demo::Parse(good.substr(0, k), "cut").complete) << "cut at " << k;
        } catch (const demo::DemoError& e) {
            EXPECT_EQ(e.ExitStatus(), 2);
        }
    }
}

// A game that has changed since the recording: from pass 300 on it fires no
// more.
class ChangedGame : public frmKelvo {
public:
    using frmKelvo::frmKelvo;
    void CheckFire() override {
        if (++passes_ < 300) frmKelvo::CheckFire();
    }

private:
    int passes_ = 0;
};

TEST(Demo, AGameThatNoLongerPlaysAsRecordedIsCaughtOutOfStep) {
    Machine m;
    const demo::Demo d = RecordedEscape(m);
    HeadlessPlatform hp(m.folder.Path());
    hp.audio.requireFiles = false;
    demo::PlaybackOptions options;
    options.honourSleep = false;
    demo::Playback playback(hp.Get(), d, options);
    ChangedGame game(playback.Get());
    playback.SetStateHash([&game] { return GameStateHash(game); });
    try {
        const GameEnd end = RunToEnd(game);
        playback.Finish(end.status, GameStateHash(game));
        FAIL() << "the changed game passed as the recorded one";
    } catch (const demo::DemoError& e) {
        EXPECT_EQ(e.ExitStatus(), 3);
        EXPECT_NE(std::string(e.what()).find("out of step"), std::string::npos) << e.what();
    }
}

TEST(Demo, TheViewersEscapeEndsAShowEarly) {
    Machine m;
    const demo::Demo d = RecordedEscape(m);
    HeadlessPlatform viewer(m.folder.Path());
    viewer.keyboard.Press(dik::ESCAPE);
    std::string out, err;
    EXPECT_EQ(PlayDemo(viewer.Get(), &viewer.keyboard, d, out, err), 0) << err;
    EXPECT_EQ(viewer.display.frames, 1);
    // Without the Escape the show runs to the recorded end, sleeping the
    // game delay as the game did.
    HeadlessPlatform viewer2(m.folder.Path());
    viewer2.keyboard.Acquire();
    EXPECT_EQ(PlayDemo(viewer2.Get(), &viewer2.keyboard, d, out, err), 0) << err;
    EXPECT_EQ(viewer2.display.frames, m.display.frames);
    EXPECT_FALSE(viewer2.clock.sleeps.empty());
    EXPECT_EQ(viewer2.clock.sleeps.front(), 11);
}

// A game that records itself for its runs, into a scratch file that fills
// up at the answer to the opening question or after a few passes: the
// recording stops and says why, the game plays on to its own end.
TEST(Demo, AGameRecordingItselfPlaysOnWhenItsRecordingFails) {
    const rlim_t header = [] {
        TestFolder folder(false);
        return static_cast<rlim_t>(demo::Writer(folder.File("header.demo"), demo::Header{}).Written());
    }();
    for (const rlim_t room : {header, rlim_t{600}}) {
        SCOPED_TRACE(room);
        Machine m;
        m.display.script = [&m](int64_t p) { Script(m, Ending::Escape, p); };
        std::string why;
        const int scratch = OpenScratchFile(why);
        ASSERT_GE(scratch, 0) << why;
        FullPast full(room);
        demo::Recorder recorder(m.platform, scratch, demo::Header{});
        frmKelvo game(recorder.Get());
        const GameEnd end = RunToEnd(game);
        full.Lift();
        EXPECT_EQ(end.status, 0) << end.message;
        EXPECT_GT(m.display.frames, 400);
        EXPECT_EQ(recorder.Stopped().rfind("the game's recording: cannot write the demo: File too large", 0), 0u)
            << recorder.Stopped();
        why.clear();
        EXPECT_FALSE(recorder.SoFar(0, why));
        EXPECT_EQ(why, recorder.Stopped());
    }
}

}  // namespace
}  // namespace kelvo::test
