// Enemies: pictures, the weaving fall, leaving the bottom, waiting above the
// screen and firing.
#include <memory>

#include "tests/game/enemies/FightFixture.h"

namespace kelvo::test {
namespace {

using Enemies = Fight;

// A still enemy: no speed and no wave, so it stays at x 320 and its y moves
// only where the test wants it to.
void Still(GeGlobal& g) {
    g.sngEnemySpeed = 0;
    g.sngWaveFrequency = 0;
}

TEST_F(Enemies, PictureIsTheCellOfKindLookAndFrame) {
    struct Case {
        int16_t kind, look, frame;
        bool due;  // the look and frame change in this call
        int32_t left, top;
    } cases[] = {
        {1, 3, 2, false, 30, 30},
        {2, 4, 1, false, 90, 60},
        {3, 1, 1, false, 120, 0},
        {5, 2, 2, false, 240, 90},
        {6, 1, 1, false, 42, 120},
        {6, 3, 2, false, 0, 162},
        {6, 4, 1, false, 0, 204},
        // Look 4 wraps to 1, frame 2 goes back to 1; look 1 frame 1 becomes look 2 frame 2.
        {2, 4, 2, true, 60, 0},
        {1, 1, 1, true, 0, 90},
    };
    Still(g);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " look " << c.look << " frame " << c.frame);
        g.Enemies.Resize(0);
        tEnemy& e = AddEnemy(c.kind, 320, 200);
        e.intLook = c.look;
        e.intAnimFrame = c.frame;
        if (c.due) e.sngLookTime = e.sngAnimTime = 998.9f;
        ClearScreen();
        game.DrawEnemies();
        const int32_t size = c.kind == 6 ? 42 : 30;
        const Rectangle at{320 - size / 2, 200 - size / 2, size, size};
        EXPECT_EQ(LitArea(), at);
        EXPECT_TRUE(Shows("Enemies", c.left, c.top, at));
        if (c.due) {
            EXPECT_EQ(g.Enemies(1).sngLookTime, 1000.0f);
        }
    }
}

TEST_F(Enemies, FallAndWaveFollowTheFormula) {
    // New y from the old y and x, then x from the new y (worked out apart).
    struct Case {
        float x, y, speed, frequency, phase;
        float newY, newX;
        int32_t lx, ly;
    } cases[] = {
        {320, 100, 0.1f, 5, 0, 100.18125f, 502.8714f, 488, 85},
        {0, 100, 0.1f, 5, 0, 100.26125f, 501.29562f, 486, 85},
        {600, 100, 0.2f, 4, 1.5f, 100.4325f, 549.53625f, 535, 85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " speed " << c.speed);
        g.Enemies.Resize(0);
        g.sngEnemySpeed = c.speed;
        g.sngWaveFrequency = c.frequency;
        AddEnemy(1, c.x, c.y).sngPhase = c.phase;
        ClearScreen();
        game.DrawEnemies();
        EXPECT_NEAR(g.Enemies(1).sngY, c.newY, 1e-4);
        EXPECT_NEAR(g.Enemies(1).sngX, c.newX, 1e-3);
        EXPECT_EQ(LitArea(), (Rectangle{c.lx, c.ly, 30, 30}));
    }
}

