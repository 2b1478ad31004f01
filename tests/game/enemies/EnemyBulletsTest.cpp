// Enemy bullets: their flight, the hit on the ship, damage and the end of
// the game.
#include "tests/game/enemies/FightFixture.h"

namespace kelvo::test {
namespace {

using EnemyBullets = Fight;

TEST_F(EnemyBullets, HitDistanceIsTheShipsHalfWidthOrTheBubble) {
    // The ship 48 x 30 at (296, 428) has its centre at (320, 443). A 3 x 5
    // bullet at lx 318 has its centre at x 320; ly is taken after the move.
    struct Case {
        int32_t lx, ly;  // ly after the move of 2
        bool bubble;
        bool hit;
        float shield;
    } cases[] = {
        {318, 415, false, true, 95},    // centre (320, 418): distance 25, limit 26
        {318, 414, false, false, 100},  // centre (320, 416): distance 27
        {318, 414, true, true, 100},    // the bubble's radius 38: limit 40, no damage
        {326, 401, true, true, 100},    // centre (328, 404): distance 39.8
        {318, 400, true, false, 100},   // centre (320, 402): distance 41
        {318, 401, false, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.lx << ", " << c.ly << (c.bubble ? " with the bubble" : ""));
        game.cEnemyBullets.Clear();
        hp.audio.played.clear();
        g.lngSmallExplosionCount = 0;
        g.sngShield = 100;
        g.intSpecial = c.bubble ? 1 : 0;
        AddEnemyBullet(1, c.lx, c.ly - 2);
        ClearScreen();
        game.DrawEnemyBullets();
        EXPECT_EQ(g.sngShield, c.shield);
        if (c.hit) {
            EXPECT_EQ(game.cEnemyBullets.Count(), 0);
            EXPECT_EQ(Sounds(), std::vector<std::string>{"/SmallExplosion.wav"});
            ASSERT_EQ(g.lngSmallExplosionCount, 1);
            const tExplosion& x = g.SmallExplosions(1);
            EXPECT_EQ(x.intX, c.lx - 6);  // the centre - 7.5, to the even neighbour
            EXPECT_EQ(x.intY, c.ly + (c.ly % 2 == 0 ? 2 : 3) - 13);
            EXPECT_EQ(x.intFrame, 1);
            EXPECT_EQ(LitArea(), (Rectangle{0, 0, 0, 0}));  // a spent bullet is not drawn
        } else {
            ASSERT_EQ(game.cEnemyBullets.Count(), 1);
            EXPECT_EQ(game.cEnemyBullets.Item(1).ly, c.ly);
            EXPECT_TRUE(hp.audio.played.empty());
            EXPECT_EQ(g.lngSmallExplosionCount, 0);
            EXPECT_EQ(LitArea(), (Rectangle{c.lx, c.ly, 3, 5}));
            EXPECT_TRUE(Shows("EBullets", 0, 0, Rectangle{c.lx, c.ly, 3, 5}));
        }
        EXPECT_FALSE(game.blnGameOver || game.blnInputHighScore);
    }
}

TEST_F(EnemyBullets, DamageByKindAndTheEndOfTheGame) {
    struct Case {
        float shield;
        int32_t score;  // the tenth high score is 1000
        float after;
        bool gameOver, nameEntry;
    } cases[] = {
        {16, 0, 1, false, false},    {15, 0, 0, true, false},
        {15, 999, 0, true, false},   {15, 1000, 0, false, true},  // equal to the tenth: the name entry
        {10, 5000, -5, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shield " << c.shield << " score " << c.score);
        game.blnGameOver = game.blnInputHighScore = false;
        g.intCursorBlink = 0;
        g.sngNameKeyTime = g.sngCursorTime = 0;
        g.sngShield = c.shield;
        g.lngScore = c.score;
        AddEnemyBullet(3, 318, 413);  // a kind-3 bullet takes 15
        game.DrawEnemyBullets();
        EXPECT_EQ(g.sngShield, c.after);
        EXPECT_EQ(game.blnGameOver, c.gameOver);
        EXPECT_EQ(game.blnInputHighScore, c.nameEntry);
        EXPECT_EQ(g.intCursorBlink, c.nameEntry ? 1 : 0);
        EXPECT_EQ(g.sngNameKeyTime, c.nameEntry ? 1000.0f : 0.0f);
        EXPECT_EQ(g.sngCursorTime, c.nameEntry ? 1000.0f : 0.0f);
    }
}

TEST_F(EnemyBullets, EveryHitOfTheFrameCountsAfterTheShieldIsGone) {
    g.sngShield = 5;
    g.lngScore = 1000;
    AddEnemyBullet(1, 318, 413);
    AddEnemyBullet(2, 330, 420);
    game.DrawEnemyBullets();
    EXPECT_EQ(g.sngShield, -10.0f);
    EXPECT_TRUE(game.blnInputHighScore);
    EXPECT_EQ(game.cEnemyBullets.Count(), 0);
    EXPECT_EQ(g.lngSmallExplosionCount, 2);
    EXPECT_EQ(Sounds().size(), 2u);
}

TEST_F(EnemyBullets, LeavingTheScreenAndRemovalKeepTheOthersInOrder) {
    // A hit in the middle of the pass and a bullet leaving the bottom: every
    // other bullet is still moved exactly once and kept in order.
    AddEnemyBullet(1, 10, 100);
    AddEnemyBullet(1, 318, 413);  // hits
    AddEnemyBullet(1, 20, 200);
    AddEnemyBullet(1, 30, 479);  // 481: gone without a test
    AddEnemyBullet(1, 40, 473);  // 475: still partly on the screen
    GeSprite& sideways = AddEnemyBullet(1, -3, 300);
    sideways.lSpeedX = -1;  // lx + lWidth = -1: gone
    game.DrawEnemyBullets();
    std::vector<std::pair<int32_t, int32_t>> left;
    for (int32_t k = 1; k <= game.cEnemyBullets.Count(); ++k) {
        left.emplace_back(game.cEnemyBullets.Item(k).lx, game.cEnemyBullets.Item(k).ly);
    }
    EXPECT_EQ(left, (std::vector<std::pair<int32_t, int32_t>>{{10, 102}, {20, 202}, {40, 475}}));
    EXPECT_EQ(g.lngSmallExplosionCount, 1);
    EXPECT_EQ(g.sngShield, 95.0f);
}

TEST_F(EnemyBullets, ABulletBelowTheScreenIsNotTestedAgainstTheShip) {
    // Ship pulled down over the bottom edge: a bullet at 481 would touch it.
    Ship(296, 470);
    AddEnemyBullet(1, 318, 479);
    game.DrawEnemyBullets();
    EXPECT_EQ(game.cEnemyBullets.Count(), 0);
    EXPECT_EQ(g.sngShield, 100.0f);
    EXPECT_EQ(g.lngSmallExplosionCount, 0);
}

}  // namespace
}  // namespace kelvo::test
