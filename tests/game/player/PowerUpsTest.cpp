// Power-ups and specials: the drop roll, the fall, collecting, and the timed
// specials with their extension, switching and expiry.
#include <map>
#include <memory>

#include "tests/game/enemies/FightFixture.h"

namespace kelvo::test {
namespace {

using PowerUps = Fight;

// A power-up of kind i as a kill drops it, its top-left at (lx, ly).
GeSprite& AddPowerUp(frmKelvo& game, int16_t kind, int32_t lx, int32_t ly) {
    auto p = game.oEngine->CreateSprite("PowerUps", 0, 0, 15, 15);
    p->i = kind;
    p->lx = lx;
    p->ly = ly;
    p->lSpeedY = 2;
    game.cPowerUps.Add(p);
    return *p;
}

TEST_F(PowerUps, EveryRollOfOneTo288GivesTheKindsInTheirProportions) {
    AddEnemy(1, 100.5f, 51.5f);
    std::vector<float> rolls;
    for (int k = 0; k < 288; ++k) rolls.push_back((static_cast<float>(k) + 0.5f) / 288);
    for (float r : rolls) {
        hp.random.Queue({r});
        game.AddRandomPowerUp(1);
    }
    std::map<int16_t, int> count;
    const std::map<int16_t, int32_t> left = {{1, 45}, {2, 0}, {3, 30}, {4, 15}, {5, 60}, {6, 75}};
    for (int32_t n = 1; n <= game.cPowerUps.Count(); ++n) {
        const GeSprite& p = game.cPowerUps.Item(n);
        ++count[p.i];
        EXPECT_EQ(p.sSurfaceName, "PowerUps");
        EXPECT_EQ((Rectangle{p.lOffsetX, p.lOffsetY, p.lWidth, p.lHeight}), (Rectangle{left.at(p.i), 0, 15, 15}));
        EXPECT_EQ(std::make_pair(p.lx, p.ly), std::make_pair(100, 52));
        EXPECT_EQ(p.lSpeedY, 2.0f);
    }
    EXPECT_EQ(count, (std::map<int16_t, int>{{1, 2}, {5, 4}, {6, 6}, {4, 8}, {3, 25}, {2, 51}}));
    EXPECT_EQ(game.cPowerUps.Count(), 96);  // the other 192 rolls drop nothing
    // Drawn from the roll in order: 1 to 2 the bubble, 97 the first blank.
    EXPECT_EQ(game.cPowerUps.Item(1).i, 1);
    EXPECT_EQ(game.cPowerUps.Item(96).i, 2);
}

TEST_F(PowerUps, APowerUpCollectedInItsOwnFrameIsReusedByTheNextDrop) {
    AddEnemy(1, 313, 428);            // right on the ship's centre
    hp.random.Queue({0.17f, 0.17f});  // two rolls of 49: score power-ups
    game.AddRandomPowerUp(1);
    ASSERT_EQ(game.cPowerUps.Count(), 1);
    const std::weak_ptr<GeSprite> first = game.cPowerUps.ItemPtr(1);
    game.DrawPowerUp();
    ASSERT_EQ(game.cPowerUps.Count(), 0);
    game.AddRandomPowerUp(1);
    ASSERT_EQ(game.cPowerUps.Count(), 1);
    EXPECT_EQ(game.cPowerUps.ItemPtr(1), first.lock());
}

TEST_F(PowerUps, FallFromTheRoundedCentre) {
    Ship(0, 360);  // out of the way
    struct Case {
        int32_t ly;
        std::vector<int32_t> then;
    } cases[] = {{101, {102, 104, 106}}, {100, {102, 104, 106}}, {477, {478, 480}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ly);
        game.cPowerUps.Clear();
        AddPowerUp(game, 2, 500, c.ly);
        for (int32_t y : c.then) {
            game.DrawPowerUp();
            ASSERT_EQ(game.cPowerUps.Count(), 1);
            EXPECT_EQ(game.cPowerUps.Item(1).ly, y);
        }
    }
    // At 480 it is still kept (drawn behind the status bar); at 482 it is gone.
    game.DrawPowerUp();
    EXPECT_EQ(game.cPowerUps.Count(), 0);
}

TEST_F(PowerUps, APowerUpIsDrawnWhereItFellTo) {
    AddPowerUp(game, 4, 500, 100).lOffsetX = 15;
    ClearScreen();
    game.DrawPowerUp();
    EXPECT_EQ(LitArea(), (Rectangle{500, 102, 15, 15}));
    EXPECT_TRUE(Shows("PowerUps", 15, 0, Rectangle{500, 102, 15, 15}));
}

TEST_F(PowerUps, CollectedWithinTheSumOfTheRadii) {
    // Ship 48 x 30 at (296, 428): centre (320, 443), radius 20 (19.5 to even);
    // the power-up's radius 8, so the limit is 28. With the 33-pixel image
    // the centre is (320, 444) and the radius still 20.
    struct Case {
        int32_t shipHeight;
        int32_t ly;  // before the fall; the centre after it is ly + 9.5 to even
        bool collected;
    } cases[] = {
        {30, 406, true},   // centre 416: distance 27
        {30, 405, false},  // centre 414: 29
        {33, 406, true},   // centre 416: exactly 28
        {33, 405, false},  // centre 414: 30
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.shipHeight << " ly " << c.ly);
        game.cPowerUps.Clear();
        g.lngScore = 0;
        Ship(296, 428, 48, c.shipHeight);
        AddPowerUp(game, 2, 312, c.ly);
        game.DrawPowerUp();
        EXPECT_EQ(game.cPowerUps.Count(), c.collected ? 0 : 1);
        EXPECT_EQ(g.lngScore, c.collected ? 1000 : 0);
    }
}

TEST_F(PowerUps, WhatEachKindGives) {
    struct Case {
        int16_t kind;
        float shield;
        int32_t score;
        float shieldAfter;
        int16_t special;
    } cases[] = {
        {2, 50, 1000, 50, 0}, {4, 50, 5000, 50, 0}, {3, 50, 0, 60, 0}, {3, 95, 0, 100, 0},
        {3, 100, 0, 100, 0},  {1, 50, 0, 50, 1},    {5, 50, 0, 50, 2}, {6, 50, 0, 50, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " shield " << c.shield);
        game.EndSpecial();
        g.lngScore = 0;
        g.sngShield = c.shield;
        AddPowerUp(game, c.kind, 312, 410);
        game.DrawPowerUp();
        EXPECT_EQ(game.cPowerUps.Count(), 0);
        EXPECT_EQ(g.lngScore, c.score);
        EXPECT_EQ(g.sngShield, c.shieldAfter);
        EXPECT_EQ(g.intSpecial, c.special);
        if (c.special != 0) {
            EXPECT_EQ(g.sngSpecialStart, 1000.0f);
            EXPECT_EQ(g.sngSpecialLength, 15.0f);
        }
    }
}

TEST_F(PowerUps, CollectingOneLeavesTheOthersInOrder) {
    AddPowerUp(game, 2, 10, 100);
    AddPowerUp(game, 2, 312, 410);  // collected
    AddPowerUp(game, 2, 30, 101);
    game.DrawPowerUp();
    ASSERT_EQ(game.cPowerUps.Count(), 2);
    EXPECT_EQ(std::make_pair(game.cPowerUps.Item(1).lx, game.cPowerUps.Item(1).ly), std::make_pair(10, 102));
    EXPECT_EQ(std::make_pair(game.cPowerUps.Item(2).lx, game.cPowerUps.Item(2).ly), std::make_pair(30, 102));
    EXPECT_EQ(g.lngScore, 1000);
}

TEST_F(PowerUps, TheSameSpecialAgainAddsItsLengthToWhatIsLeft) {
    game.BeginSpecial(2, 15);
    hp.clock.Set(1010);  // 5 seconds left
    AddPowerUp(game, 5, 312, 410);
    game.DrawPowerUp();
    EXPECT_EQ(g.intSpecial, 2);
    EXPECT_EQ(g.sngSpecialStart, 1010.0f);
    EXPECT_NEAR(g.sngSpecialLength, 20.0f, 1e-3);
    EXPECT_EQ(game.images, (std::vector<int16_t>{2, 2}));  // no switch back in between
    EXPECT_EQ(g.CurrentWeapon.intNumber, 2);
}

TEST_F(PowerUps, AnotherSpecialEndsTheRunningOneFirst) {
    struct Case {
        int16_t from, to;
        std::vector<int16_t> images;  // asked for by the switch
        int16_t weapon;
    } cases[] = {
        {2, 3, {1, 3}, 3},  // spread to laser: at once row 3 with image 3
        {3, 1, {1}, 1},     // laser to bubble: weapon 1, image 1
        {1, 2, {2}, 2},     // bubble to spread
        {0, 3, {3}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        game.EndSpecial();
        hp.clock.Set(1000);
        if (c.from != 0) game.BeginSpecial(c.from, 15);
        hp.clock.Set(1003);
        game.images.clear();
        game.BeginSpecial(c.to, 15);
        EXPECT_EQ(g.intSpecial, c.to);
        EXPECT_EQ(g.sngSpecialStart, 1003.0f);
        EXPECT_EQ(g.sngSpecialLength, 15.0f);
        EXPECT_EQ(game.images, c.images);
        EXPECT_EQ(g.CurrentWeapon.intNumber, c.weapon);
        EXPECT_EQ(g.CurrentWeapon.sngDamage, g.Weapons(c.weapon).sngDamage);
    }
}

TEST_F(PowerUps, ASpecialEndsInTheFirstFrameAfterItsTime) {
    for (int16_t special : {1, 2, 3}) {
        SCOPED_TRACE(special);
        hp.clock.Set(1000);
        game.BeginSpecial(special, 15);
        hp.clock.Set(1015);
        game.DoSpecial();
        EXPECT_EQ(g.intSpecial, special);
        game.images.clear();
        hp.clock.Set(1015.001f);
        game.DoSpecial();
        EXPECT_EQ(g.intSpecial, 0);
        EXPECT_EQ(g.sngSpecialStart, 0.0f);
        EXPECT_EQ(g.sngSpecialLength, 0.0f);
        EXPECT_EQ(game.images, special == 1 ? std::vector<int16_t>{} : std::vector<int16_t>{1});
        EXPECT_EQ(g.CurrentWeapon.intNumber, 1);
    }
}

TEST_F(PowerUps, TheBubbleIsDrawnAroundTheShipOnlyWhileItRuns) {
    Ship(200, 400);
    game.BeginSpecial(1, 15);
    ClearScreen();
    game.DoSpecial();
    const Rectangle at{187, 377, 75, 75};  // (lx - 13, ly - 23)
    EXPECT_EQ(LitArea(), at);
    EXPECT_TRUE(Shows("Shield", 0, 0, at));
    game.BeginSpecial(2, 15);
    ClearScreen();
    game.DoSpecial();
    EXPECT_EQ(LitArea(), (Rectangle{0, 0, 0, 0}));
}

}  // namespace
}  // namespace kelvo::test