TEST_F(Enemies, WaitingEnemyComesInOnlyOnceHalfOfItIsBelowTheTop) {
    Still(g);
    g.sngWaveFrequency = 5;
    tEnemy& e = AddEnemy(1, 100, -15.5f);
    e.sngShotInterval = 4;
    hp.random.Queue({0.0f});  // a shot time 1.25 intervals in the past
    game.DrawEnemies();
    // At exactly -h / 2: still waiting in this frame, so neither drawn nor
    // fired, although the shot is overdue.
    EXPECT_EQ(g.Enemies(1).sngY, -15.0f);
    EXPECT_EQ(g.Enemies(1).sngX, 100.0f);
    EXPECT_EQ(g.Enemies(1).sngShotTime, 995.0f);
    EXPECT_EQ(LitArea(), (Rectangle{0, 0, 0, 0}));
    EXPECT_EQ(game.cEnemyBullets.Count(), 0);

    // In play from the next frame: it moves (fast here, so that it shows),
    // is drawn and fires.
    g.sngEnemySpeed = 20;
    hp.random.Queue({0.9f});  // the bullet's offset
    game.DrawEnemies();
    EXPECT_NEAR(g.Enemies(1).sngY, 16.51f, 0.01);
    EXPECT_NE(g.Enemies(1).sngX, 100.0f);  // on its wave now
    EXPECT_EQ(LitArea().y, 2);
    EXPECT_EQ(LitArea().h, 30);
    EXPECT_EQ(game.cEnemyBullets.Count(), 1);
}

TEST_F(Enemies, LeavingTheBottomCostsAHundredAndReentersAboveTheFormation) {
    struct Case {
        const char* what;
        float y;       // the enemy's centre; still, so also after its move
        float otherY;  // another enemy, 0 for none
        bool otherAlive;
        float backAt;  // where it re-enters, or its y if it stays
        int32_t score;
    } cases[] = {
        {"top at 480 stays", 495, 0, true, 495, 50},
        {"top at 481, formation in view", 496, 0, true, -100, -50},
        {"top at 481, formation in view, other low", 496, 300, true, -100, -50},
        {"top at 481 behind a waiting enemy", 496, -500, true, -820, -50},
        {"top at 481 behind a destroyed enemy", 496, -500, false, -820, -50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Still(g);
        g.Enemies.Resize(0);
        g.lngScore = 50;
        AddEnemy(1, 320, c.y);
        if (c.otherY != 0) AddEnemy(1, 320, c.otherY).blnAlive = c.otherAlive;
        game.DrawEnemies();
        EXPECT_EQ(g.Enemies(1).sngY, c.backAt);
        EXPECT_EQ(g.Enemies(1).sngX, 320.0f);
        EXPECT_EQ(g.lngScore, c.score);
        const float top = c.otherY > 0 || c.otherY == 0 ? 220.0f : c.otherY;
        EXPECT_EQ(g.sngTopEnemyY, top);
    }
    // Back at -820 it is the highest of the formation itself.
    game.DrawEnemies();
    EXPECT_EQ(g.sngTopEnemyY, -820.0f);
}

TEST_F(Enemies, TheScoreMayGoBelowZero) {
    Still(g);
    g.lngScore = 0;
    AddEnemy(1, 320, 496);
    AddEnemy(1, 320, 497);
    game.DrawEnemies();
    EXPECT_EQ(g.lngScore, -200);
}

TEST_F(Enemies, WaitingKeepsTheShotTimeFresh) {
    // clock + (r - 0.25) x 5 x interval, then the aiming rule when the ship's
    // left edge is within 10 pixels of the enemy's centre.
    struct Case {
        float r;
        int32_t shipLx;
        float shotTime;
    } cases[] = {
        {0.5f, 0, 1005},       // interval 4: 1000 + 0.25 x 20
        {0.0f, 0, 995},        // 1.25 intervals in the past
        {0.5f, 95, 1004.75f},  // 5 pixels off: 0.2 + 0.05 earlier
        {0.5f, 100, 1004.8f},  // right on it: 0.2 earlier
        {0.5f, 110, 1005},     // 10 pixels off: not aimed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << " ship " << c.shipLx);
        g.Enemies.Resize(0);
        Ship(c.shipLx, 428);
        tEnemy& e = AddEnemy(1, 100, -100);
        e.sngShotInterval = 4;
        hp.random.Queue({c.r});
        game.DrawEnemies();
        EXPECT_NEAR(g.Enemies(1).sngShotTime, c.shotTime, 1e-4);
        EXPECT_EQ(g.Enemies(1).sngY, -99.5f);
        EXPECT_EQ(game.cEnemyBullets.Count(), 0);
    }
}

TEST_F(Enemies, InPlayAnEnemyFiresOncePerIntervalAndSoonerNearTheShip) {
    Still(g);
    tEnemy& e = AddEnemy(3, 320, 200);
    e.sngShotInterval = 4;
    e.sngShotTime = 996.2f;  // due after 1000.2
    game.DrawEnemies();
    EXPECT_EQ(game.cEnemyBullets.Count(), 0);
    EXPECT_EQ(g.Enemies(1).sngShotTime, 996.2f);

    // Under the ship's left edge (5 pixels off) the shot comes 0.25 s sooner.
    Ship(315, 428);
    hp.random.Queue({0.7f});  // left edge at the centre
    game.DrawEnemies();
    ASSERT_EQ(game.cEnemyBullets.Count(), 1);
    EXPECT_EQ(g.Enemies(1).sngShotTime, 1000.0f);
    const GeSprite& b = game.cEnemyBullets.Item(1);
    EXPECT_EQ(b.sSurfaceName, "EBullets");
    EXPECT_EQ((Rectangle{b.lOffsetX, b.lOffsetY, b.lWidth, b.lHeight}), (Rectangle{6, 0, 3, 5}));
    EXPECT_EQ(b.lx, 320);
    EXPECT_EQ(b.ly, 230);  // h + sngY: half a picture below the enemy
    EXPECT_EQ(b.i, 3);
    EXPECT_EQ(b.lSpeedX, 0.0f);
    EXPECT_EQ(b.lSpeedY, 2.0f);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"/EShot.wav"});

    // Away from the ship: the next one after a full interval, strictly.
    Ship(0, 428);
    hp.clock.Set(1004);
    game.DrawEnemies();
    EXPECT_EQ(game.cEnemyBullets.Count(), 1);
    hp.clock.Set(1004.01f);
    hp.random.Queue({0.3f});  // one pixel right of the centre
    game.DrawEnemies();
    ASSERT_EQ(game.cEnemyBullets.Count(), 2);
    EXPECT_EQ(game.cEnemyBullets.Item(2).lx, 321);
    EXPECT_EQ(Sounds().size(), 2u);
}

