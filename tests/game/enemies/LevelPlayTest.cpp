// A whole level played through the main loop with the real assets: a scripted
// pilot steers under the enemies and fires, until the level is cleared and
// the next one begins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "game/frmKelvo.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TestFolder.h"

namespace kelvo::test {
namespace {

// Records the drops and leaves them out, so that the score counts only the
// shots, the hits, the kills and the enemies that got away.
class DroplessGame : public frmKelvo {
public:
    using frmKelvo::frmKelvo;
    void AddRandomPowerUp(int32_t j) override { drops.push_back(j); }
    std::vector<int32_t> drops;
};

struct Counts {
    int shots = 0, smallBlasts = 0, bigBlasts = 0;
};

Counts CountSounds(const std::vector<std::string>& played) {
    Counts c;
    for (const std::string& p : played) {
        const std::string name = p.substr(p.rfind('/'));
        c.shots += name == "/shot.wav";
        c.smallBlasts += name == "/SmallExplosion.wav";
        c.bigBlasts += name == "/BigExplosion.wav";
    }
    return c;
}

TEST(LevelPlay, TheFirstLevelIsClearedByShootingAndTheSecondBegins) {
    TestFolder folder(true);
    headless::HeadlessPlatform hp(folder.Path());
    DroplessGame game(hp.Get());
    game.sound.InitSound();
    hp.clock.Set(1000);
    hp.clock.sleepAdvances = true;  // the game delay of 11 ms passes in every frame
    game.blnGameStarted = true;
    game.SetUp();
    GeGlobal& g = game.g;
    ASSERT_EQ(g.lngCurrentLevel, 1);
    ASSERT_EQ(g.Enemies.UBound(), 30);
    g.lngScore = 100000;  // far from the floor at 0 that a shot keeps

    int escapes = 0, passes = 0;
    float clearedAt = -1;
    std::vector<float> lastY(31);
    for (int32_t j = 1; j <= 30; ++j) lastY[j] = g.Enemies(j).sngY;
    float shieldAtClear = 0;
    Counts atClear;
    int32_t scoreAtClear = 0;
    while (g.lngCurrentLevel == 1 && passes < 20000) {
        // The pilot: under the lowest enemy in view, aimed where it will be
        // when a bullet gets there.
        const GeSprite& ship = *game.oPlayer;
        const double centre = ship.lx + ship.lWidth / 2.0;
        int32_t target = 0;
        for (int32_t j = 1; j <= g.Enemies.UBound(); ++j) {
            const tEnemy& e = g.Enemies(j);
            if (e.blnAlive && e.sngY > 0 && (target == 0 || e.sngY > g.Enemies(target).sngY)) target = j;
        }
        bool fire = false;
        hp.keyboard.ReleaseAll();
        if (target != 0) {
            const tEnemy& e = g.Enemies(target);
            const double s = g.sngEnemySpeed;
            const double frames = (ship.ly - e.sngY) / 5.0;
            const double fall = 1.5 * s + (e.sngY + 50) / 240 * 0.5 * s + std::fabs(320 - e.sngX) / 320 * 0.08;
            const double y = e.sngY + frames * fall;
            const double x = 290 * std::sin(y * 0.0174532925199433 * g.sngWaveFrequency + e.sngPhase) + 320;
            if (x < centre - 5) hp.keyboard.Press(dik::LEFT);
            if (x > centre + 5) hp.keyboard.Press(dik::RIGHT);
            fire = std::fabs(x - centre) <= 7;
        }
        if (fire) hp.keyboard.Press(dik::SPACE);

        game.RunPass();
        hp.clock.Advance(0.006);
        ++passes;
        ASSERT_FALSE(game.blnGameOver || game.blnInputHighScore || game.blnPaused);
        if (g.lngCurrentLevel != 1) break;
        // An enemy that flew off the bottom comes back from above.
        for (int32_t j = 1; j <= 30; ++j) {
            if (g.Enemies(j).blnAlive && g.Enemies(j).sngY < lastY[j] - 100) ++escapes;
            lastY[j] = g.Enemies(j).sngY;
        }
        if (game.blnLevelCleared && clearedAt < 0) {
            clearedAt = hp.clock.seconds;
            shieldAtClear = g.sngShield;
            atClear = CountSounds(hp.audio.played);
            scoreAtClear = g.lngScore;
        }
    }
    ASSERT_EQ(g.lngCurrentLevel, 2) << "after " << passes << " passes, " << g.lngEnemiesLeft << " enemies left";

    // Every enemy killed once, each kill with its drop roll and its big
    // explosion; the hits are the small explosions the ship did not take.
    ASSERT_GT(clearedAt, 0);
    EXPECT_EQ(atClear.bigBlasts, 30);
    EXPECT_EQ(std::set<int32_t>(game.drops.begin(), game.drops.end()).size(), 30u);
    EXPECT_EQ(game.drops.size(), 30u);
    const int shipHits = static_cast<int>(std::lround((100 - shieldAtClear) / 5));
    const int hits = atClear.smallBlasts - shipHits;
    EXPECT_GE(hits, 60);  // two hits of 40 for each 50-point enemy
    EXPECT_EQ(scoreAtClear, 100000 + 30 * 500 + (hits - 30) * 100 - 5 * atClear.shots - 100 * escapes);

    // The next level: its 55 enemies, a full clip and 50 more shield points,
    // about four seconds after the last kill.
    EXPECT_EQ(g.Enemies.UBound(), 55);
    EXPECT_EQ(g.lngEnemiesLeft, 55);
    EXPECT_FALSE(game.blnLevelCleared);
    EXPECT_EQ(g.intAmmo, g.intMaxAmmo);
    EXPECT_EQ(g.sngShield, std::min(100.0f, shieldAtClear + 50));
    const float pause = hp.clock.seconds - clearedAt;
    EXPECT_GT(pause, 3.4f);
    EXPECT_LT(pause, 4.6f);
    for (int32_t j = 1; j <= 55; ++j) EXPECT_TRUE(g.Enemies(j).blnAlive) << j;
}

}  // namespace
}  // namespace kelvo::test
