// The runs of the scores, end to end on real play: the busy fixture played
// again by a game that records itself keeps its score's run beside the table;
// the run checks to that score and is shown to its end by the viewer, the
// player's table untouched; a run that was changed, or recorded by a game
// that plays otherwise, is refused; a score file another game changed while
// this one played replays as this one read it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/DemoRunner.h"
#include "app/RunCheck.h"
#include "app/RunKeeping.h"
#include "app/RunViewer.h"
#include "game/GameStateHash.h"
#include "game/RunShelf.h"
#include "game/frmKelvo.h"
#include "platform/demo/DemoPlayback.h"
#include "platform/demo/DemoRecorder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "system/ScratchFile.h"
#include "tests/support/TestFolder.h"

namespace kelvo::test {
namespace {

namespace fs = std::filesystem;

const std::string kBusy = KELVO_SOURCE_DIR "/tests/fixtures/busy.demo";

std::set<std::string> Runs(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder + "/replays", ec)) names.insert(e.path().filename().string());
    return names;
}

// The player's hands: the busy fixture's readings fed to a game in a folder
// of its own, which plays on them as on a machine.
struct Hands {
    explicit Hands(const std::string& folder) : d(demo::Load(kBusy)), hp(folder), playback(hp.Get(), d, Options()) {
        hp.audio.requireFiles = false;
    }
    demo::PlaybackOptions Options() {
        demo::PlaybackOptions o;
        o.honourSleep = false;
        o.sound = false;
        o.onPass = [this](int64_t pass) {
            if (onPass) onPass(pass);
        };
        return o;
    }
    demo::Demo d;
    headless::HeadlessPlatform hp;
    demo::Playback playback;
    std::function<void(int64_t)> onPass;
};

// A game that scores one point more than the real one once its second
// level begins: a game of another version, whose runs the real one does not
// play the same.
class OtherVersion : public frmKelvo {
public:
    using frmKelvo::frmKelvo;
    void CheckNewLevel() override {
        frmKelvo::CheckNewLevel();
        if (!bumped_ && blnGameStarted && g.lngCurrentLevel == 2) {
            g.lngScore += 1;
            bumped_ = true;
        }
    }

private:
    bool bumped_ = false;
};

struct Played {
    std::string run;  // the path of the one run kept
    int32_t rank = 0;
    tHighScore row;
    std::vector<std::string> said;
};

// Plays the busy fixture in folder with a game that records itself, as the
// program's own game does, and finds the run its score kept.
Played PlayBusy(const std::string& folder, bool otherVersion = false) {
    Hands hands(folder);
    Played p;
    const Say say = [&](const std::string& line) { p.said.push_back(line); };
    if (!otherVersion) {
        RecordedGame recorded(hands.playback.Get(), say);
        frmKelvo& game = recorded.Game();
        hands.playback.SetStateHash([&] { return GameStateHash(game); });
        const GameEnd end = RunToEnd(game);
        // Recording itself changed nothing of what the game did.
        hands.playback.Finish(end.status, GameStateHash(game));
    } else {
        std::string why;
        const int scratch = OpenScratchFile(why);
        if (scratch < 0) throw std::runtime_error(why);
        demo::Header header = RecordingHeader(hands.playback.Get());
        header.programVersion = "0.9";
        demo::Recorder recorder(hands.playback.Get(), scratch, header);
        OtherVersion game(recorder.Get());
        RecordingRuns runs(&recorder, game, say);
        game.scoreRuns = &runs;
        RunToEnd(game);
    }
    frmKelvo reader(hands.hp.Get());
    reader.LoadHighScores();
    for (int32_t i = 1; i <= 10; ++i) {
        if (reader.g.HighScores(i).Name == "KELVO") {
            p.rank = i;
            p.row = reader.g.HighScores(i);
            p.run = RunFolderOf(folder + "/hscores.dat") + "/" + RunFileName(reader.g.HighScores, i);
            break;
        }
    }
    return p;
}

// One run kept from real play, for the tests that read it.
const Played& BusyRun() {
    static TestFolder folder(true);
    static const Played p = PlayBusy(folder.Path());
    return p;
}

// Presses key for one frame of the viewer, then lets it go.
void Tap(headless::HeadlessPlatform& hp, RunViewer& v, int32_t key) {
    hp.keyboard.Press(key);
    v.Frame();
    hp.keyboard.Release(key);
    v.Frame();
}

