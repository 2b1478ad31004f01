// Sprites drawn into a real 640 x 480 back buffer: the clip arithmetic with
// its divisions by the rounded zoom, and every case that draws nothing.
#include <gtest/gtest.h>

#include <climits>

#include "engine/Ge2DEngine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/Bitmap.h"
#include "tests/support/Pixels.h"
#include "tests/support/TestFolder.h"

namespace kelvo {
namespace {

// Draws one 30 x 30 tile through a headless engine and compares the entire 640 x 480 back buffer
// with a picture computed from two rectangles. SetUp opens the display before it loads the tile,
// and the sprites made here refer to that tile by its registered name. A clipping case passes only
// if the visible part lands in the right place, shows the right part of the tile and leaves
// everything around it black. Cases that must draw nothing go through the same comparison with
// empty rectangles.
class DrawSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.Init(640, 480, 16, true));
        test::WriteBitmap(folder.File("tile.bmp"), 30, 30, test::CoordinateColour);
        ASSERT_TRUE(engine.LoadSurface("Tile", folder.File("tile.bmp"), 30, 30, 0));
    }
    GeSprite Sprite(int32_t x, int32_t y, double zoom = 1) {
        GeSprite s;
        Ge2DEngine::CreateSpriteInto(s, "tile", 0, 0, 30, 30);  // any letter case finds it
        s.lx = x;
        s.ly = y;
        s.lZoom(zoom);
        return s;
    }
    // Every pixel of the back buffer: inside d the nearest source pixel of s,
    // black elsewhere.
    void ExpectDrawn(const Rect& d, const Rect& s) {
        // Integer division picks the source pixel: with 30 source columns on 12 screen columns,
        // column 5 shows 5 * 30 / 12 = 12. An empty d returns 0 before its zero width could
        // divide.
        test::ExpectPixels(*engine.oBackBuffer, [&](int x, int y) -> uint16_t {
            if (x < d.left || x >= d.right || y < d.top || y >= d.bottom) return 0;
            return test::CoordinatePixel(s.left + (x - d.left) * s.Width() / d.Width(),
                                         s.top + (y - d.top) * s.Height() / d.Height());
        });
    }
    // The order of these three matters: hp is built from the folder's path and engine from hp, and
    // they are destroyed in reverse.
    test::TestFolder folder{false};
    headless::HeadlessPlatform hp{folder.Path()};
    Ge2DEngine engine{hp.Get()};
};

// A placement and the two rectangles it must clip to: dst on the screen, src inside the tile, with
// right and bottom exclusive.
struct ClipCase {
    const char* name;
    int32_t x, y;
    double zoom;
    Rect dst, src;
};

TEST_F(DrawSpriteTest, ClipsToTheScreen) {
    // At zoom 2 the tile covers -10 to 50, and the 10 hidden screen columns are 10 / 2 = 5 tile
    // columns, so src starts at 5. At zoom 0.4 it covers 30 * 0.4 = 12 pixels.
    const ClipCase cases[] = {
        {"inside", 100, 100, 1, {100, 100, 130, 130}, {0, 0, 30, 30}},
        {"left edge", -10, 100, 1, {0, 100, 20, 130}, {10, 0, 30, 30}},
        {"right edge", 630, 100, 1, {630, 100, 640, 130}, {0, 0, 10, 30}},
        {"right edge exactly 640", 610, 100, 1, {610, 100, 640, 130}, {0, 0, 30, 30}},
        {"bottom edge", 0, 470, 1, {0, 470, 30, 480}, {0, 0, 30, 10}},
        {"top edge", 50, -25, 1, {50, 0, 80, 5}, {0, 25, 30, 30}},
        {"zoom 2 at the left", -10, 0, 2, {0, 0, 50, 60}, {5, 0, 30, 30}},
        {"zoom 0.4 unclipped", 200, 200, 0.4, {200, 200, 212, 212}, {0, 0, 30, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole buffer is compared, so pixels left from the previous case would fail this one.
        engine.Clear(0);
        engine.DrawSprite(Sprite(c.x, c.y, c.zoom));
        ExpectDrawn(c.dst, c.src);
    }
}

TEST_F(DrawSpriteTest, DrawsNothingAndReportsNothing) {
    GeSprite unknown = Sprite(100, 100);
    unknown.sSurfaceName = "Nowhere";
    GeSprite overflow = Sprite(100, 100);
    // Adding the 30-pixel width to this offset passes the 32-bit range.
    overflow.lOffsetX = INT32_MAX;
    GeSprite farOff = Sprite(100, 100);
    // Here it is the right edge on the screen that overflows.
    farOff.lx = INT32_MAX - 5;
    // The 0.4 case would still have two columns on the screen, as -10 + 12 = 2, but it needs a
    // clip and so draws nothing.
    GeSprite cases[] = {
        Sprite(640, 100),       // wholly right of the screen
        Sprite(-30, 100),       // wholly left of it
        Sprite(100, 480),       // below it
        Sprite(-10, 100, 0.4),  // a clip with the zoom rounding to 0
        unknown,
        overflow,
        farOff,
    };
    for (const auto& s : cases) {
        engine.Clear(0);
        EXPECT_NO_THROW(engine.DrawSprite(s));
        ExpectDrawn(Rect{}, Rect{});
    }
}

TEST_F(DrawSpriteTest, ColourKeyIsTransparent) {
    test::WriteBitmap(folder.File("ring.bmp"), 4, 4,
                      [](int x, int y) { return (x == 0 || x == 3 || y == 0 || y == 3) ? 0xFFFFFFu : 0u; });
    ASSERT_TRUE(engine.LoadSurface("Ring", folder.File("ring.bmp"), 4, 4, 0));
    // A background that is neither black nor white shows whether a black pixel was copied or
    // skipped.
    engine.oBackBuffer->BltColorFill(Rect{0, 0, 640, 480}, 0x1234);
    GeSprite s;
    Ge2DEngine::CreateSpriteInto(s, "Ring", 0, 0, 4, 4);
    s.lx = 10;
    s.ly = 10;
    engine.DrawSprite(s);
    EXPECT_EQ(engine.oBackBuffer->Pixel(10, 10), 0xFFFF);
    EXPECT_EQ(engine.oBackBuffer->Pixel(11, 11), 0x1234);  // black left out
}

TEST(GeSpriteTest, ZoomGuardAndNewSprite) {
    headless::HeadlessPlatform hp;
    Ge2DEngine engine(hp.Get());
    auto s = engine.CreateSprite("Bullets", 15, 0, 5, 5);
    EXPECT_EQ(s->lOffsetX, 15);
    EXPECT_EQ(s->lOffsetY, 0);
    EXPECT_EQ(s->lWidth, 5);
    EXPECT_EQ(s->lHeight, 5);
    EXPECT_EQ(s->lx, 0);
    EXPECT_EQ(s->ly, 0);
    EXPECT_EQ(s->sSurfaceName, "Bullets");
    EXPECT_EQ(s->lZoom(), 1.0);
    // The setter replaces exactly zero with 0.001, while a negative zoom passes unchanged.
    s->lZoom(0);
    EXPECT_EQ(s->lZoom(), 0.001);
    s->lZoom(-2);
    EXPECT_EQ(s->lZoom(), -2.0);
    s->aZoom = 0;  // the storage itself is not guarded
    EXPECT_EQ(s->lZoom(), 0.0);
}

}  // namespace
}  // namespace kelvo
