// The drawing conventions of Surface on real pixels: boxes and lines leave
// their right, bottom and end pixels out, circles fill the box x - r .. x + r,
// colours arrive with red in the low byte, blits key, scale and clip, and
// damaged, endless or unreadable bitmap files are refused with the file named.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Failure.h"
#include "base/LittleEndian.h"
#include "media/BitmapFile.h"
#include "media/Surface.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TestFolder.h"

namespace kelvo {
namespace {

// The drawing tests make a small Surface, set its colours and fill style, draw, and read the
// result back with Pixel against positions worked out in the test itself. Many of them count on a
// new Surface being all 0, so that whatever Lit returns was drawn; where 0 could hide a mistake
// the surface is first filled with another value. The file tests build a bitmap in memory with
// Bitmap, damage copies of it where a refusal is wanted, and pass the written file to
// Surface::LoadBitmap. There a null result must come with an error that holds the path.
constexpr uint16_t kRed = PackRgb565(Rgb(255, 0, 0));
constexpr uint16_t kBlue = PackRgb565(Rgb(0, 0, 255));
constexpr uint16_t kGreen = PackRgb565(Rgb(0, 255, 0));

// The pixels that are not 0, as (x, y) pairs in row order.
std::vector<std::pair<int, int>> Lit(const Surface& s) {
    // Callers compare this list as a whole, so their expected pixels must be listed by row and
    // then by x, whichever way the shape was drawn. Anything drawn in colour 0 does not show up.
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            if (s.Pixel(x, y) != 0) out.emplace_back(x, y);
        }
    }
    return out;
}

TEST(SurfaceColour, PacksRedFromTheLowByte) {
    struct Case {
        uint32_t rgb;
        uint16_t pixel;
    };
    // Red and blue keep their top five bits, green its top six. Rgb(8, 4, 8) is the smallest step
    // in each, 1 << 11 | 1 << 5 | 1 = 0x0821, and Rgb(7, 3, 7) falls just short of it in all
    // three.
    const Case cases[] = {
        {Rgb(255, 0, 0), 0xF800}, {Rgb(0, 255, 0), 0x07E0}, {Rgb(0, 0, 255), 0x001F}, {Rgb(255, 255, 255), 0xFFFF},
        {Rgb(8, 4, 8), 0x0821},   {Rgb(7, 3, 7), 0x0000},   {0x0000FF, 0xF800},  // a raw 0x0000FF is red, not blue
    };
    for (const Case& c : cases) {
        Surface s(4, 4);
        s.SetForeColor(c.rgb);
        // The end point is left out, so this paints the single pixel (0, 0).
        s.DrawLine(0, 0, 1, 0);
        EXPECT_EQ(s.Pixel(0, 0), c.pixel) << std::hex << c.rgb;
    }
}

