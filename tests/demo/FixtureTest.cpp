// The demos recorded from real play of the real program (see
// tests/fixtures/record_fixtures.sh) play back headless to the state the
// recording run hashed. A change in the game's behaviour fails this on
// purpose: record the fixtures again when the change is meant.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/DemoRunner.h"
#include "game/GameStateHash.h"
#include "game/frmKelvo.h"
#include "platform/demo/DemoPlayer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TestFolder.h"

namespace kelvo::test {
namespace {

const std::string kFixtures = KELVO_SOURCE_DIR "/tests/fixtures/";

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

TEST(DemoFixture, EachPlaysBackToTheStateItsRecordingEndedIn) {
    for (const char* name : {"short", "busy"}) {
        SCOPED_TRACE(name);
        const std::string expected = Trimmed(ReadFile(kFixtures + name + ".state"));
        ASSERT_EQ(expected.size(), 16u);
        std::string out, err;
        TimedemoResult r;
        EXPECT_EQ(Timedemo(kFixtures + name + ".demo", KELVO_SOURCE_DIR "/assets", out, err, &r), 0) << err;
        EXPECT_EQ(HashText(r.state), expected) << out << err;
        EXPECT_NE(out.find("state=" + expected), std::string::npos) << out;
        // The end record keeps the same value the recording printed.
        const demo::Demo d = demo::Load(kFixtures + name + ".demo");
        ASSERT_TRUE(d.complete);
        EXPECT_EQ(HashText(d.ending.totals.hash), expected);
    }
}

// What a fixture went through, seen pass by pass.
struct Seen {
    int32_t maxLevel = 0;
    bool paused = false, special = false, nameEntry = false, gameOver = false, startAgain = false;
    int32_t explosions = 0;
    int64_t passes = 0;
};

Seen Watch(const std::string& file) {
    const demo::Demo d = demo::Load(file);
    PlaybackFolder folder(KELVO_SOURCE_DIR "/assets", d.header);
    headless::HeadlessPlatform hp(folder.Path());
    hp.audio.requireFiles = false;
    Seen seen;
    frmKelvo* game = nullptr;
    bool wasStarted = false;
    demo::PlaybackOptions options;
    options.honourSleep = false;
    options.onPass = [&](int64_t pass) {
        const frmKelvo& k = *game;
        seen.passes = pass;
        if (k.blnGameStarted) seen.maxLevel = std::max(seen.maxLevel, k.g.lngCurrentLevel);
        seen.paused |= k.blnPaused;
        seen.special |= k.g.intSpecial != 0;
        seen.nameEntry |= k.blnInputHighScore;
        seen.gameOver |= k.blnGameOver;
        seen.startAgain |= wasStarted && !k.blnGameStarted;
        wasStarted = k.blnGameStarted;
        seen.explosions = std::max(seen.explosions, k.g.lngSmallExplosionCount);
    };
    demo::Player player(hp.Get(), d, options);
    frmKelvo g(player.Get());
    game = &g;
    const GameEnd end = RunToEnd(g);
    player.Finish(end.status, GameStateHash(g));
    return seen;
}

TEST(DemoFixture, TheShortOneHasALevelAPauseAndTheBusyOneTheWholeRoad) {
    const Seen s = Watch(kFixtures + "short.demo");
    EXPECT_EQ(s.maxLevel, 1);
    EXPECT_TRUE(s.paused);
    EXPECT_GT(s.passes, 300);

    const Seen b = Watch(kFixtures + "busy.demo");
    EXPECT_GE(b.maxLevel, 3);
    EXPECT_TRUE(b.paused);
    EXPECT_TRUE(b.special);
    EXPECT_GE(b.explosions, 100);
    EXPECT_TRUE(b.nameEntry);
    EXPECT_TRUE(b.gameOver);
    EXPECT_TRUE(b.startAgain);
}

}  // namespace
}  // namespace kelvo::test
