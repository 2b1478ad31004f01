// The ship: held keys and the band's clamps, the pause gate, the cross-hair
// lines and the picture of each image.
#include <gtest/gtest.h>

#include <vector>

#include "base/Color.h"
#include "base/Failure.h"
#include "tests/game/levels/PlayFixture.h"

namespace kelvo::test {
namespace {

// Drives the player's ship through the game's own key and drawing steps, then reads the outcome
// from the sprite, the shared game state or the pixels drawn. A chosen image sets the shared size
// at once but reaches the sprite only when the ship is drawn, so tests that depend on the sprite's
// size draw before they press keys. Cases in a loop share one game, so each sets again whatever
// the last one may have changed.
class ShipTest : public PlayFixture {
protected:
    GeSprite& Ship() { return *game.oPlayer; }
    // Takes the image as the game does: chosen, then reaching the sprite at
    // the next drawing.
    void UseImage(int16_t image) {
        game.SetPlayerImage(image);
        game.DrawMyShip();
    }
};

// The bottom limit follows the image's height: 460 - 30 = 430 for image 1 and 460 - 33 = 427 for
// image 3. The right limit is 640 - 48 = 592. Opposite keys are applied and clamped one after the
// other, left before right and up before down: from x 5, left gives -5, clamped to 0, then right
// gives 10.
TEST_F(ShipTest, HeldKeysMoveTenPixelsAFrameWithinTheBand) {
    struct Case {
        const char* name;
        int16_t image;
        int32_t x, y;
        std::vector<int> keys;
        bool vertical;  // which coordinate the frames are checked on
        // The expected coordinate after each frame, with the keys held throughout.
        std::vector<int32_t> frames;
    };
    const Case cases[] = {
        {"up from the start", 1, 320, 428, {dik::UP}, true, {418, 408, 398, 388, 378, 368, 360, 360}},
        {"down, image 1", 1, 320, 418, {dik::DOWN}, true, {428, 430, 430}},
        {"down, image 3", 3, 320, 407, {dik::DOWN}, true, {417, 427, 427}},
        {"left onto the edge", 1, 22, 400, {dik::LEFT}, false, {12, 2, 0, 0}},
        {"right onto the edge", 1, 570, 400, {dik::RIGHT}, false, {580, 590, 592, 592}},
        {"left and right cancel", 1, 320, 400, {dik::LEFT, dik::RIGHT}, false, {320, 320}},
        {"left and right at the edge", 1, 5, 400, {dik::LEFT, dik::RIGHT}, false, {10, 10, 10}},
        {"up and down cancel", 1, 320, 400, {dik::UP, dik::DOWN}, true, {400, 400}},
        {"up and down at the top", 1, 320, 365, {dik::UP, dik::DOWN}, true, {370, 370}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseImage(c.image);
        Ship().lx = c.x;
        Ship().ly = c.y;
        // Keys stay down until released, so the last case's keys would otherwise move this one
        // too.
        h.hp.keyboard.ReleaseAll();
        for (int k : c.keys) hp.keyboard.Press(k);
        for (size_t f = 0; f < c.frames.size(); ++f) {
            game.oInput->CheckAllKeys();
            game.CheckKeysDuringGame();
            EXPECT_EQ(c.vertical ? Ship().ly : Ship().lx, c.frames[f]) << "frame " << f + 1;
            // The coordinate across the movement must stay where the case put it.
            EXPECT_EQ(c.vertical ? Ship().lx : Ship().ly, c.vertical ? c.x : c.y) << "frame " << f + 1;
        }
    }
}

// At 430 the 33-pixel image ends at 463, past the band's 460, and stays there while no key is
// held. Down then takes it to 440, which the clamp brings back to 427.
TEST_F(ShipTest, ALargerImageReachesTheClampOnlyAtTheNextDownPress) {
    UseImage(1);
    Ship().ly = 430;
    UseImage(3);
    Hold({});
    game.CheckKeysDuringGame();
    EXPECT_EQ(Ship().ly, 430);
    EXPECT_EQ(Ship().lHeight, 33);
    Hold({dik::DOWN});
    game.CheckKeysDuringGame();
    EXPECT_EQ(Ship().ly, 427);
}

// Return 0.3 seconds after the last pause start is ignored, while 0.5 seconds after it opens the
// pause. A game already paused keeps its times and menu position.
TEST_F(ShipTest, ReturnOpensThePauseBehindItsGate) {
    struct Case {
        float pauseStart, clock;
        bool alreadyPaused, opens;
    };
    const Case cases[] = {
        {0, 100, false, true},
        {99.7f, 100, false, false},
        {99.5f, 100, false, true},
        {90, 100, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock - c.pauseStart);
        game.blnPaused = c.alreadyPaused;
        g.sngPauseStart = c.pauseStart;
        g.sngMenuKeyTime = 0;
        // Starts away from 1, so that the reset on opening shows.
        g.intMenuItem = g.intMenuPage = 3;
        SetClock(c.clock);
        Hold({dik::RETURN});
        game.CheckKeysDuringGame();
        EXPECT_EQ(game.blnPaused, c.opens || c.alreadyPaused);
        EXPECT_EQ(g.sngPauseStart, c.opens ? c.clock : c.pauseStart);
        EXPECT_EQ(g.sngMenuKeyTime, c.opens ? c.clock : 0);
        EXPECT_EQ(g.intMenuItem, c.opens ? 1 : 3);
        EXPECT_EQ(g.intMenuPage, c.opens ? 1 : 3);
    }
}

// The centre is half the sprite's size from its corner: 320 + 24 = 344 across, 428 + 15 = 443 down
// for image 1.
TEST_F(ShipTest, TheCrossHairRunsThroughTheShipsCentre) {
    const uint16_t green = PackRgb565(Rgb(0, 10, 0));
    struct Case {
        int16_t image;
        int32_t x, y, cx, cy;
    };
    // A 33-pixel image at 428 has its centre at 444.5, taken to 444.
    for (const Case c : {Case{1, 320, 428, 344, 443}, Case{3, 320, 428, 344, 444}, Case{1, 0, 360, 24, 375}}) {
        SCOPED_TRACE(c.image);
        UseImage(c.image);
        Ship().lx = c.x;
        Ship().ly = c.y;
        game.oEngine->Clear(0);
        game.DrawMyShipGridLines();
        for (int32_t x : {0, 100, 639}) EXPECT_EQ(Back().Pixel(x, c.cy), green) << "x " << x;
        for (int32_t y : {0, 200, 479}) EXPECT_EQ(Back().Pixel(c.cx, y), green) << "y " << y;
        // Column 100 and row 200 are clear of the crossing line in every case, so black neighbours
        // here prove each line one pixel thick.
        EXPECT_EQ(Back().Pixel(100, c.cy - 1), 0);
        EXPECT_EQ(Back().Pixel(100, c.cy + 1), 0);
        EXPECT_EQ(Back().Pixel(c.cx - 1, 200), 0);
        EXPECT_EQ(Back().Pixel(c.cx + 1, 200), 0);
    }
}

TEST_F(ShipTest, TheShipIsDrawnWithItsImagesPicture) {
    const Surface* sheet = game.oEngine->FindSurface("MyShip");
    ASSERT_NE(sheet, nullptr);
    for (int16_t image = 1; image <= 3; ++image) {
        SCOPED_TRACE(image);
        game.SetPlayerImage(image);
        Ship().lx = 300;
        Ship().ly = 400;
        game.oEngine->Clear(0);
        game.DrawMyShip();
        EXPECT_EQ(Ship().lOffsetX, (image - 1) * 60);
        EXPECT_EQ(Ship().lWidth, 48);
        EXPECT_EQ(Ship().lHeight, image == 3 ? 33 : 30);
        int lit = 0;
        for (int32_t y = 0; y < Ship().lHeight; ++y) {
            for (int32_t x = 0; x < 48; ++x) {
                // Pictures start 60 pixels apart in the sheet, though only 48 are drawn. Pixels in
                // the colour key must leave the cleared background at 0.
                const uint16_t src = sheet->Pixel((image - 1) * 60 + x, y);
                ASSERT_EQ(Back().Pixel(300 + x, 400 + y), src == sheet->ColorKey() ? 0 : src) << x << ", " << y;
                lit += src != sheet->ColorKey();
            }
        }
        EXPECT_GT(lit, 100) << "the picture has a ship in it";
        EXPECT_EQ(Back().Pixel(300 + 48, 400), 0);
    }
}

TEST_F(ShipTest, SetPlayerImageSizes) {
    struct Case {
        int16_t num, width, height;
    };
    // Starts at the taller image, so the first case has to change the height.
    game.SetPlayerImage(3);
    // An unknown number keeps the last size.
    for (const Case c : {Case{1, 48, 30}, Case{3, 48, 33}, Case{7, 48, 33}, Case{2, 48, 30}, Case{0, 48, 30}}) {
        game.SetPlayerImage(c.num);
        EXPECT_EQ(g.intPlayerImage, c.num);
        EXPECT_EQ(g.intPlayerWidth, c.width) << c.num;
        EXPECT_EQ(g.intPlayerHeight, c.height) << c.num;
    }
}

// The offset is (number - 1) * 60 and must fit -32768 to 32767: 547 gives 32760 and -545 gives
// -32760, while 548 and -546 give 32820 and -32820.
TEST_F(ShipTest, TheImageOffsetIsWorkedInSixteenBits) {
    struct Case {
        int16_t num;
        bool fails;
    } cases[] = {{547, false}, {548, true}, {-545, false}, {-546, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.num);
        game.SetPlayerImage(c.num);
        if (c.fails) {
            // Choosing the number succeeds; the failure comes only when the ship is drawn.
            EXPECT_THROW(game.DrawMyShip(), GameFailure);
        } else {
            game.DrawMyShip();
            EXPECT_EQ(Ship().lOffsetX, (c.num - 1) * 60);
        }
    }
}

TEST_F(ShipTest, APassOfPlayShowsTheShipWhereTheGameStarts) {
    // A held arrow key would move the ship off its starting place, 320, 428.
    hp.keyboard.ReleaseAll();
    hp.display.keepLastFrame = true;
    h.Pass();
    const Surface* frame = hp.display.LastFrame();
    ASSERT_NE(frame, nullptr);
    const Surface* sheet = game.oEngine->FindSurface("MyShip");
    int same = 0, lit = 0;
    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 48; ++x) {
            const uint16_t src = sheet->Pixel(x, y);
            // The background shows through here, so these pixels say nothing about the ship.
            if (src == sheet->ColorKey()) continue;
            ++lit;
            same += frame->Pixel(320 + x, 428 + y) == src;
        }
    }
    EXPECT_GT(lit, 100);
    EXPECT_GT(same, lit * 9 / 10) << "enemy bullets or explosions may cover a few pixels";
}

}  // namespace
}  // namespace kelvo::test