// A fill touches exactly the clipped rectangle, whether it covers whole rows
// (one fill of the block) or parts of them, in colours whose two bytes are
// alike or differ.
TEST(SurfaceFill, FillsExactlyTheClippedRectangle) {
    // In order: the whole surface, whole rows reaching past both sides, the last row reaching past
    // the bottom, a part inside, a corner of which only (0, 0) is on the surface, and an empty one
    // with left equal to right.
    const Rect rects[] = {{0, 0, 7, 5}, {-3, 1, 9, 3}, {0, 4, 7, 9}, {2, 1, 5, 4}, {-2, -2, 1, 1}, {3, 3, 3, 5}};
    for (const uint16_t pixel : {uint16_t{0}, uint16_t{0xFFFF}, uint16_t{0x2121}, uint16_t{0x1234}}) {
        for (const Rect& r : rects) {
            Surface s(7, 5);
            // The background differs at every pixel, from 0x0800 to 0x0826, and never equals one
            // of the fill colours, so both a missed pixel and a stray one show.
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 7; ++x) s.SetPixel(x, y, static_cast<uint16_t>(0x0800 + 8 * y + x));
            s.BltColorFill(r, pixel);
            for (int y = 0; y < 5; ++y) {
                for (int x = 0; x < 7; ++x) {
                    const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                    EXPECT_EQ(s.Pixel(x, y), inside ? pixel : 0x0800 + 8 * y + x)
                        << std::hex << pixel << std::dec << " in " << r.left << "," << r.top << " to " << r.right << ","
                        << r.bottom << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(SurfaceBox, LeavesTheRightAndBottomEdgeOut) {
    Surface s(20, 20);
    s.SetForeColor(Rgb(255, 0, 0));
    // x runs over 5 alone and y over 7 and 8. A box one pixel wide is all outline, so the fill
    // style does not matter here.
    s.DrawBox(5, 7, 6, 9);  // (x, y) to (x + 1, y + 2)
    const std::vector<std::pair<int, int>> expected = {{5, 7}, {5, 8}};
    EXPECT_EQ(Lit(s), expected);
}

TEST(SurfaceBox, OutlineAndSolidFillStyles) {
    for (const int style : {0, 1}) {
        Surface s(20, 20);
        s.SetForeColor(Rgb(255, 0, 0));
        s.SetFillColor(Rgb(0, 0, 255));
        s.SetFillStyle(style);
        // The larger corner is the one left out, even though it is given first: x covers 10 to 14
        // and y 10 to 13.
        s.DrawBox(15, 14, 10, 10);  // corners given in either order
        // The loops go past the box on every side, so an outline drawn one pixel too far is caught
        // as well.
        for (int y = 9; y <= 15; ++y) {
            for (int x = 9; x <= 16; ++x) {
                const bool inside = x >= 10 && x <= 14 && y >= 10 && y <= 13;
                const bool border = inside && (x == 10 || x == 14 || y == 10 || y == 13);
                // Style 0 paints the inside in the fill colour; style 1 leaves it as it was, here
                // 0.
                const uint16_t want = !inside ? 0 : border ? kRed : style == 0 ? kBlue : 0;
                EXPECT_EQ(s.Pixel(x, y), want) << "style " << style << " at " << x << "," << y;
            }
        }
    }
}

TEST(SurfaceBox, ClipsToTheSurface) {
    Surface s(8, 8);
    s.SetForeColor(Rgb(255, 0, 0));
    s.SetFillColor(Rgb(0, 0, 255));
    s.SetFillStyle(0);
    // The left and top outlines lie at -5, off the surface, so (0, 0) belongs to the inside.
    // Clipping must cut the box, not move its outline to the surface's edge.
    s.DrawBox(-5, -5, 3, 3);
    s.DrawBox(6, 6, 100, 100);
    EXPECT_EQ(s.Pixel(0, 0), kBlue);  // interior of the first box
    EXPECT_EQ(s.Pixel(2, 0), kRed);   // its right edge, x = 3 - 1
    EXPECT_EQ(s.Pixel(3, 3), 0);
    EXPECT_EQ(s.Pixel(6, 6), kRed);  // corner of the second
    // The second box has its far outline at 99, so the surface's last pixel is still inside.
    EXPECT_EQ(s.Pixel(7, 7), kBlue);
}

TEST(SurfaceCircle, FillsTheBoxAroundTheCentre) {
    Surface s(220, 220);
    s.SetForeColor(Rgb(255, 0, 0));
    s.SetFillColor(Rgb(0, 0, 255));
    s.SetFillStyle(0);
    // The box runs from 101 - 50 = 51 up to but not including 151. Its middle is therefore 100.5,
    // and x mirrors to 201 - x.
    s.DrawCircle(101, 101, 50);
    // The limits start the wrong way round, so if nothing is drawn the four checks after the loop
    // fail.
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    for (const auto& [x, y] : Lit(s)) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        // The disc is symmetric about the middle of its box, 100.5.
        EXPECT_EQ(s.Pixel(201 - x, y), s.Pixel(x, y)) << x << "," << y;
        EXPECT_EQ(s.Pixel(x, 201 - y), s.Pixel(x, y)) << x << "," << y;
    }
    EXPECT_EQ(minX, 51);
    EXPECT_EQ(maxX, 150);
    EXPECT_EQ(minY, 51);
    EXPECT_EQ(maxY, 150);
    // The disc has an even height, so rows 100 and 101 are both middle rows and both reach the
    // sides of the box.
    EXPECT_EQ(s.Pixel(51, 101), kRed);
    EXPECT_EQ(s.Pixel(150, 100), kRed);
    EXPECT_EQ(s.Pixel(52, 101), kBlue);
    EXPECT_EQ(s.Pixel(101, 101), kBlue);
    EXPECT_EQ(s.Pixel(51, 51), 0);  // the box's corner is outside the disc
    // Every row of the box has its outline at both ends.
    for (int y = 51; y <= 150; ++y) {
        int first = -1;
        for (int x = 51; x <= 150 && first < 0; ++x) {
            if (s.Pixel(x, y) != 0) first = x;
        }
        // Stops before first is used as a coordinate; -1 means the row had no pixel at all.
        ASSERT_GE(first, 0) << "row " << y;
        EXPECT_EQ(s.Pixel(first, y), kRed) << "row " << y;
        EXPECT_EQ(s.Pixel(201 - first, y), kRed) << "row " << y;
    }
}

TEST(SurfaceCircle, OutlineOnlyLeavesTheInsideAlone) {
    Surface s(220, 220);
    // On a green ground an inside painted with 0 would be noticed, which on a new surface it would
    // not.
    s.BltColorFill(Rect{0, 0, 220, 220}, kGreen);
    s.SetForeColor(Rgb(255, 0, 0));
    s.SetFillStyle(1);
    s.DrawCircle(101, 101, 50);
    EXPECT_EQ(s.Pixel(101, 101), kGreen);
    EXPECT_EQ(s.Pixel(101, 51), kRed);
    EXPECT_EQ(s.Pixel(101, 150), kRed);
    // Rows 50 and 151 are the first ones outside the box, which covers 51 to 150.
    EXPECT_EQ(s.Pixel(101, 50), kGreen);
    EXPECT_EQ(s.Pixel(101, 151), kGreen);
    int outline = 0;
    for (int y = 0; y < 220; ++y) {
        for (int x = 0; x < 220; ++x) outline += s.Pixel(x, y) == kRed;
    }
    // About the circumference, 2 pi 50: a thin ring, not a disc.
    EXPECT_GT(outline, 250);
    // A filled disc of this radius would have about 7850 pixels.
    EXPECT_LT(outline, 450);
}

TEST(SurfaceCircle, SmallAndClippedCircles) {
    Surface s(10, 10);
    s.SetForeColor(Rgb(255, 0, 0));
    // The smallest circle: its box is 4 to 5 both ways, and all four pixels are outline.
    s.DrawCircle(5, 5, 1);
    const std::vector<std::pair<int, int>> square = {{4, 4}, {5, 4}, {4, 5}, {5, 5}};
    EXPECT_EQ(Lit(s), square);
    Surface none(10, 10);
    none.SetForeColor(Rgb(255, 0, 0));
    none.DrawCircle(5, 5, 0);
    // A radius of zero or less draws nothing at all, not even the centre.
    none.DrawCircle(5, 5, -3);
    EXPECT_TRUE(Lit(none).empty());
    // A huge circle mostly off the surface: the surface lies inside it.
    Surface t(10, 10);
    t.SetForeColor(Rgb(255, 0, 0));
    t.SetFillColor(Rgb(0, 0, 255));
    t.SetFillStyle(0);
    // Twice this radius, or its square, does not fit in 32 bits, so the circle only comes out
    // right if the arithmetic is done in a wider type.
    t.DrawCircle(3, 4, 2000000000);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) EXPECT_EQ(t.Pixel(x, y), kBlue) << x << "," << y;
    }
}

TEST(SurfaceLine, LeavesTheEndPointOut) {
    struct Case {
        int x1, y1, x2, y2;
        std::vector<std::pair<int, int>> lit;
    };
    // Which end is dropped depends on the direction: 2 to 6 paints 2 to 5, while 6 to 2 paints 3
    // to 6. The last two cases start at the limits of int32_t; from INT32_MIN to 1 is 2147483649
    // steps, more than an int32_t holds, and the line must still be clipped to the few pixels on
    // the surface.
    const Case cases[] = {
        {2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {6, 3, 2, 3, {{3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {1, 1, 1, 4, {{1, 1}, {1, 2}, {1, 3}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {4, 4, 4, 4, {}},
        {-3, 2, 2, 2, {{0, 2}, {1, 2}}},  // clipped at the left edge
        {1, 4, 1, 1, {{1, 2}, {1, 3}, {1, 4}}},
        {5, -2, 5, 2, {{5, 0}, {5, 1}}},
        {10, 1, 5, 1, {{6, 1}, {7, 1}}},
        {9, 0, 9, 5, {}},
        {0, 9, 5, 9, {}},
        {INT32_MAX, 0, 0, 0, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}},
        {3, INT32_MIN, 3, 1, {{3, 0}}},
    };
    for (const Case& c : cases) {
        Surface s(8, 8);
        s.SetForeColor(Rgb(255, 255, 255));
        s.DrawLine(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Lit(s), c.lit) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

// A 3 x 2 source: red, key (0), blue on the top row, green, blue, red below.
std::unique_ptr<Surface> Source() {
    auto s = std::make_unique<Surface>(3, 2);
    s->SetPixel(0, 0, kRed);
    s->SetPixel(2, 0, kBlue);
    s->SetPixel(0, 1, kGreen);
    s->SetPixel(1, 1, kBlue);
    s->SetPixel(2, 1, kRed);
    // Pixel (1, 0) is the one not set above. It keeps its 0 and so becomes the key pixel.
    s->SetColorKey(0);
    return s;
}

TEST(SurfaceBlit, KeyedCopyLeavesTheKeyColourOut) {
    auto src = Source();
    Surface dst(5, 5);
    // The ground is not 0, so that a key pixel copied by mistake differs from one left out.
    dst.BltColorFill(Rect{0, 0, 5, 5}, 0x1234);
    ASSERT_TRUE(dst.BltKeyed(Rect{1, 1, 4, 3}, *src, Rect{0, 0, 3, 2}));
    EXPECT_EQ(dst.Pixel(1, 1), kRed);
    EXPECT_EQ(dst.Pixel(2, 1), 0x1234);  // the key pixel let the background through
    EXPECT_EQ(dst.Pixel(3, 1), kBlue);
    EXPECT_EQ(dst.Pixel(1, 2), kGreen);
    EXPECT_EQ(dst.Pixel(3, 2), kRed);
    // These two lie diagonally just outside the target's corners and must keep the ground.
    EXPECT_EQ(dst.Pixel(0, 0), 0x1234);
    EXPECT_EQ(dst.Pixel(4, 3), 0x1234);
}

TEST(SurfaceBlit, ScaledCopyRepeatsOrDropsPixels) {
    auto src = Source();
    Surface big(6, 4);
    big.BltColorFill(Rect{0, 0, 6, 4}, 0x1234);
    ASSERT_TRUE(big.BltKeyed(Rect{0, 0, 6, 4}, *src, Rect{0, 0, 3, 2}));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Both sides are doubled, so each source pixel covers a 2 x 2 block, and the block of
            // the key pixel shows the ground.
            const uint16_t want = src->Pixel(x / 2, y / 2) == 0 ? 0x1234 : src->Pixel(x / 2, y / 2);
            EXPECT_EQ(big.Pixel(x, y), want) << x << "," << y;
        }
    }
    // Halving a 6 x 4 picture takes every other pixel.
    Surface small(3, 2);
    ASSERT_TRUE(small.BltKeyed(Rect{0, 0, 3, 2}, big, Rect{0, 0, 6, 4}));
    // Every 2 x 2 block of the big picture has one colour, so these checks hold whichever of its
    // pixels the copy takes.
    EXPECT_EQ(small.Pixel(0, 0), kRed);
    EXPECT_EQ(small.Pixel(2, 1), kRed);
}

TEST(SurfaceBlit, KeyedCopyRefusesBadRectangles) {
    auto src = Source();
    // A keyed copy does not clip: a target partly off the surface is refused whole, where BltFast
    // would draw the part that fits.
    const Rect bad[][2] = {
        {{0, 0, 0, 2}, {0, 0, 3, 2}},  // empty destination
        {{3, 3, 1, 1}, {0, 0, 3, 2}},  // inverted destination
        {{0, 0, 3, 2}, {0, 0, 4, 2}},  // source past its surface
        {{4, 4, 7, 6}, {0, 0, 3, 2}},  // destination past the surface
        {{-1, 0, 2, 2}, {0, 0, 3, 2}},
    };
    for (const auto& r : bad) {
        Surface dst(5, 5);
        EXPECT_FALSE(dst.BltKeyed(r[0], *src, r[1]));
        // A refusal must come before the first pixel is written.
        EXPECT_TRUE(Lit(dst).empty());
    }
}

TEST(SurfaceBlit, FastCopyClipsAtEveryEdge) {
    Surface src(4, 4);
    for (int y = 0; y < 4; ++y) {
        // The values run from 1 to 16, all different and none 0, so a copy shifted by one pixel
        // cannot pass for the right one.
        for (int x = 0; x < 4; ++x) src.SetPixel(x, y, static_cast<uint16_t>(1 + x + 4 * y));
    }
    struct Case {
        int x, y;
    };
    // The first two and the fourth are cut at corners: at (8, 7) only two columns and one row
    // remain. (3, 3) fits whole. (10, 0) and (-4, 0) lie just off the surface, which still counts
    // as success and draws nothing.
    for (const Case c : {Case{-2, -1}, Case{8, 7}, Case{3, 3}, Case{-3, 8}, Case{10, 0}, Case{-4, 0}}) {
        Surface dst(10, 10);
        EXPECT_TRUE(dst.BltFast(c.x, c.y, src, Rect{0, 0, 4, 4}));
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                // Goes back from the target pixel to the source pixel; outside 0 to 3 there is
                // none, and the target must still be 0.
                const int sx = x - c.x, sy = y - c.y;
                const uint16_t want = sx >= 0 && sx < 4 && sy >= 0 && sy < 4 ? src.Pixel(sx, sy) : 0;
                EXPECT_EQ(dst.Pixel(x, y), want) << "at " << c.x << "," << c.y << ": " << x << "," << y;
            }
        }
    }
    Surface dst(10, 10);
    // Clipping is for the target only. A source rectangle past its own surface, or an empty one as
    // on the next line, is refused.
    EXPECT_FALSE(dst.BltFast(0, 0, src, Rect{2, 2, 5, 5}));
    EXPECT_FALSE(dst.BltFast(0, 0, src, Rect{2, 2, 2, 4}));
    EXPECT_TRUE(Lit(dst).empty());
}

TEST(SurfaceMake, RefusesAbsurdSizes) {
    EXPECT_THROW(Surface(0, 10), GameFailure);
    EXPECT_THROW(Surface(10, -1), GameFailure);
    EXPECT_THROW(Surface(100000, 10), GameFailure);
}

// A 24-bit bottom-up bitmap file of w x h pixels, colour(x, y) as 0xRRGGBB.
std::string Bitmap(int w, int h, uint32_t (*colour)(int, int)) {
    // Rows are padded to a multiple of four bytes: 5 pixels would take 15 bytes and be stored in
    // 16, while the 4 used in these tests take exactly 12.
    const int row = (w * 3 + 3) / 4 * 4;
    const uint32_t size = 54 + static_cast<uint32_t>(row * h);
    // Starts as zeros, so the fields not written below, the compression among them, and the row
    // padding are already 0.
    std::string b(size, '\0');
    auto put32 = [&](size_t at, uint32_t v) { StoreLe(v, reinterpret_cast<unsigned char*>(b.data()) + at); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    put32(34, static_cast<uint32_t>(row * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            // The file holds the bottom row first. In a 4 x 2 picture the top row, y = 0, starts
            // at 54 + 1 * 12 = 66, and y = 1 at 54.
            const size_t at = 54 + static_cast<size_t>((h - 1 - y) * row + x * 3);
            b[at] = static_cast<char>(c & 255);
            b[at + 1] = static_cast<char>((c >> 8) & 255);
            b[at + 2] = static_cast<char>((c >> 16) & 255);
        }
    }
    return b;
}

uint32_t Quadrants(int x, int y) {
    static const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // Columns 2 and up add 1 and rows 1 and up add 2, so a 4 x 2 picture has red and green on top,
    // blue and white below; (3, 1) gives index 3, white.
    return colours[(x >= 2 ? 1 : 0) + (y >= 1 ? 2 : 0)];
}

// The file's colours have red in the high byte and Rgb puts it in the low one, so the parts are
// taken out and put together again. Passing the number straight to PackRgb565 would swap red and
// blue.
uint16_t PixelOf(uint32_t rrggbb) { return PackRgb565(Rgb((rrggbb >> 16) & 255, (rrggbb >> 8) & 255, rrggbb & 255)); }

TEST(SurfaceBitmap, LoadsTopRowFirst) {
    test::TestFolder folder(false);
    test::WriteFile(folder.File("q.bmp"), Bitmap(4, 2, Quadrants));
    std::string error;
    auto s = Surface::LoadBitmap(folder.File("q.bmp"), 4, 2, &error);
    ASSERT_TRUE(s) << error;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(s->Pixel(x, y), PixelOf(Quadrants(x, y))) << x << "," << y;
    }
}

TEST(SurfaceBitmap, ScalesAFileOfAnotherSize) {
    test::TestFolder folder(false);
    test::WriteFile(folder.File("q.bmp"), Bitmap(4, 2, Quadrants));
    std::string error;
    // Two columns for each one in the file and three rows for each row, so target row 2 still
    // shows the top row and row 3 the bottom one.
    auto s = Surface::LoadBitmap(folder.File("q.bmp"), 8, 6, &error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->Width(), 8);
    ASSERT_EQ(s->Height(), 6);
    EXPECT_EQ(s->Pixel(0, 0), PixelOf(0xFF0000));
    EXPECT_EQ(s->Pixel(7, 0), PixelOf(0x00FF00));
    EXPECT_EQ(s->Pixel(0, 5), PixelOf(0x0000FF));
    EXPECT_EQ(s->Pixel(7, 5), PixelOf(0xFFFFFF));
    // This pixel and the next lie on either side of the middle, where a scale off by one would
    // first pick the wrong quarter.
    EXPECT_EQ(s->Pixel(3, 2), PixelOf(0xFF0000));
    EXPECT_EQ(s->Pixel(4, 3), PixelOf(0xFFFFFF));
}

TEST(SurfaceBitmap, RefusesDamagedFilesNamingThem) {
    test::TestFolder folder(false);
    const std::string good = Bitmap(4, 2, Quadrants);
    std::string absurd = good;
    // The width is stored at bytes 18 to 21, low byte first.
    absurd[18] = 0;  // width 0x7FFFFF00
    absurd[19] = static_cast<char>(0xFF);
    absurd[20] = static_cast<char>(0xFF);
    absurd[21] = 0x7F;
    std::string negativeWidth = good;
    // Only the highest byte changes, which makes the width 0xFF000004, a negative number when read
    // as signed.
    negativeWidth[21] = static_cast<char>(0xFF);
    std::string badHeader = good;
    badHeader[14] = 20;  // header size 20: neither of the known ones
    const struct {
        const char* name;
        std::string contents;
    } cases[] = {
        {"truncated.bmp", good.substr(0, good.size() - 5)},
        {"header-only.bmp", good.substr(0, 20)},
        {"empty.bmp", ""},
        {"text.bmp", "this is not a picture at all, just some words in a file"},
        {"absurd.bmp", absurd},
        {"negative.bmp", negativeWidth},
        {"badheader.bmp", badHeader},
    };
    for (const auto& c : cases) {
        const std::string path = folder.File(c.name);
        test::WriteFile(path, c.contents);
        std::string error;
        EXPECT_EQ(Surface::LoadBitmap(path, 4, 2, &error), nullptr) << c.name;
        EXPECT_NE(error.find(path), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    const std::string missing = folder.File("missing.bmp");
    EXPECT_EQ(Surface::LoadBitmap(missing, 4, 2, &error), nullptr);
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    test::WriteFile(folder.File("good.bmp"), good);
    // The file is sound here and the asked height of 0 is the reason to refuse. The error still
    // holds the message about missing.bmp, so finding good.bmp in it shows that it was written
    // anew.
    EXPECT_EQ(Surface::LoadBitmap(folder.File("good.bmp"), 4, 0, &error), nullptr);
    EXPECT_NE(error.find("good.bmp"), std::string::npos) << error;
}

TEST(SurfaceBitmap, WhatIsNoBitmapFileIsRefusedAtOnceWithTheReason) {
    test::TestFolder folder(false);
    const std::string path = folder.File("Enemies.bmp");
    test::ForEachHostileFile(path, kMaxBitmapBytes, [&](const char* says) {
        std::string error;
        EXPECT_EQ(Surface::LoadBitmap(path, 4, 2, &error), nullptr);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(says), std::string::npos) << error;
    });
    // A sound file takes the place of the hostile ones, so that its permissions are all that can
    // stop the load.
    test::WriteFile(path, Bitmap(4, 2, Quadrants));
    std::filesystem::permissions(path, std::filesystem::perms::none);
    test::GiveToPlayer(folder.Path());
    // The load's outcome comes back as text, either loaded or the error, so a load that succeeds
    // against expectation shows in the failure message.
    const std::string said = test::AsPlayer([&] {
        std::string error;
        return Surface::LoadBitmap(path, 4, 2, &error) ? std::string("loaded") : error;
    });
    EXPECT_NE(said.find(path + ": " + std::strerror(EACCES)), std::string::npos) << said;
}

}  // namespace
}  // namespace kelvo