TEST_F(Enemies, ABulletGoneInItsOwnFrameIsReusedByTheNextShot) {
    // Low on the screen the bullet starts below the picture and leaves at
    // once; the next shot takes the same sprite, so steady play allocates
    // nothing.
    Still(g);
    tEnemy& e = AddEnemy(1, 320, 470);
    e.sngShotInterval = 1;
    e.sngShotTime = 990;
    game.DrawEnemies();
    ASSERT_EQ(game.cEnemyBullets.Count(), 1);
    const std::weak_ptr<GeSprite> first = game.cEnemyBullets.ItemPtr(1);
    game.DrawEnemyBullets();
    ASSERT_EQ(game.cEnemyBullets.Count(), 0);
    hp.clock.Set(1002);
    game.DrawEnemies();
    ASSERT_EQ(game.cEnemyBullets.Count(), 1);
    EXPECT_EQ(game.cEnemyBullets.ItemPtr(1), first.lock());
}

TEST_F(Enemies, DestroyedEnemiesAreLeftAlone) {
    tEnemy& e = AddEnemy(1, 320, 200);
    e.blnAlive = false;
    e.sngLookTime = e.sngAnimTime = e.sngShotTime = 0;
    e.sngShotInterval = 1;
    const tEnemy before = e;
    game.DrawEnemies();
    const tEnemy& after = g.Enemies(1);
    EXPECT_EQ(after.sngX, before.sngX);
    EXPECT_EQ(after.sngY, before.sngY);
    EXPECT_EQ(after.intLook, before.intLook);
    EXPECT_EQ(after.sngShotTime, before.sngShotTime);
    EXPECT_EQ(LitArea(), (Rectangle{0, 0, 0, 0}));
    EXPECT_EQ(game.cEnemyBullets.Count(), 0);
    EXPECT_EQ(hp.random.draws, 0);
}

}  // namespace
}  // namespace kelvo::test
