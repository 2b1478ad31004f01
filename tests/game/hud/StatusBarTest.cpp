// The status bar on pixels: the border, one icon per round in the current
// weapon's picture, the shield and special bars; and the text's font state.
#include <gtest/gtest.h>

#include "tests/game/screens/ScreenFixture.h"

namespace kelvo {
namespace {

class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.MakeSurface("Bullets", 45, 15);
        t.MakeSurface("StatusBars", 500, 32);
    }
    void Weapon(int16_t number, int16_t w, int16_t h) {
        t.game.g.CurrentWeapon.intNumber = number;
        t.game.g.CurrentWeapon.intBulletWidth = w;
        t.game.g.CurrentWeapon.intBulletHeight = h;
    }
    test::ScreenGame t;
};

TEST_F(StatusBarTest, BorderAtTheBottom) {
    t.MakeSurface("Border", 640, 20);
    t.game.DrawBottomStuff();
    EXPECT_EQ(t.Back().Pixel(0, 460), test::CoordinatePixel(0, 0));
    EXPECT_EQ(t.Back().Pixel(639, 479), test::CoordinatePixel(639, 19));
    EXPECT_EQ(t.Lit({0, 0, 640, 460}), 0);
}

TEST_F(StatusBarTest, OneIconPerRoundOfTheCurrentWeapon) {
    const struct {
        int16_t number, w, h;
        int32_t step, top;
    } weapons[] = {{1, 5, 11, 7, 464}, {2, 5, 5, 7, 467}, {3, 3, 15, 5, 462}};
    const int16_t clips[] = {20, 3, 0};
    for (const auto& wp : weapons) {
        for (int16_t ammo : clips) {
            SCOPED_TRACE(testing::Message() << "weapon " << wp.number << ", " << ammo << " rounds");
            t.game.oEngine->Clear(0);
            Weapon(wp.number, wp.w, wp.h);
            t.game.g.intAmmo = ammo;
            t.game.DrawBottomStuff();
            for (int k = 1; k <= ammo; ++k) {
                const int32_t x = 5 + wp.step * (k - 1);
                // The icon's top-left is the weapon's cell on the sheet.
                EXPECT_EQ(t.Back().Pixel(x, wp.top), test::CoordinatePixel((wp.number - 1) * 15, 0)) << "icon " << k;
                EXPECT_EQ(t.Lit({x, wp.top, x + wp.w, wp.top + wp.h}), wp.w * wp.h) << "icon " << k;
            }
            EXPECT_EQ(t.Lit({0, 440, 151, 480}), ammo * wp.w * wp.h);
        }
    }
    // The last icon of a full clip.
    Weapon(1, 5, 11);
    t.game.g.intAmmo = 20;
    t.game.oEngine->Clear(0);
    t.game.DrawBottomStuff();
    EXPECT_EQ(t.Lit({138, 464, 143, 475}), 55);
    EXPECT_EQ(t.Lit({143, 440, 151, 480}), 0);
}

TEST_F(StatusBarTest, ShieldBarThreePixelsPerPoint) {
    const struct {
        float shield;
        int width;
    } cases[] = {{100, 298}, {50, 148}, {1, 1}, {0.6f, 0}, {0, 0}, {-5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shield);
        t.game.oEngine->Clear(0);
        t.game.g.sngShield = c.shield;
        t.game.DrawBottomStuff();
        EXPECT_EQ(t.Lit({0, 440, 640, 480}), c.width * 16);
        if (c.width > 0) {
            EXPECT_EQ(t.Back().Pixel(151, 462), test::CoordinatePixel(0, 0));
            EXPECT_NE(t.Back().Pixel(150 + c.width, 477), 0);
            EXPECT_EQ(t.Back().Pixel(151 + c.width, 477), 0);
        }
    }
}

TEST_F(StatusBarTest, SpecialBarShowsTheTimeLeft) {
    const struct {
        int16_t special;
        float length, elapsed;
        int width;
    } cases[] = {
        {1, 15, 7.5f, 50},   // half the time left
        {2, 15, 0, 100},     // just begun
        {3, 15, 15.5f, 0},   // run out: gone in the same frame
        {0, 15, 1, 0},       // no special
        {1, 0, -1, 0},       // no length
        {1, 15, 14.99f, 0},  // less than half a pixel left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.elapsed << " of " << c.length);
        t.game.oEngine->Clear(0);
        t.game.g.intSpecial = c.special;
        t.game.g.sngSpecialLength = c.length;
        t.game.g.sngSpecialStart = t.Now() - c.elapsed;
        t.game.DrawBottomStuff();
        EXPECT_EQ(t.Lit({0, 440, 640, 480}), c.width * 16);
        if (c.width > 0) {
            EXPECT_EQ(t.Back().Pixel(451, 462), test::CoordinatePixel(0, 16));
            EXPECT_EQ(t.Back().Pixel(451 + c.width, 462), 0);
        }
    }
}

TEST_F(StatusBarTest, TextInVerdanaEightBoldWhiteTransparent) {
    // Whatever the menu left selected.
    t.game.oFont = FontDesc{"Arial", 40, false, false};
    t.Back().SetFontTransparency(false);
    t.game.DrawText();
    EXPECT_EQ(t.Back().Font(), (FontDesc{"Verdana", 8, true, false}));
    EXPECT_TRUE(t.Back().FontTransparency());
    EXPECT_EQ(t.Back().ForeColor(), Rgb(255, 255, 255));
}

TEST_F(StatusBarTest, ScoreStartsAtTheFieldsLeftAndKeepsItsWidth) {
    if (!test::TextIsDrawn()) GTEST_SKIP() << "the text renderer draws nothing yet";
    // The leading blanks push a short score to the right; a full one starts at 558.
    auto leftmost = [&](int32_t score) {
        t.game.oEngine->Clear(0);
        t.game.g.lngScore = score;
        t.game.DrawText();
        for (int x = 540; x < 640; ++x)
            if (t.Lit({x, 455, x + 1, 480}) > 0) return x;
        return 640;
    };
    const int full = leftmost(2147483647), small = leftmost(0);
    EXPECT_GE(full, 558);
    EXPECT_LT(full, 562);
    EXPECT_GT(small, full + 20);
    // The frame rate in the top-left corner.
    EXPECT_GT(t.Lit({5, 0, 40, 15}), 0);
}

}  // namespace
}  // namespace kelvo
