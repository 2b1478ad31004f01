// Player bullets: their flight, the hits on enemies, damage, score,
// explosions, drops and the end of the level.
#include "game/Explosions.h"
#include "tests/game/enemies/FightFixture.h"

namespace kelvo::test {
namespace {

using PlayerBullets = Fight;

// Exercises DrawPlayerBullets, where one call is one frame: it moves the bullets, drops those off
// the screen, tests the rest against the enemies and draws what is left. A test places enemies and
// bullets by hand, makes the call, then reads hit points, score, explosion counts and the bullet
// list. Enemies and bullets persist between calls, so tests that loop over cases empty what the
// last case left behind. The list counts from 1, while the vector returned here counts from 0.
std::vector<std::pair<int32_t, int32_t>> Positions(SpriteCollection& c) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t k = 1; k <= c.Count(); ++k) out.emplace_back(c.Item(k).lx, c.Item(k).ly);
    return out;
}

// The position is rounded to a whole pixel after each move, ties to even, and the next move starts
// from the rounded value. From 101 a spread bullet goes to 98.5, kept as 98, then to 95.5, kept as
// 96. Vertically, 300 - 4.33 gives 296 and then 292.
TEST_F(PlayerBullets, PositionsAreWholePixelsEveryFrame) {
    struct Case {
        const char* what;
        int16_t weapon;
        float speedX;
        int32_t lx;
        std::pair<int32_t, int32_t> first, second;
    } cases[] = {
        {"spread left, even lx", 2, -2.5f, 100, {98, 296}, {96, 292}},
        {"spread left, odd lx", 2, -2.5f, 101, {98, 296}, {96, 292}},
        {"spread right, even lx", 2, 2.5f, 100, {102, 296}, {104, 292}},
        {"spread right, odd lx", 2, 2.5f, 101, {104, 296}, {106, 292}},
        {"spread middle", 2, 0, 100, {100, 295}, {100, 290}},
        {"normal", 1, 0, 100, {100, 295}, {100, 290}},
        {"laser", 3, 0, 100, {100, 294}, {100, 288}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.cPlayerBullets.Clear();
        GeSprite& b = AddPlayerBullet(c.weapon, c.lx, 300, c.speedX);
        // The side bullets of a spread fly at 30 degrees to the vertical: 5 * cos 30 = 4.33 up and
        // 5 * sin 30 = 2.5 sideways.
        if (c.weapon == 2 && c.speedX != 0) b.lSpeedY = -4.330127f;
        game.DrawPlayerBullets();
        EXPECT_EQ(Positions(game.cPlayerBullets).at(0), c.first);
        game.DrawPlayerBullets();
        EXPECT_EQ(Positions(game.cPlayerBullets).at(0), c.second);
    }
}

// A bullet that merely touches an edge is kept, and one pixel further it goes. With a width of 5,
// a move from 0 to -5 leaves the right edge at 0, which stays; from -1 the right edge ends at -1,
// which does not.
TEST_F(PlayerBullets, BulletsLeaveWhenWhollyOffTheScreen) {
    struct Case {
        const char* what;
        int32_t lx, ly;
        float speedX, speedY;
        bool kept;
    } cases[] = {
        {"bottom at the top edge", 100, -6, 0, -5, true},  // ly -11, height 11
        {"above the top", 100, -7, 0, -5, false},         {"top at 480", 100, 475, 0, 5, true},
        {"below the bottom", 100, 476, 0, 5, false},      {"right edge at the left", 0, 200, -5, 0, true},
        {"left of the screen", -1, 200, -5, 0, false},    {"left edge at 640", 635, 200, 5, 0, true},
        {"right of the screen", 636, 200, 5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.cPlayerBullets.Clear();
        GeSprite& b = AddPlayerBullet(1, c.lx, c.ly, c.speedX);
        b.lSpeedY = c.speedY;
        game.DrawPlayerBullets();
        EXPECT_EQ(game.cPlayerBullets.Count(), c.kept ? 1 : 0);
    }
}

TEST_F(PlayerBullets, ABulletJustOnTheScreenStillHits) {
    // At ly -11 its centre is at y -6, one pixel from an enemy at -5; one
    // pixel higher it is gone before any test.
    for (int32_t start : {-6, -7}) {
        SCOPED_TRACE(start);
        g.Enemies.Resize(0);
        AddEnemy(1, 100, -5);
        AddPlayerBullet(1, 98, start);
        game.DrawPlayerBullets();
        // The bullet count is 0 in both cases, spent on the enemy or gone off the top, so the hit
        // points tell them apart: 50 - 40 = 10 after a hit, 50 untouched.
        EXPECT_EQ(g.Enemies(1).sngHitPoints, start == -6 ? 10.0f : 50.0f);
        EXPECT_EQ(game.cPlayerBullets.Count(), 0);
    }
}

TEST_F(PlayerBullets, HitsThatDestroyEachKind) {
    // Weapon 1 takes 40: kind 1 (50) falls to the second hit, kind 2 (100)
    // to the third, kind 3 (150) to the fourth.
    struct Case {
        int16_t kind;
        int hits;
    } cases[] = {{1, 2}, {2, 3}, {3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        g.Enemies.Resize(0);
        game.cPlayerBullets.Clear();
        g.lngScore = 0;
        // Above the single kill of a case, so the level is not cleared here.
        g.lngEnemiesLeft = 5;
        g.lngSmallExplosionCount = g.lngBigExplosionCount = 0;
        AddEnemy(c.kind, 100, 100);
        for (int n = 1; n <= c.hits; ++n) {
            AddPlayerBullet(1, 98, 110);  // centre (100, 110) after the move
            game.DrawPlayerBullets();
            EXPECT_EQ(game.cPlayerBullets.Count(), 0);
            EXPECT_EQ(g.Enemies(1).blnAlive, n < c.hits) << "hit " << n;
            EXPECT_EQ(g.lngSmallExplosionCount, n);
        }
        // Only the kill points for the last hit, not its hit points as well.
        EXPECT_EQ(g.lngScore, (c.hits - 1) * c.kind * 100 + c.kind * 500);
        EXPECT_EQ(g.lngBigExplosionCount, 1);
        EXPECT_EQ(g.lngEnemiesLeft, 4);
        // Destroyed, it is no longer hit.
        AddPlayerBullet(1, 98, 110);
        game.DrawPlayerBullets();
        // The destroyed enemy keeps its place in the list with blnAlive false, and the bullet
        // flies through it without being spent.
        EXPECT_EQ(game.cPlayerBullets.Count(), 1);
        EXPECT_EQ(g.lngSmallExplosionCount, c.hits);
    }
}

// An enemy dies when its hit points fall below zero, not at zero. Two normal hits and two laser
// hits take 40 + 40 + 35 + 35 = 150, just what kind 3 has, so it takes a fifth hit to destroy it.
TEST_F(PlayerBullets, AKindThreeEnemyLeftWithExactlyNothingSurvives) {
    AddEnemy(3, 100, 100);
    for (int16_t weapon : {1, 1, 3, 3}) {
        AddPlayerBullet(weapon, 98, 110);
        game.DrawPlayerBullets();
        game.cPlayerBullets.Clear();  // the lasers fly on
    }
    EXPECT_EQ(g.Enemies(1).sngHitPoints, 0.0f);
    EXPECT_TRUE(g.Enemies(1).blnAlive);
    EXPECT_EQ(g.lngScore, 4 * 300);
    AddPlayerBullet(3, 98, 110);
    game.DrawPlayerBullets();
    EXPECT_FALSE(g.Enemies(1).blnAlive);
    EXPECT_EQ(g.lngScore, 4 * 300 + 1500);
}

TEST_F(PlayerBullets, TheLaserPiercesAColumnHittingEachEnemyOnce) {
    for (float y : {100.0f, 200.0f, 300.0f}) AddEnemy(1, 100, y);
    AddPlayerBullet(3, 99, 400);
    bool movedToTheTopEdge = false;
    int frames = 0;
    // The laser is not spent on a hit, so the loop ends when it leaves by the top. At 6 pixels a
    // frame the way up from 400 takes about 70 frames; the limit of 200 stops a laser that gets
    // stuck.
    while (game.cPlayerBullets.Count() > 0 && frames < 200) {
        const int32_t hitsBefore = g.lngSmallExplosionCount;
        game.DrawPlayerBullets();
        ++frames;
        // Looks at the position in the very frame of the first hit, before the next move changes
        // it.
        if (hitsBefore == 0 && g.lngSmallExplosionCount == 1) {
            // Its bottom edge on the lowest enemy's top edge: 300 - 15 - 15.
            movedToTheTopEdge = game.cPlayerBullets.Item(1).ly == 270;
        }
    }
    EXPECT_TRUE(movedToTheTopEdge);
    EXPECT_LT(frames, 200);
    // 50 - 35 = 15 means exactly one hit. The jump past an enemy's top edge is what keeps the
    // laser from hitting the same one again in the next frame.
    for (int32_t j = 1; j <= 3; ++j) EXPECT_EQ(g.Enemies(j).sngHitPoints, 15.0f) << j;
    EXPECT_EQ(g.lngScore, 300);
    EXPECT_EQ(g.lngSmallExplosionCount, 3);
}

// The centre is worked out once, before the enemies are gone through. The first hit moves the
// laser to 100 - 30 = 70, yet the second enemy is still tested against centre 106, and its hit
// sets the final place to 110 - 30 = 80.
TEST_F(PlayerBullets, TheLaserHitsOverlappingEnemiesInOneFrameFromItsOldCentre) {
    AddEnemy(1, 100, 100);
    AddEnemy(1, 100, 110);
    AddPlayerBullet(3, 99, 104);  // centre (100, 106) after the move
    game.DrawPlayerBullets();
    EXPECT_EQ(g.Enemies(1).sngHitPoints, 15.0f);
    EXPECT_EQ(g.Enemies(2).sngHitPoints, 15.0f);
    ASSERT_EQ(game.cPlayerBullets.Count(), 1);
    EXPECT_EQ(game.cPlayerBullets.Item(1).ly, 80);  // from the last enemy hit
    // Both small explosions at the centre it had before the first hit.
    EXPECT_EQ(g.SmallExplosions(1).intY, 106 - 13);
    EXPECT_EQ(g.SmallExplosions(2).intY, 106 - 13);
}

// The bullet's centre at 114 is 2 from an enemy at 112 and 10 from one at 104, both within reach.
// The lower index takes the hit even when the other enemy is nearer, and a destroyed enemy is
// passed over.
TEST_F(PlayerBullets, AnOrdinaryBulletIsSpentOnTheFirstEnemyInListOrder) {
    struct Case {
        const char* what;
        float firstY, secondY;
        bool firstAlive;
        float firstLeft, secondLeft;
    } cases[] = {
        {"first lower", 112, 104, true, 10, 50},
        {"first higher", 104, 112, true, 10, 50},
        {"first destroyed", 112, 104, false, 50, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.Enemies.Resize(0);
        AddEnemy(1, 100, c.firstY).blnAlive = c.firstAlive;
        AddEnemy(1, 100, c.secondY);
        AddPlayerBullet(1, 98, 113);  // centre (100, 114)
        game.DrawPlayerBullets();
        EXPECT_EQ(g.Enemies(1).sngHitPoints, c.firstLeft);
        EXPECT_EQ(g.Enemies(2).sngHitPoints, c.secondLeft);
        EXPECT_EQ(game.cPlayerBullets.Count(), 0);
    }
}

TEST_F(PlayerBullets, ExplosionsSoundsAndTheDropOfAKill) {
    // Well above one, so that this kill does not also clear the level.
    g.lngEnemiesLeft = 10;
    AddEnemy(1, 100.5f, 99.5f).sngHitPoints = 10;  // centre (100, 100) in whole pixels
    AddPlayerBullet(1, 98, 100);                   // centre (100, 100)
    hp.random.Queue({0.0f});                       // roll 1: the shield bubble power-up
    game.DrawPlayerBullets();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"/BigExplosion.wav", "/SmallExplosion.wav"}));
    ASSERT_EQ(g.lngBigExplosionCount, 1);
    // The big explosion starts 16 pixels left of and above 100. The small one is 7.5 to the left,
    // 92.5 rounded to 92, and 13 above, at 87.
    EXPECT_EQ(g.BigExplosions(1).intX, 84);
    EXPECT_EQ(g.BigExplosions(1).intY, 84);
    EXPECT_EQ(g.BigExplosions(1).intFrame, 1);
    ASSERT_EQ(g.lngSmallExplosionCount, 1);
    EXPECT_EQ(g.SmallExplosions(1).intX, 92);
    EXPECT_EQ(g.SmallExplosions(1).intY, 87);
    ASSERT_EQ(game.cPowerUps.Count(), 1);
    const GeSprite& p = game.cPowerUps.Item(1);
    EXPECT_EQ(p.i, 1);
    EXPECT_EQ(std::make_pair(p.lx, p.ly), std::make_pair(100, 100));  // 100.5 and 99.5 to even
    EXPECT_EQ(g.lngEnemiesLeft, 9);
    EXPECT_FALSE(game.blnLevelCleared);
}

TEST_F(PlayerBullets, SmallExplosionSitsLeftAndAboveTheBulletsCentre) {
    // bx 100 gives 92 (92.5 to the even neighbour), bx 101 gives 94.
    for (auto [lx, x] : {std::pair{97, 92}, std::pair{98, 94}}) {
        SCOPED_TRACE(lx);
        g.Enemies.Resize(0);
        g.lngSmallExplosionCount = 0;
        // Kind 3 has 150 hit points and survives the hit.
        AddEnemy(3, 100, 100);
        GeSprite& b = AddPlayerBullet(1, lx, 105);
        // With the usual width of 5 the centre falls on a half and rounds to an even number, so an
        // odd one such as 101 could not occur: 98 + 2.5 = 100.5 becomes 100, while 98 + 3 is 101.
        b.lWidth = 6;  // an even width, so the centre can be odd
        game.DrawPlayerBullets();
        ASSERT_EQ(g.lngSmallExplosionCount, 1);
        EXPECT_EQ(g.SmallExplosions(1).intX, x);
        EXPECT_EQ(g.SmallExplosions(1).intY, 106 - 13);
    }
}

// The next level is due four seconds after the last kill, rounded to a whole second: 100.4 + 4
// gives 104 and 100.6 + 4 gives 105. While an enemy is left, neither the flag nor the time is
// touched.
TEST_F(PlayerBullets, TheKillThatTakesTheLastEnemyClearsTheLevel) {
    struct Case {
        int32_t left;
        int kills;
        float clock;
        bool cleared;
        int32_t nextLevelTime;
    } cases[] = {
        {1, 1, 100.4f, true, 104},
        {1, 1, 100.6f, true, 105},
        {2, 2, 100.4f, true, 104},  // two kills in one frame
        {3, 2, 100.4f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " left, " << c.kills << " kills");
        hp.clock.Set(c.clock);
        g.Enemies.Resize(0);
        game.cPlayerBullets.Clear();
        game.blnLevelCleared = false;
        game.lngNextLevelTime = 0;
        g.lngEnemiesLeft = c.left;
        for (int k = 0; k < c.kills; ++k) {
            // Ten hit points fall to one shot, and the pairs stand 100 pixels apart so that each
            // bullet meets its own enemy.
            AddEnemy(1, 100 + 100 * k, 100).sngHitPoints = 10;
            AddPlayerBullet(1, 98 + 100 * k, 110);
        }
        game.DrawPlayerBullets();
        EXPECT_EQ(g.lngEnemiesLeft, c.left - c.kills);
        EXPECT_EQ(game.blnLevelCleared, c.cleared);
        EXPECT_EQ(game.lngNextLevelTime, c.nextLevelTime);
    }
}

// Removing a bullet in the middle of the pass must not make the loop skip the one that follows.
// Both others go from 300 to 295, one step each; a skipped bullet would still be at 300.
TEST_F(PlayerBullets, ASpentBulletLeavesTheOthersInOrder) {
    // Kind 2 starts with 100 hit points and outlives the hit, so the bullet goes without a kill.
    AddEnemy(2, 300, 100);
    AddPlayerBullet(1, 10, 300);
    AddPlayerBullet(1, 298, 110);  // spent on the enemy
    AddPlayerBullet(1, 20, 300);
    ClearScreen();
    game.DrawPlayerBullets();
    EXPECT_EQ(Positions(game.cPlayerBullets), (std::vector<std::pair<int32_t, int32_t>>{{10, 295}, {20, 295}}));
    EXPECT_TRUE(Shows("Bullets", 0, 0, Rectangle{10, 295, 5, 11}));
    EXPECT_TRUE(Shows("Bullets", 0, 0, Rectangle{20, 295, 5, 11}));
    EXPECT_EQ(LitArea(), (Rectangle{10, 295, 15, 11}));  // the spent one is not drawn
}

}  // namespace
}  // namespace kelvo::test
