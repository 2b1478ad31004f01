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
#include "platform/demo/DemoPlayback.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TestFolder.h"

namespace kelvo::test {
namespace {

const std::string kFixtures = KELVO_SOURCE_DIR "/tests/fixtures/";

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

TEST(DemoFixture, TheShortOneTimesToItsRecordedState) {
    const std::string expected = Trimmed(ReadFile(kFixtures + "short.state"));
    ASSERT_EQ(expected.size(), 16u);
    std::string out, err;
    EXPECT_EQ(Timedemo(kFixtures + "short.demo", KELVO_SOURCE_DIR "/assets", out, err), 0) << err;
    EXPECT_NE(out.find("state=" + expected), std::string::npos) << out << err;
}

// What a fixture went through, seen pass by pass.
struct Seen {
    int32_t maxLevel = 0;
    bool paused = false, special = false, nameEntry = false, gameOver = false, startAgain = false;
    // Fire down as the name entry opened; the name typed; the game prepared
    // on the way back to the start screen, as it was there.
    bool fireIntoNameEntry = false;
    std::string name;
    bool freshAgain = false;
    int32_t explosions = 0;
    int64_t passes = 0;
    std::string state;
};

Seen Watch(const std::string& file) {
    const demo::Demo d = demo::Load(file);
    PlaybackTable table(d);
    headless::HeadlessPlatform hp(KELVO_SOURCE_DIR "/assets");
    Platform withTable = table.On(hp.Get());
    hp.audio.requireFiles = false;
    Seen seen;
    frmKelvo* game = nullptr;
    bool wasStarted = false;
    demo::PlaybackOptions options;
    options.honourSleep = false;
    options.sound = false;
    options.onPass = [&](int64_t pass) {
        const frmKelvo& k = *game;
        seen.passes = pass;
        if (k.blnGameStarted) seen.maxLevel = std::max(seen.maxLevel, k.g.lngCurrentLevel);
        seen.paused |= k.blnPaused;
        seen.special |= k.g.intSpecial != 0;
        if (k.blnInputHighScore && !seen.nameEntry) seen.fireIntoNameEntry = k.oInput->GetKeyState(dik::SPACE);
        seen.nameEntry |= k.blnInputHighScore;
        if (wasStarted && !k.blnGameStarted && !seen.startAgain) {
            seen.freshAgain = k.g.lngScore == 0 && k.g.lngCurrentLevel == 1 && !k.blnLevelCleared &&
                              k.cPlayerBullets.Count() == 0 && k.cEnemyBullets.Count() == 0 && k.cPowerUps.Count() == 0;
        }
        seen.gameOver |= k.blnGameOver;
        seen.startAgain |= wasStarted && !k.blnGameStarted;
        wasStarted = k.blnGameStarted;
        seen.explosions = std::max(seen.explosions, k.g.lngSmallExplosionCount);
    };
    demo::Playback playback(withTable, d, options);
    frmKelvo g(playback.Get());
    game = &g;
    const GameEnd end = RunToEnd(g);
    seen.state = HashText(GameStateHash(g));
    seen.name = g.g.strPlayerName;
    // Throws when the game ended otherwise than the recording did.
    playback.Finish(end.status, GameStateHash(g));
    // The end record keeps the value the recording printed.
    EXPECT_EQ(HashText(d.ending.totals.hash), Trimmed(ReadFile(file.substr(0, file.size() - 5) + ".state")));
    return seen;
}

TEST(DemoFixture, EachPlaysBackToItsRecordedStateTheBusyOneOverTheWholeRoad) {
    const Seen s = Watch(kFixtures + "short.demo");
    EXPECT_EQ(s.state, Trimmed(ReadFile(kFixtures + "short.state")));
    EXPECT_EQ(s.maxLevel, 1);
    EXPECT_TRUE(s.paused);
    EXPECT_GT(s.passes, 300);

    const Seen b = Watch(kFixtures + "busy.demo");
    EXPECT_EQ(b.state, Trimmed(ReadFile(kFixtures + "busy.state")));
    EXPECT_GE(b.maxLevel, 3);
    EXPECT_TRUE(b.paused);
    EXPECT_TRUE(b.special);
    EXPECT_GE(b.explosions, 100);
    EXPECT_TRUE(b.nameEntry);
    EXPECT_TRUE(b.gameOver);
    EXPECT_TRUE(b.startAgain);
    EXPECT_TRUE(b.fireIntoNameEntry);
    EXPECT_EQ(b.name, "KELVO") << "fire held into the name entry typed blanks";
    EXPECT_TRUE(b.freshAgain) << "the game after the game over kept something of the last one";
}

}  // namespace
}  // namespace kelvo::test
