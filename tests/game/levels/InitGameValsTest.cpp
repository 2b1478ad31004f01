// A new game: the start values, the order of the random draws, nothing left
// of the last game, what a new game leaves alone, and a second game after the
// first.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "tests/game/levels/PlayFixture.h"

namespace kelvo::test {
namespace {

using InitGameValsTest = PlayFixture;

// Score and damage grow in step with the kind: 100, 500 and 5 times k. Size, random look and shot
// seconds follow no such product and are listed one by one.
TEST_F(InitGameValsTest, EnemyKindsFollowTheirRules) {
    struct Row {
        int16_t size;
        bool randomLook;
        int32_t hit, kill, damage, shotSeconds;
    };
    const Row rows[] = {
        {30, true, 100, 500, 5, 4},    {30, true, 200, 1000, 10, 6},   {30, false, 300, 1500, 15, 8},
        {30, false, 400, 2000, 20, 9}, {30, false, 500, 2500, 25, 10}, {42, true, 600, 3000, 30, 12},
    };
    game.InitGameVals();
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE("kind " + std::to_string(k));
        const Row& want = rows[k - 1];
        const tEnemyKind& got = g.EnemyKinds(k);
        EXPECT_EQ(got.intHeight, want.size);
        EXPECT_EQ(got.intWidth, want.size);
        EXPECT_EQ(got.blnRandomLook, want.randomLook);
        EXPECT_TRUE(got.blnRandomAnim);
        EXPECT_EQ(got.sngLookPeriod, 1.0f);
        EXPECT_EQ(got.sngAnimPeriod, 0.7f);
        EXPECT_EQ(got.lngHitScore, want.hit);
        EXPECT_EQ(got.lngKillScore, want.kill);
        EXPECT_EQ(got.lngDamage, want.damage);
        EXPECT_EQ(got.lngShotSeconds, want.shotSeconds);
    }
    // The table has ten rows but only six kinds; the rest must stay zero.
    for (int k = 7; k <= 10; ++k) {
        EXPECT_EQ(g.EnemyKinds(k).intWidth, 0);
        EXPECT_EQ(g.EnemyKinds(k).lngShotSeconds, 0);
    }
}

// Each value set here differs from the one a new game gives, so a field that InitGameVals forgets
// keeps its old value and fails its check below.
TEST_F(InitGameValsTest, ANewGameStartsFromItsValues) {
    // Leave a played game behind.
    g.intAmmo = 3;
    g.sngShield = 12;
    g.intSpecial = 2;
    g.sngSpecialLength = 10;
    g.sngSpecialStart = 50;
    g.sngGameDelay = 4;
    g.sngDelayStep = 0.5f;
    g.sngPointerFrame = 7;
    g.sngLastShot = g.sngLastReload = 99;
    g.CurrentWeapon = g.Weapons(3);
    game.SetPlayerImage(3);
    // Level 6 stands in for a game that got far: the level number, the 30 enemies and the speed of
    // 0.1 expected below must all be set again.
    game.NewLevel(6);
    g.SmallExplosions.Resize(2);
    g.SmallExplosions(2).intX = 77;
    g.lngSmallExplosionCount = 2;
    g.lngBigExplosionCount = 1;
    // Kept to tell a newly created ship from the old one with its fields reset. Afterwards oSprite
    // must refer to the same new ship as oPlayer.
    const auto oldShip = game.oPlayer;

    game.InitGameVals();

    EXPECT_EQ(g.lngCurrentLevel, 1);
    EXPECT_EQ(g.lngEnemiesLeft, 30);
    EXPECT_EQ(g.Enemies.UBound(), 30);
    EXPECT_FLOAT_EQ(g.sngEnemySpeed, 0.1f);
    EXPECT_EQ(g.intAmmo, 20);
    EXPECT_EQ(g.intMaxAmmo, 20);
    EXPECT_EQ(g.sngFireInterval, 0.1f);
    EXPECT_EQ(g.sngReloadInterval, 0.25f);
    EXPECT_EQ(g.sngLastShot, 0);
    EXPECT_EQ(g.sngLastReload, 0);
    EXPECT_EQ(g.sngShield, 100);
    EXPECT_EQ(g.intSpecial, 0);
    EXPECT_EQ(g.sngSpecialLength, 0);
    EXPECT_EQ(g.sngSpecialStart, 0);
    EXPECT_EQ(g.sngGameDelay, 11);
    EXPECT_EQ(g.sngDelayStep, 1.0f);
    EXPECT_EQ(g.sngPointerFrame, 1.0f);
    // The counts start again; the entries stay.
    EXPECT_EQ(g.lngSmallExplosionCount, 0);
    EXPECT_EQ(g.lngBigExplosionCount, 0);
    // The count alone says how many explosions are live, so old entries may stay in the list
    // without being drawn.
    EXPECT_EQ(g.SmallExplosions(2).intX, 77);

    EXPECT_EQ(g.intPlayerImage, 1);
    EXPECT_EQ(g.intPlayerWidth, 48);
    EXPECT_EQ(g.intPlayerHeight, 30);
    ASSERT_TRUE(game.oPlayer);
    EXPECT_NE(game.oPlayer, oldShip);
    EXPECT_EQ(game.oPlayer, game.oSprite);
    const GeSprite& ship = *game.oPlayer;
    EXPECT_EQ(ship.sSurfaceName, "MyShip");
    EXPECT_EQ(ship.lOffsetX, 0);
    EXPECT_EQ(ship.lOffsetY, 0);
    EXPECT_EQ(ship.lWidth, 48);
    EXPECT_EQ(ship.lHeight, 30);
    EXPECT_EQ(ship.lx, 320);
    EXPECT_EQ(ship.ly, 428);
}

// Speeds are negative because bullets fly up the screen, where y shrinks. Rows 4 to 10 get their
// number but are otherwise empty, with no sound name.
TEST_F(InitGameValsTest, TheWeaponTable) {
    struct Row {
        float damage, speed;
        int16_t bullets, width, height;
    };
    const Row rows[] = {{40, -5, 1, 5, 11}, {40, -5, 3, 5, 5}, {35, -6, 1, 3, 15}};
    // Blanked so that the weapon checked at the end can only have come from InitGameVals, which
    // must select row 1 after filling the table.
    g.CurrentWeapon = tWeapon{};
    game.InitGameVals();
    for (int16_t w = 1; w <= 10; ++w) {
        SCOPED_TRACE("weapon " + std::to_string(w));
        const tWeapon& got = g.Weapons(w);
        EXPECT_EQ(got.intNumber, w);
        const Row want = w <= 3 ? rows[w - 1] : Row{};
        EXPECT_EQ(got.sngDamage, want.damage);
        EXPECT_EQ(got.sngSpeed, want.speed);
        EXPECT_EQ(got.intBullets, want.bullets);
        EXPECT_EQ(got.intBulletWidth, want.width);
        EXPECT_EQ(got.intBulletHeight, want.height);
        EXPECT_EQ(got.strSound, w <= 3 ? "shot" : "");
    }
    EXPECT_EQ(g.CurrentWeapon.intNumber, 1);
    EXPECT_EQ(g.CurrentWeapon.intBulletHeight, 11);
    EXPECT_EQ(g.CurrentWeapon.strSound, "shot");
}

TEST_F(InitGameValsTest, TheFirstLevelDrawsBeforeTheStars) {
    // Level 1 takes six values for each of its 30 enemies, then each star
    // takes x, y and speed.
    hp.random.queued.clear();
    // All 180 enemy values are 0.999. If the stars drew first, star 1 would take these and miss
    // its expected 320 and 120, and enemy 30 would be built from star values.
    for (int i = 0; i < 30 * 6; ++i) hp.random.Queue({0.999f});
    // Star 1 becomes x = 0.5 * 640 = 320, y = 0.25 * 480 = 120 and speed = 0.5 + 0.3 = 0.8.
    hp.random.Queue({0.5f, 0.25f, 0.3f});
    for (int i = 2; i <= 19; ++i) hp.random.Queue({0, 0, 0});
    // Values just under 1 test the upper edge: 639.936 and 479.952 are cut to 639 and 479, so a
    // new star does not start outside the screen.
    hp.random.Queue({0.9999f, 0.9999f, 0.9999f});
    // Only the difference counts, since the fixture may have drawn already. The queue holds
    // exactly 180 + 60 = 240 values, so one draw more or less shifts what the stars get.
    const int64_t before = hp.random.draws;
    game.InitGameVals();
    EXPECT_EQ(hp.random.draws - before, 30 * 6 + 20 * 3);
    EXPECT_EQ(g.Enemies(30).intLook, 4);
    EXPECT_EQ(g.Stars(1).sngX, 320);
    EXPECT_EQ(g.Stars(1).sngY, 120);
    EXPECT_FLOAT_EQ(g.Stars(1).sngSpeed, 0.8f);
    EXPECT_EQ(g.Stars(2).sngX, 0);
    EXPECT_EQ(g.Stars(2).sngSpeed, 0.5f);
    EXPECT_EQ(g.Stars(20).sngX, 639);
    EXPECT_EQ(g.Stars(20).sngY, 479);
    EXPECT_FLOAT_EQ(g.Stars(20).sngSpeed, 1.4999f);
}

// The three sprite collections and the cleared-level flag are separate state, and each has to be
// reset on its own. A bullet left behind would fly on into the new game.
TEST_F(InitGameValsTest, ANewGameStartsFreshOfTheLastOne) {
    // What the last game left: its score, a level cleared just before its
    // end, and shots and a power-up still flying.
    g.lngScore = 363580;
    game.blnLevelCleared = true;
    game.lngNextLevelTime = 104;
    game.cPlayerBullets.Add(game.cPlayerBullets.Spawn());
    game.cPlayerBullets.Add(game.cPlayerBullets.Spawn());
    game.cEnemyBullets.Add(game.cEnemyBullets.Spawn());
    game.cPowerUps.Add(game.cPowerUps.Spawn());

    game.InitGameVals();

    EXPECT_EQ(g.lngScore, 0);
    EXPECT_FALSE(game.blnLevelCleared);
    EXPECT_EQ(g.lngCurrentLevel, 1);
    EXPECT_EQ(game.cPlayerBullets.Count(), 0);
    EXPECT_EQ(game.cEnemyBullets.Count(), 0);
    EXPECT_EQ(game.cPowerUps.Count(), 0);
}

// InitGameVals prepares the play state only. Screen flags, menu position, pause start, click time
// and player name belong to its callers, so code that wants the game-over or pause screen gone has
// to clear it itself. The values set here are not defaults, so a reset would show.
TEST_F(InitGameValsTest, ANewGameLeavesTheScreensAndTheNameAlone) {
    game.blnGameOver = true;
    game.blnPaused = true;
    g.intMenuPage = 2;
    g.intMenuItem = 3;
    g.sngPauseStart = 7;
    g.strPlayerName = "ABC";
    g.sngClickTime = 9;

    game.InitGameVals();

    EXPECT_TRUE(game.blnGameOver);
    EXPECT_TRUE(game.blnPaused);
    EXPECT_EQ(g.intMenuPage, 2);
    EXPECT_EQ(g.intMenuItem, 3);
    EXPECT_EQ(g.sngPauseStart, 7);
    EXPECT_EQ(g.strPlayerName, "ABC");
    EXPECT_EQ(g.sngClickTime, 9);
}

TEST_F(InitGameValsTest, ASecondGameBeginsAtLevelOneEvenAfterAClearedLevel) {
    // The last enemy of level 1 dies at 100.4 and the shield runs out before
    // the next level starts: the next game must not go on to level 2.
    g.lngScore = 8000;
    game.blnLevelCleared = true;
    game.lngNextLevelTime = 104;
    // The new game begins before the old level change is due at 104, and CheckNewLevel then runs
    // after that time, at 104.5. With the flag still set it would start level 2 over the new game.
    SetClock(102);
    game.InitGameVals();

    SetClock(104.5f);
    game.CheckNewLevel();
    EXPECT_EQ(g.lngCurrentLevel, 1);
    EXPECT_EQ(g.Enemies.UBound(), 30);
    EXPECT_EQ(g.lngEnemiesLeft, 30);
    EXPECT_EQ(g.lngScore, 0);
}

// InitGameVals needs the score file and throws GameFailure without it instead of going on with an
// empty table. The file goes only after the fixture is set up, so the throw belongs to this call.
TEST_F(InitGameValsTest, AMissingHighScoreFileIsAFailure) {
    std::remove(h.folder.File("hscores.dat").c_str());
    EXPECT_THROW(game.InitGameVals(), GameFailure);
}

// The stars and enemies of a game, to compare two games.
std::vector<float> Layout(const GeGlobal& g) {
    // Three floats for each of the 20 stars, then two for each enemy: 60 + 60 = 120 values at
    // level 1. Layouts with different enemy counts also compare unequal, by their length.
    std::vector<float> v;
    for (int i = 1; i <= 20; ++i) v.insert(v.end(), {g.Stars(i).sngX, g.Stars(i).sngY, g.Stars(i).sngSpeed});
    for (int i = 1; i <= g.Enemies.UBound(); ++i) v.insert(v.end(), {g.Enemies(i).sngX, g.Enemies(i).sngPhase});
    return v;
}

// The clocks differ on purpose. If seeding came before the first game is prepared, seeds from 1000
// and 2000 would give two different first layouts and the comparison of a would fail.
TEST(FirstGame, LooksTheSameAtEveryStartAndLaterGamesDiffer) {
    GameHarness first, second;
    first.hp.clock.Set(1000);
    second.hp.clock.Set(2000);
    first.SetUp();
    second.SetUp();
    const std::vector<float> a = Layout(first.game.g);
    EXPECT_EQ(a, Layout(second.game.g));
    // The seed comes from the clock after the first game is prepared.
    EXPECT_EQ(first.hp.random.seeds.size(), 1u);

    // These games draw after the seeding, so they differ from the first game and, with seeds from
    // different clocks, from each other.
    first.game.InitGameVals();
    second.game.InitGameVals();
    const std::vector<float> b = Layout(first.game.g);
    EXPECT_NE(a, b);
    EXPECT_NE(b, Layout(second.game.g));
}

}  // namespace
}  // namespace kelvo::test
