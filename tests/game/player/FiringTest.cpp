// Firing and reloading: the gate, the clip, the score, the sound and the
// three firing patterns.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/game/levels/PlayFixture.h"

namespace kelvo::test {
namespace {

// Calls CheckFire and CheckReload directly and watches the rounds, score, time marks, bullets and
// sounds they leave behind. Both depend on the test's clock and on marks kept in g: the last shot
// for firing and the last returned round for reloading. Hold must come before CheckFire, because
// it takes the key snapshot for the frame. Tests about a single shot leave out CheckReload, which
// could otherwise give the round straight back.
class FiringTest : public PlayFixture {
protected:
    // The base class sets the game up first; only then can the clock be fixed and leftover draws
    // be dropped. A clock of 1000 leaves room for marks shortly before it, such as 999.95.
    void SetUp() override {
        PlayFixture::SetUp();
        SetClock(1000);
        hp.random.queued.clear();
    }
    // One game frame's share of firing: fire, keys, reload.
    void Frame(bool space) {
        // A bare braced list can't be an operand of ?:, so both sides name their type.
        Hold(space ? std::initializer_list<int>{dik::SPACE} : std::initializer_list<int>{});
        // Firing goes before reloading, so a round spent in this frame can come back in the same
        // frame.
        game.CheckFire();
        game.CheckReload();
    }
    GeSprite& Ship() { return *game.oPlayer; }
};

TEST_F(FiringTest, HeldSpaceFiresTenTimesASecondThenAtTheReloadRate) {
    // The default game delay of 11 ms per frame.
    std::vector<double> shots;
    std::vector<int> ammoAfterSecond;
    // Kept as a double so that 1820 additions of 0.011 don't pile up float error; only the clock
    // gets a float.
    double t = 1000;
    for (int frame = 0; frame < 20 * 91; ++frame) {
        SetClock(static_cast<float>(t));
        const size_t played = hp.audio.played.size();
        Frame(true);
        // The game reports no shot directly, so a newly played sound stands for one.
        if (hp.audio.played.size() > played) shots.push_back(t);
        ASSERT_GE(g.intAmmo, 0);
        ASSERT_LE(g.intAmmo, 20);
        // 91 frames of 11 ms are 1.001 s, so this takes one reading about every second.
        if (frame % 91 == 90) ammoAfterSecond.push_back(g.intAmmo);
        t += 0.011;
    }
    // The gap must be more than 0.1 s. In steps of 11 ms that first holds after ten frames, 0.11
    // s, which allows at most ten shots in the first second.
    for (size_t k = 1; k < shots.size(); ++k) ASSERT_GT(shots[k] - shots[k - 1], 0.1) << "shot " << k;
    auto shotsBetween = [&](double from, double to) {
        int n = 0;
        for (double s : shots) n += s >= from && s < to;
        return n;
    };
    EXPECT_GE(shotsBetween(1000, 1001), 9);
    EXPECT_LE(shotsBetween(1000, 1001), 10);
    // About 20 rounds go in the first four seconds or so; then the clip is
    // empty and only the rounds that come back are fired.
    EXPECT_LE(ammoAfterSecond[5], 2);
    // By now the clip has long been empty. About 40 shots in ten seconds is one every quarter of a
    // second, the pace at which rounds come back.
    const int late = shotsBetween(1010, 1020);
    EXPECT_GE(late, 38);
    EXPECT_LE(late, 41);
}

TEST_F(FiringTest, TheFirstShotFromAFullClipIsReplacedInTheSameFrame) {
    // The last round came back 0.3 s ago, so a reload is due as soon as the clip isn't full: 20
    // goes to 19 and back to 20.
    g.sngLastReload = 999.7f;
    Frame(true);
    EXPECT_EQ(g.intAmmo, 20);
    EXPECT_EQ(g.sngLastReload, 1000);
    // 0.15 s is long enough for another shot but too short for another round, so the second shot
    // does lower the clip.
    SetClock(1000.15f);
    Frame(false);
    Frame(true);
    EXPECT_EQ(g.intAmmo, 19);
    EXPECT_EQ(hp.audio.played.size(), 2u);
}

TEST_F(FiringTest, AShotTakesOneRoundAndFivePointsDownToZero) {
    struct Case {
        int32_t before, after;
    };
    // The score stops at zero: 3 - 5 gives 0, and a score already at -100 is raised to 0.
    for (const Case c : {Case{100, 95}, Case{5, 0}, Case{3, 0}, Case{0, 0}, Case{-100, 0}}) {
        SCOPED_TRACE(c.before);
        // The case before left its shot at 1000, the present clock, which would block this one.
        g.sngLastShot = 0;
        g.intAmmo = 7;
        g.lngScore = c.before;
        Hold({dik::SPACE});
        game.CheckFire();
        EXPECT_EQ(g.lngScore, c.after);
        EXPECT_EQ(g.intAmmo, 6);
        EXPECT_EQ(g.sngLastShot, 1000);
    }
}

TEST_F(FiringTest, NothingHappensWithoutSpaceTooSoonOrWithAnEmptyClip) {
    struct Case {
        const char* name;
        bool space;
        int16_t ammo;
        float lastShot;
    };
    // Each case fails just one condition and meets the others. As a float 999.9 is stored as about
    // 999.90002, so the gap in the last case is a hair under 0.1.
    const Case cases[] = {
        {"no space", false, 20, 0},
        {"empty clip", true, 0, 0},
        {"0.05 s after the last shot", true, 20, 999.95f},
        {"0.1 s after the last shot", true, 20, 999.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.intAmmo = c.ammo;
        g.sngLastShot = c.lastShot;
        g.lngScore = 50;
        Hold(c.space ? std::initializer_list<int>{dik::SPACE} : std::initializer_list<int>{});
        game.CheckFire();
        EXPECT_EQ(g.intAmmo, c.ammo);
        EXPECT_EQ(g.lngScore, 50);
        EXPECT_EQ(g.sngLastShot, c.lastShot);
        EXPECT_TRUE(hp.audio.played.empty());
        EXPECT_EQ(game.cPlayerBullets.Count(), 0);
    }
}

TEST_F(FiringTest, EachWeaponsPattern) {
    struct Bullet {
        int32_t dx, dy;  // from the ship's top-left corner
        float speedX, speedY;
    };
    struct Case {
        int16_t weapon;
        std::vector<float> draws;
        int32_t sourceLeft, width, height;
        std::vector<Bullet> bullets;
    };
    // Weapon 1 draws once to choose between two barrels, 0.2 giving the left and 0.7 the right.
    // Weapon 2 fans out at 30 degrees with the same speed for all three: 5 x sin 30 = 2.5 and 5 x
    // cos 30 = 4.330127.
    const Case cases[] = {
        {1, {0.2f}, 0, 5, 11, {{12, 0, 0, -5}}},
        {1, {0.7f}, 0, 5, 11, {{31, 0, 0, -5}}},
        {2, {}, 15, 5, 5, {{22, -2, -2.5f, -4.330127f}, {22, -2, 0, -5}, {22, -2, 2.5f, -4.330127f}}},
        {3, {}, 30, 3, 15, {{23, 0, 0, -6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("weapon " + std::to_string(c.weapon));
        game.cPlayerBullets.Clear();
        hp.audio.played.clear();
        g.CurrentWeapon = g.Weapons(c.weapon);
        g.sngLastShot = 0;
        g.intAmmo = 10;
        g.lngScore = 100;
        Ship().lx = 200;
        Ship().ly = 400;
        for (float r : c.draws) hp.random.Queue({r});
        const int64_t draws = hp.random.draws;
        Hold({dik::SPACE});
        game.CheckFire();
        // Weapons 2 and 3 must take no draw, since an extra one would shift the random values of
        // whatever comes next.
        EXPECT_EQ(hp.random.draws - draws, static_cast<int64_t>(c.draws.size()));
        EXPECT_EQ(g.intAmmo, 9);
        EXPECT_EQ(g.lngScore, 95);
        ASSERT_EQ(hp.audio.played.size(), 1u);
        EXPECT_EQ(hp.audio.played[0], h.folder.File("shot.wav"));
        ASSERT_EQ(game.cPlayerBullets.Count(), static_cast<int32_t>(c.bullets.size()));
        for (size_t k = 0; k < c.bullets.size(); ++k) {
            SCOPED_TRACE("bullet " + std::to_string(k + 1));
            // The collection counts from 1, the vector from 0.
            const GeSprite& b = game.cPlayerBullets.Item(static_cast<int32_t>(k + 1));
            EXPECT_EQ(b.sSurfaceName, "Bullets");
            EXPECT_EQ(b.lOffsetX, c.sourceLeft);
            EXPECT_EQ(b.lOffsetY, 0);
            EXPECT_EQ(b.lWidth, c.width);
            EXPECT_EQ(b.lHeight, c.height);
            EXPECT_EQ(b.i, c.weapon);
            EXPECT_EQ(b.lx, 200 + c.bullets[k].dx);
            EXPECT_EQ(b.ly, 400 + c.bullets[k].dy);
            EXPECT_NEAR(b.lSpeedX, c.bullets[k].speedX, 1e-5);
            EXPECT_NEAR(b.lSpeedY, c.bullets[k].speedY, 1e-5);
        }
    }
}

TEST_F(FiringTest, TheReloadGate) {
    struct Case {
        const char* name;
        int16_t ammo;
        float lastReload;
        int16_t ammoAfter;
        float lastReloadAfter;
    };
    // The gate lies between 0.2 and 0.3 s. A full clip doesn't move its mark, so the first shot
    // after a long wait gets its round back at once.
    const Case cases[] = {
        {"full clip keeps its old mark", 20, 500, 20, 500},
        {"0.3 s since the last round", 5, 999.7f, 6, 1000},
        {"0.2 s since the last round", 5, 999.8f, 5, 999.8f},
        {"empty clip", 0, 0, 1, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.intAmmo = c.ammo;
        g.sngLastReload = c.lastReload;
        game.CheckReload();
        EXPECT_EQ(g.intAmmo, c.ammoAfter);
        EXPECT_EQ(g.sngLastReload, c.lastReloadAfter);
    }
}

}  // namespace
}  // namespace kelvo::test