TEST(Runs, AGamePlayedToANewHighScoreKeepsItsRunWhichChecksToThatScore) {
    TestFolder folder(true);
    const Played p = PlayBusy(folder.Path());
    ASSERT_GT(p.rank, 0) << "the busy game's score is in the table";
    EXPECT_TRUE(p.said.empty()) << p.said.front();
    EXPECT_EQ(Runs(folder.Path()), std::set<std::string>{fs::path(p.run).filename().string()});

    std::string out, err;
    RunResult r;
    ASSERT_EQ(VerifyRun(p.run, folder.Path(), out, err, &r), 0) << err;
    EXPECT_TRUE(r.endsAtSave);
    EXPECT_EQ(r.score, p.row.Score);
    EXPECT_EQ(r.name, "KELVO");
    EXPECT_GE(r.level, 3);
    EXPECT_GT(r.gameStart, 0);
    EXPECT_LT(r.gameStart, r.passes);
    EXPECT_NE(out.find("score=" + std::to_string(p.row.Score) + " "), std::string::npos) << out;
    EXPECT_NE(out.find("name=\"KELVO\""), std::string::npos) << out;
    // --play shows it to the same end.
    headless::HeadlessPlatform viewer(folder.Path());
    viewer.audio.requireFiles = false;
    EXPECT_EQ(PlayDemo(viewer.Get(), nullptr, demo::Load(p.run), out, err), 0) << err;
    EXPECT_NE(out.find("passes=" + std::to_string(r.passes) + " "), std::string::npos) << out;
}

TEST(Runs, TheViewerShowsARowsRunToItsScoreWithItsLabelAndNeverTouchesTheTable) {
    const Played& p = BusyRun();
    ASSERT_GT(p.rank, 0);
    const std::string folder = fs::path(p.run).parent_path().parent_path().string();
    const std::string table = ReadFile(folder + "/hscores.dat");
    const auto tableTime = fs::last_write_time(folder + "/hscores.dat");
    const std::string runBytes = ReadFile(p.run);

    // The screen and the keyboard of the game that waits meanwhile.
    headless::HeadlessPlatform hp(folder);
    hp.audio.requireFiles = false;
    hp.display.keepLastFrame = true;
    ASSERT_TRUE(hp.display.Open(640, 480, 16) && hp.keyboard.Acquire() && hp.audio.Open());
    RunViewer v(hp.Get(), p.run, RunRow{p.rank, p.row});
    for (int k = 0; k < 2000 && v.CurrentPhase() == RunViewer::Phase::Checking; ++k) v.Frame();
    ASSERT_EQ(v.CurrentPhase(), RunViewer::Phase::Showing) << v.Message();
    // Winding on to the game, then the game at its own speed: one pass a frame.
    for (int k = 0; k < 2000 && v.Message() == "winding on to the game..."; ++k) v.Frame();
    const int64_t at = v.Passes();
    v.Frame();
    EXPECT_EQ(v.Passes(), at + 1);
    EXPECT_EQ(v.Speed(), 1);
    EXPECT_TRUE(hp.audio.played.empty()) << "winding on is silent";
    for (int k = 0; k < 2000 && hp.audio.played.empty(); ++k) v.Frame();
    EXPECT_FALSE(hp.audio.played.empty()) << "the run is heard at its own speed";
    // The label: the top rows are the viewer's, the rest is the game's.
    int lit = 0;
    ASSERT_NE(hp.display.LastFrame(), nullptr);
    const Surface& shown = *hp.display.LastFrame();
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 640; ++x) lit += shown.Pixel(x, y) != 0;
    EXPECT_GT(lit, 200);

    Tap(hp, v, dik::SPACE);
    EXPECT_TRUE(v.Paused());
    const int64_t paused = v.Passes();
    for (int k = 0; k < 10; ++k) v.Frame();
    EXPECT_EQ(v.Passes(), paused);
    Tap(hp, v, dik::SPACE);
    Tap(hp, v, dik::RIGHT);
    EXPECT_EQ(v.Speed(), 2);
    int64_t before = v.Passes();
    v.Frame();
    EXPECT_EQ(v.Passes(), before + 2);
    Tap(hp, v, dik::RIGHT);
    EXPECT_EQ(v.Speed(), 4);
    Tap(hp, v, dik::RIGHT);
    EXPECT_EQ(v.Speed(), 0);
    // As fast as it goes, silently.
    const size_t heard = hp.audio.played.size();
    for (int k = 0; k < 3000 && v.CurrentPhase() == RunViewer::Phase::Showing; ++k) v.Frame();
    EXPECT_EQ(hp.audio.played.size(), heard);
    ASSERT_EQ(v.CurrentPhase(), RunViewer::Phase::Ended) << v.Message();
    EXPECT_NE(v.Message().find(std::to_string(p.row.Score)), std::string::npos) << v.Message();
    EXPECT_NE(v.Message().find("as it was recorded"), std::string::npos) << v.Message();

    // Return leaves once it is let go.
    hp.keyboard.Press(dik::RETURN);
    EXPECT_TRUE(v.Frame());
    EXPECT_TRUE(v.Frame());
    hp.keyboard.Release(dik::RETURN);
    EXPECT_FALSE(v.Frame());

    EXPECT_EQ(ReadFile(folder + "/hscores.dat"), table);
    EXPECT_EQ(fs::last_write_time(folder + "/hscores.dat"), tableTime);
    EXPECT_EQ(ReadFile(p.run), runBytes);
    EXPECT_EQ(Runs(folder).size(), 1u);
}

