// Building the ten levels and moving from one to the next.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/game/levels/PlayFixture.h"

namespace kelvo::test {
namespace {

// Builds levels by calling NewLevel with chosen random draws and reads the enemies back from the
// shared game state in g. Draws must be queued before NewLevel, which takes them enemy by enemy,
// and the queue is emptied between cases so that a leftover value can't shift the next level's
// draws. Later tests mark a level as cleared, by a real kill or by setting the flag, then move the
// clock by hand and call CheckNewLevel to see when the next level starts, what it refills and how
// the game ends.
class LevelsTest : public PlayFixture {
protected:
    // Queues the draws of one enemy: kind (levels 4 to 10 only), look, frame,
    // phase, shot time, look time, frame time.
    void QueueEnemy(int32_t level, float kind, float look = 0, float frame = 0, float phase = 0, float shot = 0,
                    float lookTime = 0, float frameTime = 0) {
        // A kind queued for levels 1 to 3 would be taken as the look and push every later value
        // one place along.
        if (level >= 4) hp.random.Queue({kind});
        hp.random.Queue({look, frame, phase, shot, lookTime, frameTime});
    }
};

// One expected row per level. The interval is looked up with the enemy's kind minus one, and a
// zero there also marks a kind that must not appear on that level.
struct LevelRow {
    int32_t level;
    int32_t n;
    float speed;
    float frequency;
    // Shot interval of kinds 1, 2 and 3 (0 where the level has no such kind).
    double interval[3];
};

TEST_F(LevelsTest, EveryLevelHasItsSizeSpeedWaveAndShotIntervals) {
    const LevelRow rows[] = {
        {1, 30, 0.10f, 5, {1000000, 0, 0}},    {2, 55, 0.12f, 5, {6, 0, 0}},     {3, 80, 0.14f, 5, {4, 0, 0}},
        {4, 25, 0.10f, 5, {6, 9, 0}},          {5, 30, 0.15f, 5, {4.8, 7.2, 0}}, {6, 35, 0.20f, 5, {4, 6, 0}},
        {7, 40, 0.10f, 4, {3.43, 5.14, 6.86}}, {8, 45, 0.16f, 4, {3, 4.5, 6}},   {9, 50, 0.22f, 4, {2.67, 4, 5.33}},
        {10, 55, 0.28f, 4, {2.4, 3.6, 4.8}},
    };
    // The kind ranges R of levels 4 to 10: m = whole part of (r x R) + 1.
    const double range[11] = {0, 0, 0, 0, 10, 4, 2, 30, 25, 20, 15};
    for (const LevelRow& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        hp.random.queued.clear();
        if (row.level >= 4) {
            // Enemy 1 the strongest kind of the level, enemy 2 kind 2 on levels
            // 7 to 10, the next one kind 1.
            QueueEnemy(row.level, 0);
            // The half keeps the draw in the middle of its step. On level 7, 5.5 / 30 x 30 + 1 is
            // 6.5, so m is 6, inside the 4 to 10 that gives kind 2.
            if (row.level >= 7) QueueEnemy(row.level, static_cast<float>(5.5 / range[row.level]));
            // Just under 1 gives the highest m of any range, for example 10 on level 4 and 2 on
            // level 6, and the highest m is kind 1.
            QueueEnemy(row.level, 0.999f);
        }
        game.NewLevel(row.level);
        EXPECT_EQ(g.lngCurrentLevel, row.level);
        EXPECT_EQ(g.lngEnemiesLeft, row.n);
        // Stops the test on a wrong size, because the loop below indexes up to row.n.
        ASSERT_EQ(g.Enemies.UBound(), row.n);
        EXPECT_FLOAT_EQ(g.sngEnemySpeed, row.speed);
        EXPECT_EQ(g.sngWaveFrequency, row.frequency);
        EXPECT_EQ(g.lngWaveSize, 15);
        if (row.level >= 4) {
            // A draw of 0 gives m = 1, which is kind 3 from level 7 on and kind 2 on levels 4 to
            // 6.
            EXPECT_EQ(g.Enemies(1).intKind, row.level >= 7 ? 3 : 2);
            if (row.level >= 7) {
                EXPECT_EQ(g.Enemies(2).intKind, 2);
            }
            EXPECT_EQ(g.Enemies(row.level >= 7 ? 3 : 2).intKind, 1);
        }
        // The enemies past the queued ones are checked too. Their kind isn't chosen here, so each
        // is compared with the interval of whatever kind it got.
        for (int32_t i = 1; i <= row.n; ++i) {
            const tEnemy& e = g.Enemies(i);
            ASSERT_GE(e.intKind, 1);
            ASSERT_LE(e.intKind, 3);
            ASSERT_NE(row.interval[e.intKind - 1], 0) << "enemy " << i << " has kind " << e.intKind;
            // The tolerance makes room for table values written with two decimals, such as 3.43.
            EXPECT_NEAR(e.sngShotInterval, row.interval[e.intKind - 1], 0.005) << "enemy " << i;
            EXPECT_TRUE(e.blnAlive);
            EXPECT_EQ(e.sngHitPoints, e.intKind * 50);
        }
    }
}

TEST_F(LevelsTest, TheKindDrawSplitsAtTheLevelsChances) {
    struct Case {
        int32_t level;
        double m;  // the m the draw is to give
        int16_t kind;
    };
    const double range[11] = {0, 0, 0, 0, 10, 4, 2, 30, 25, 20, 15};
    // The cases sit on both sides of each split. On levels 4 to 6 only m = 1 gives kind 2 and the
    // rest kind 1; on levels 7 and 10, m up to 3 gives kind 3, 4 to 10 kind 2 and anything higher
    // kind 1.
    const Case cases[] = {
        {4, 1, 2},  {4, 2, 1},  {4, 10, 1}, {5, 1, 2},  {5, 2, 1},  {6, 1, 2},  {6, 2, 1},   {7, 3, 3},   {7, 4, 2},
        {7, 10, 2}, {7, 11, 1}, {7, 30, 1}, {10, 1, 3}, {10, 3, 3}, {10, 4, 2}, {10, 10, 2}, {10, 11, 1}, {10, 15, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", m " + std::to_string(c.m));
        hp.random.queued.clear();
        // Aims at the middle of the step for m, so float rounding can't tip it into the neighbour.
        // Level 7 with m = 11 draws 10.5 / 30 = 0.35, and 0.35 x 30 + 1 = 11.5 is cut to 11.
        QueueEnemy(c.level, static_cast<float>((c.m - 0.5) / range[c.level]));
        game.NewLevel(c.level);
        EXPECT_EQ(g.Enemies(1).intKind, c.kind);
    }
}

TEST_F(LevelsTest, RandomValuesAreDrawnInTheirOrder) {
    // The times below are offsets from this clock, so it has to be set before the level is built.
    SetClock(1000);
    // Level 4, kind 2, whose look is random.
    QueueEnemy(4, 0.05f, 0.8f, 0.6f, 0.25f, 0.1f, 0.3f, 0.4f);
    game.NewLevel(4);
    const tEnemy& a = g.Enemies(1);
    EXPECT_EQ(a.intKind, 2);
    EXPECT_EQ(a.intLook, 4);
    EXPECT_EQ(a.intAnimFrame, 2);
    // The phase is the draw times 100.
    EXPECT_FLOAT_EQ(a.sngPhase, 25);
    // The first shot comes up to five shot intervals after the start. Here the interval is 9, so
    // 0.1 x 5 x 9 puts it at 1004.5.
    EXPECT_FLOAT_EQ(a.sngShotTime, 1000 + 0.1f * 5 * 9);
    // The look and frame times lie in the past, by up to 1 and 0.7 seconds, so the enemies don't
    // all change picture together.
    EXPECT_FLOAT_EQ(a.sngLookTime, 1000 - 0.3f);
    EXPECT_FLOAT_EQ(a.sngAnimTime, 1000 - 0.4f * 0.7f);

    // Level 7, kind 3, whose look is fixed: its draw is still taken.
    hp.random.queued.clear();
    QueueEnemy(7, 0.01f, 0.8f, 0.1f, 0.5f, 0.2f, 0.6f, 0.9f);
    const int64_t before = hp.random.draws;
    game.NewLevel(7);
    // Seven draws for each of the 40 enemies, 280 in all, counted whether or not a value was
    // queued for them.
    EXPECT_EQ(hp.random.draws - before, 7 * 40);
    const tEnemy& b = g.Enemies(1);
    EXPECT_EQ(b.intKind, 3);
    // The queued 0.8 gave look 4 above but is ignored here. If it weren't drawn at all, the frame,
    // phase and times below would each receive the wrong value.
    EXPECT_EQ(b.intLook, 1);
    EXPECT_EQ(b.intAnimFrame, 1);
    EXPECT_FLOAT_EQ(b.sngPhase, 50);
    EXPECT_FLOAT_EQ(b.sngShotTime, 1000 + 0.2f * 5 * b.sngShotInterval);
    EXPECT_FLOAT_EQ(b.sngLookTime, 1000 - 0.6f);
    EXPECT_FLOAT_EQ(b.sngAnimTime, 1000 - 0.9f * 0.7f);

    // Levels 1 to 3 draw no kind: six values per enemy.
    const int64_t before3 = hp.random.draws;
    game.NewLevel(3);
    EXPECT_EQ(hp.random.draws - before3, 6 * 80);
}

// On levels 1 to 3, y is 42 + 5.6 x (i mod 15) - 320 x (i / 15 in whole numbers). Enemy 80 gives
// 42 + 28 - 1600 = -1530. From level 4 the slope inside a group is 42 x i / n instead. Since the
// group changes at multiples of 15, the first group holds only 14 enemies.
TEST_F(LevelsTest, TheFormationStacksGroupsOf15Upwards) {
    struct Case {
        int32_t level;
        int32_t i;
        double y;
    };
    const Case cases[] = {
        {1, 1, 47.6},
        {1, 14, 120.4},
        {1, 15, 42 - 320},
        {1, 30, 42 - 640},
        {2, 1, 47.6},
        {3, 1, 47.6},
        {3, 16, 47.6 - 320},
        {3, 74, 120.4 - 1280},
        {3, 75, 42 - 1600},
        {3, 80, 70 - 1600},
        {4, 1, 42 + 42.0 / 25},
        {4, 15, 42 * (15 / 25.0 + 1) - 320},
        {10, 1, 42 + 42.0 / 55},
        {10, 55, 84 - 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", enemy " + std::to_string(c.i));
        hp.random.queued.clear();
        game.NewLevel(c.level);
        EXPECT_FLOAT_EQ(g.Enemies(c.i).sngY, static_cast<float>(c.y));
    }
    // Level 3's six groups: the last one holds enemies 75 to 80.
    game.NewLevel(3);
    // The mark of -1500 lies between the last two groups: enemy 80 is at -1530 and enemy 74 at
    // -1159.6.
    for (int32_t i = 75; i <= 80; ++i) EXPECT_LT(g.Enemies(i).sngY, -1500) << i;
    EXPECT_GT(g.Enemies(74).sngY, -1500);
}

TEST_F(LevelsTest, TheColumnFollowsTheWaveAtThePhase) {
    // Enemy 1 of level 1 at phase 0 and phase 50 radians; enemy 1 of level 7
    // (wave frequency 4) at phase 0.
    hp.random.Queue({0, 0, 0, 0, 0, 0});
    // The third value of enemy 2 is its phase draw, and 0.5 becomes 50.
    hp.random.Queue({0, 0, 0.5f, 0, 0, 0});
    game.NewLevel(1);
    const double deg = 3.14159265358979323846 / 180;
    // Only y times the frequency is in degrees; the phase is added in radians. Here 47.6 x 5 is
    // 238 degrees, whose sine of about -0.848 puts the enemy near x = 48.6.
    EXPECT_NEAR(g.Enemies(1).sngX, std::sin(47.6 * 5 * deg) * 320 + 320, 1e-3);
    EXPECT_NEAR(g.Enemies(2).sngX, std::sin(g.Enemies(2).sngY * 5 * deg + 50) * 320 + 320, 1e-3);
    hp.random.queued.clear();
    QueueEnemy(7, 0.999f);
    game.NewLevel(7);
    EXPECT_NEAR(g.Enemies(1).sngX, std::sin((42 + 42.0 / 40) * 4 * deg) * 320 + 320, 1e-3);
}

TEST_F(LevelsTest, ANewLevelReplacesEveryEnemyOfTheLastOne) {
    game.NewLevel(3);
    g.Enemies(1).blnAlive = false;
    g.Enemies(1).sngHitPoints = -5;
    game.NewLevel(4);
    ASSERT_EQ(g.Enemies.UBound(), 25);
    EXPECT_TRUE(g.Enemies(1).blnAlive);
    EXPECT_EQ(g.Enemies(1).sngHitPoints, g.Enemies(1).intKind * 50);
    // Index 26 was valid on level 3 with its 80 enemies, so the throw shows that the array really
    // shrank.
    EXPECT_THROW(g.Enemies(26), GameFailure);
}

// Kills the last enemy of the level with a bullet at the given clock.
void KillLastEnemy(frmKelvo& game, GeGlobal& g) {
    // Dead enemies are skipped by the hit test, so the bullet can only strike enemy 1.
    for (int32_t i = 1; i <= g.Enemies.UBound(); ++i) g.Enemies(i).blnAlive = false;
    tEnemy& e = g.Enemies(1);
    e.blnAlive = true;
    e.sngX = 320;
    e.sngY = 200;
    e.sngHitPoints = 1;
    // Setting blnAlive by hand doesn't lower this count, and the level is cleared only when a kill
    // brings it to zero.
    g.lngEnemiesLeft = 1;
    auto bullet = game.cPlayerBullets.Spawn();
    Ge2DEngine::CreateSpriteInto(*bullet, "Bullets", 0, 0, 5, 11);
    bullet->lx = 318;
    bullet->ly = 195;
    bullet->i = 1;
    game.cPlayerBullets.Add(bullet);
    // The hit, the kill and the clearing of the level all happen inside this call.
    game.DrawPlayerBullets();
}

TEST_F(LevelsTest, TheNextLevelStartsAfterTheWholeSecondFourSecondsOn) {
    struct Case {
        float killedAt;
        int32_t nextLevelTime;
    };
    for (const Case c : {Case{100.4f, 104}, Case{100.6f, 105}}) {
        SCOPED_TRACE(c.killedAt);
        game.NewLevel(1);
        SetClock(c.killedAt);
        KillLastEnemy(game, g);
        ASSERT_TRUE(game.blnLevelCleared);
        // The clock is rounded to a whole second before four is added: 100.4 gives 100 + 4, and
        // 100.6 gives 101 + 4.
        EXPECT_EQ(game.lngNextLevelTime, c.nextLevelTime);

        g.intAmmo = 3;
        // Exactly on the mark is still too early; the clock must be greater.
        SetClock(static_cast<float>(c.nextLevelTime));
        game.CheckNewLevel();
        EXPECT_EQ(g.lngCurrentLevel, 1) << "not before the clock is past the mark";
        EXPECT_TRUE(game.blnLevelCleared);

        SetClock(c.nextLevelTime + 0.02f);
        game.CheckNewLevel();
        EXPECT_EQ(g.lngCurrentLevel, 2);
        EXPECT_EQ(g.Enemies.UBound(), 55);
        EXPECT_FALSE(game.blnLevelCleared);
        EXPECT_EQ(g.intAmmo, g.intMaxAmmo);
        game.CheckNewLevel();
        EXPECT_EQ(g.lngCurrentLevel, 2) << "one level per clear";
    }
}

TEST_F(LevelsTest, ANewLevelAddsFiftyShieldUpToAHundred) {
    // Pairs of shield before and after. 70 + 50 would be 120 and is held at 100, while 30 ends at
    // 80.
    const float cases[][2] = {{70, 100}, {30, 80}, {50, 100}, {100, 100}, {0.5f, 50.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        game.NewLevel(1);
        // Set after NewLevel, so that CheckNewLevel starts from exactly this value.
        g.sngShield = c[0];
        game.blnLevelCleared = true;
        game.lngNextLevelTime = 0;
        SetClock(10);
        game.CheckNewLevel();
        EXPECT_EQ(g.sngShield, c[1]);
        EXPECT_EQ(g.lngCurrentLevel, 2);
    }
}

TEST_F(LevelsTest, ClearingLevelTenEndsTheGame) {
    struct Case {
        int32_t score;
        bool nameEntry;
    };
    // Equalling the tenth high score is enough for the name entry, hence 1000 is true and 999
    // false.
    for (const Case c : {Case{999, false}, Case{1000, true}, Case{1001, true}, Case{-300, false}}) {
        SCOPED_TRACE(c.score);
        // The cases share one game, so what the previous ending set has to be undone first.
        game.blnGameOver = game.blnInputHighScore = false;
        g.intCursorBlink = 0;
        g.sngNameKeyTime = g.sngCursorTime = 0;
        g.HighScores(10).Score = 1000;
        game.NewLevel(10);
        const float speed = g.sngEnemySpeed;
        const float lastY = g.Enemies(55).sngY;
        g.lngScore = c.score;
        game.blnLevelCleared = true;
        game.lngNextLevelTime = 500;
        SetClock(500.5f);
        game.CheckNewLevel();

        // The level number still moves on to 11, although no enemies are built for it.
        EXPECT_EQ(g.lngCurrentLevel, 11);
        EXPECT_FALSE(game.blnLevelCleared);
        EXPECT_EQ(game.blnInputHighScore, c.nameEntry);
        EXPECT_EQ(game.blnGameOver, !c.nameEntry);
        EXPECT_EQ(g.intCursorBlink, c.nameEntry ? 1 : 0);
        EXPECT_EQ(g.sngNameKeyTime, c.nameEntry ? 500.5f : 0);
        EXPECT_EQ(g.sngCursorTime, c.nameEntry ? 500.5f : 0);
        // Nothing of the level changes.
        EXPECT_EQ(g.Enemies.UBound(), 55);
        EXPECT_EQ(g.Enemies(55).sngY, lastY);
        EXPECT_EQ(g.sngEnemySpeed, speed);
    }
}

}  // namespace
}  // namespace kelvo::test