TEST(Runs, AChangedRunOrOneOfAnotherVersionIsReportedNotShown) {
    const Played& p = BusyRun();
    ASSERT_GT(p.rank, 0);
    TestFolder folder(true);
    const std::string good = ReadFile(p.run);
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x04;
    TestFolder other(true);
    const Played o = PlayBusy(other.Path(), true);
    ASSERT_GT(o.rank, 0);
    tHighScore higher = p.row;
    higher.Score += 1000;
    const struct {
        const char* name;
        std::string bytes;
        tHighScore row;
        int status;
        const char* verifySays;
        const char* viewerSays;
    } cases[] = {
        {"a byte changed", flipped, p.row, 2, "damaged", "cannot be played"},
        {"cut short", good.substr(0, good.size() * 2 / 3), p.row, 2, "runs out", "does not play as it was recorded"},
        {"another version's", ReadFile(o.run), o.row, 3, "out of step", "recorded by Kelvo 0.9"},
        {"claimed for a higher row", good, higher, 0, "", "does not reach the score of its row"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.File("shared.demo");
        WriteFile(file, c.bytes);
        std::string out, err;
        EXPECT_EQ(VerifyRun(file, folder.Path(), out, err), c.status);
        if (c.status != 0) {
            EXPECT_EQ(out, "") << "nothing printed as if it reached a score";
            EXPECT_NE(err.find(c.verifySays), std::string::npos) << err;
        }
        headless::HeadlessPlatform hp(folder.Path());
        hp.audio.requireFiles = false;
        ASSERT_TRUE(hp.display.Open(640, 480, 16) && hp.keyboard.Acquire() && hp.audio.Open());
        RunViewer v(hp.Get(), file, RunRow{1, c.row});
        for (int k = 0; k < 2000 && v.CurrentPhase() == RunViewer::Phase::Checking; ++k) v.Frame();
        EXPECT_EQ(v.CurrentPhase(), RunViewer::Phase::Refused);
        EXPECT_NE(v.Message().find(c.viewerSays), std::string::npos) << v.Message();
        EXPECT_EQ(v.Passes(), 0) << "nothing of it was shown";
        EXPECT_TRUE(hp.audio.played.empty());
    }
}

TEST(Runs, AScoreFileAnotherGameChangedMeanwhilePlaysBackAsThisGameReadIt) {
    TestFolder folder(true);
    const std::string table = folder.File("hscores.dat");
    const std::string original = ReadFile(table);
    Hands hands(folder.Path());
    // Once this game has saved, another puts its own score in: the game
    // reads that at its next new game.
    bool changed = false;
    hands.onPass = [&](int64_t) {
        if (changed || ReadFile(table) == original) return;
        changed = true;
        WriteFile(table, "999999,\"ANOTHER\"\r\n" + ReadFile(table));
    };
    const std::string file = folder.File("session.demo");
    std::string out, err;
    ASSERT_EQ(RecordDemo(hands.playback.Get(), file, out, err), 0) << err;
    ASSERT_TRUE(changed);
    const std::string state = out.substr(out.find("state=") + 6, 16);
    // Played where the table holds no such row, the game still reads it.
    std::string tout, terr;
    EXPECT_EQ(Timedemo(file, folder.Path(), tout, terr), 0) << terr;
    EXPECT_NE(tout.find("state=" + state), std::string::npos) << tout;
}

}  // namespace
}  // namespace kelvo::test
