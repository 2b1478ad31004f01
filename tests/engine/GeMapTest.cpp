// Tile maps: the descriptor's offsets, scrolling with its edge clamps, cells,
// the map file and its damaged and endless forms, and maps drawn into a real
// back buffer.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ge2DEngine.h"
#include "engine/GeMap.h"
#include "engine/GeTileDescriptor.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/Bitmap.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/Pixels.h"
#include "tests/support/TestFolder.h"

namespace kelvo {
namespace {

// The bytes a map file must hold, written out here rather than through
// base/LittleEndian.h, so the check does not share a mistake with the code.
std::string Le32(std::initializer_list<int64_t> values) {
    std::string bytes;
    for (int64_t v : values) {
        // The conversion to unsigned wraps, so -2 becomes 0xFFFFFFFE and is written as FE FF FF
        // FF.
        const auto u = static_cast<uint32_t>(v);
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>((u >> (8 * k)) & 255));
    }
    return bytes;
}

// Lists the cells in the order the map file stores them, row by row with x and y counted from 1.
// The list does not carry the shape, so tests check width and height apart from it; a map without
// cells gives an empty list.
std::vector<int32_t> Cells(const GeMap& map) {
    std::vector<int32_t> cells;
    for (int32_t y = 1; y <= map.lHeight(); ++y) {
        for (int32_t x = 1; x <= map.lWidth(); ++x) cells.push_back(map.GetTile(x, y));
    }
    return cells;
}

// --- Tile descriptor ---------------------------------------------------------

TEST(GeTileDescriptorTest, LaysTilesOutInRowsAcrossTheSurface) {
    GeTileDescriptor desc;
    desc.CreateOffsets(6, 32, 32, 96, 64);
    // 96 / 32 puts three tiles in a row, so tile 4 is column 1 of row 1, at (32, 32). Numbers 0 to
    // 6 are accepted for six tiles, and the extra entry 6 reads (0, 0), not the (0, 64) the layout
    // would give.
    const int32_t want[][2] = {{0, 0}, {32, 0}, {64, 0}, {0, 32}, {32, 32}, {64, 32}, {0, 0}};
    for (int32_t k = 0; k <= 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(desc.GetXOffset(k), want[k][0]);
        EXPECT_EQ(desc.GetYOffset(k), want[k][1]);
    }
    for (int32_t k : {7, -1, INT_MIN, INT_MAX}) {
        EXPECT_THROW(desc.GetXOffset(k), GameFailure) << k;
        EXPECT_THROW(desc.GetYOffset(k), GameFailure) << k;
    }
    // A surface narrower than one tile puts every tile in a row of its own.
    desc.CreateOffsets(3, 32, 16, 20, 64);
    // 20 / 32 is 0 tiles a row, which has to count as one: tile 2 then lies at x 0 and y 2 * 16 =
    // 32.
    EXPECT_EQ(desc.GetXOffset(2), 0);
    EXPECT_EQ(desc.GetYOffset(2), 32);
}

TEST(GeTileDescriptorTest, FailuresGoToTheCallerAndKeepTheTable) {
    GeTileDescriptor desc;
    EXPECT_THROW(desc.GetXOffset(0), GameFailure);  // nothing created yet
    desc.CreateOffsets(6, 32, 32, 96, 64);
    // In the overflow case each tile has its own row, so tile 2 would start at 2 * 2^30 = 2^31,
    // one more than INT32_MAX.
    struct Case {
        const char* name;
        int32_t n, w, h, sw, sh;
    } cases[] = {
        {"no tiles", 0, 32, 32, 96, 64},
        {"negative count", -1, 32, 32, 96, 64},
        {"zero width", 6, 0, 32, 96, 64},
        {"zero height", 6, 32, 0, 96, 64},
        {"y offset overflows", 3, 1, 1 << 30, 1, 1},
    };
    // Tile 5 of the first table, column 2 of row 1, is read back after each refusal. A call that
    // cleared or partly filled the table before failing would show here.
    for (const auto& c : cases) {
        EXPECT_THROW(desc.CreateOffsets(c.n, c.w, c.h, c.sw, c.sh), GameFailure) << c.name;
        EXPECT_EQ(desc.GetXOffset(5), 64) << c.name;
        EXPECT_EQ(desc.GetYOffset(5), 32) << c.name;
    }
}

// --- Scrolling ---------------------------------------------------------------

enum class Dir { Right, Left, Down, Up };

// One scroll along one axis: start and offset are the scroll position on that axis before and
// after, and inside is the expected return value, false when the move was cut short at an edge.
struct ScrollCase {
    const char* name;
    int32_t mapW, mapH, tile, visibleW, visibleH, start;
    Dir dir;
    int32_t amount;
    bool inside;
    int32_t offset;
};

TEST(GeMapTest, ScrollClampsAtTheEdges) {
    // The far limit is the map's size less the view: 50 * 32 - 640 = 960 to the right, 20 * 32 -
    // 480 = 160 down. On a map smaller than its view the two axes differ: right stays at 0, while
    // down goes to 5 * 32 - 480 = -320. The drawing tests use a negative vertical offset too.
    const ScrollCase cases[] = {
        {"right inside", 50, 10, 32, 640, 480, 0, Dir::Right, 100, true, 100},
        {"right to the last view exactly", 50, 10, 32, 640, 480, 0, Dir::Right, 960, true, 960},
        {"right past the end", 50, 10, 32, 640, 480, 0, Dir::Right, 1000, false, 960},
        {"left past the start", 50, 10, 32, 640, 480, 960, Dir::Left, 2000, false, 0},
        {"left to 0 exactly", 50, 10, 32, 640, 480, 960, Dir::Left, 960, true, 0},
        {"right on a map narrower than the view", 10, 5, 32, 640, 480, 0, Dir::Right, 1, false, 0},
        {"down on a map lower than the view", 10, 5, 32, 640, 480, 0, Dir::Down, 1, false, -320},
        {"down past the end", 50, 20, 32, 640, 480, 100, Dir::Down, 100, false, 160},
        {"down inside", 50, 20, 32, 640, 480, 100, Dir::Down, 60, true, 160},
        {"up past the start", 50, 20, 32, 640, 480, 5, Dir::Up, 10, false, 0},
        {"up inside", 50, 20, 32, 640, 480, 50, Dir::Up, 10, true, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GeMap map;
        ASSERT_TRUE(map.CreateMap(c.mapW, c.mapH));
        map.lTileSizeX = map.lTileSizeY = c.tile;
        map.lVisibleWidth = c.visibleW;
        map.lVisibleHeight = c.visibleH;
        const bool horizontal = c.dir == Dir::Right || c.dir == Dir::Left;
        (horizontal ? map.lOffsetX : map.lOffsetY) = c.start;
        bool inside = false;
        switch (c.dir) {
            case Dir::Right: inside = map.ScrollRight(c.amount); break;
            case Dir::Left: inside = map.ScrollLeft(c.amount); break;
            case Dir::Down: inside = map.ScrollDown(c.amount); break;
            case Dir::Up: inside = map.ScrollUp(c.amount); break;
        }
        EXPECT_EQ(inside, c.inside);
        EXPECT_EQ(horizontal ? map.lOffsetX : map.lOffsetY, c.offset);
        // The other axis was never set, so anything but 0 means that the scroll moved the wrong
        // offset.
        EXPECT_EQ(horizontal ? map.lOffsetY : map.lOffsetX, 0);
    }
}

TEST(GeMapTest, ScrollOverflowFails) {
    GeMap map;
    ASSERT_TRUE(map.CreateMap(2, 2));
    map.lTileSizeX = map.lTileSizeY = 32;
    // With the offset at 1, adding INT_MAX or taking away INT_MIN gives a result past INT32_MAX;
    // from 0 the first of these would still fit.
    map.lOffsetX = map.lOffsetY = 1;
    EXPECT_THROW(map.ScrollRight(INT_MAX), GameFailure);
    EXPECT_THROW(map.ScrollDown(INT_MAX), GameFailure);
    EXPECT_THROW(map.ScrollLeft(INT_MIN), GameFailure);
    EXPECT_THROW(map.ScrollUp(INT_MIN), GameFailure);
    map.lTileSizeX = map.lTileSizeY = 1 << 30;  // the map's size in pixels overflows
    // A scroll by 0 leaves only the size to fail: 2 cells of 2^30 pixels make 2^31.
    EXPECT_THROW(map.ScrollRight(0), GameFailure);
    EXPECT_THROW(map.ScrollDown(0), GameFailure);
    // At 32 the map's width in pixels fits again, so the failure below comes from the offset
    // alone.
    map.lTileSizeX = 32;
    map.lOffsetX = INT_MIN + 10;  // the distance to the right edge overflows
    EXPECT_THROW(map.ScrollRight(0), GameFailure);
}

// --- Cells -------------------------------------------------------------------

TEST(GeMapTest, CreateMapSizesAndClears) {
    GeMap map;
    EXPECT_EQ(map.lWidth(), 0);
    EXPECT_EQ(map.lHeight(), 0);
    ASSERT_TRUE(map.CreateMap(3, 2));
    // The last cell is set so that creating the same size again has something to clear.
    map.SetTile(3, 2, 5);
    ASSERT_TRUE(map.CreateMap(3, 2));
    EXPECT_EQ(Cells(map), std::vector<int32_t>(6, 0));

    map.SetTile(2, 1, 8);
    // Checking the product alone would let some of these through: -1 * -1 is 1, and 65536 * 65536
    // is 2^32, which wraps to 0 in 32 bits. A refusal leaves size and cells as they were.
    const struct {
        int32_t w;
        int32_t h;
    } refused[] = {{-1, 2}, {2, -1}, {-1, -1}, {65536, 65536}, {INT_MAX, 2}};
    for (const auto& r : refused) {
        EXPECT_FALSE(map.CreateMap(r.w, r.h)) << r.w << " x " << r.h;
        EXPECT_EQ(map.lWidth(), 3);
        EXPECT_EQ(map.lHeight(), 2);
        EXPECT_EQ(map.GetTile(2, 1), 8);
    }
    // A size of 0 is valid and the other dimension is kept, but there is no cell to read, so (1,
    // 1) counts as outside.
    ASSERT_TRUE(map.CreateMap(0, 5));
    EXPECT_EQ(map.lWidth(), 0);
    EXPECT_EQ(map.lHeight(), 5);
    EXPECT_EQ(map.GetTile(1, 1), 0);
}

TEST(GeMapTest, OutsideTheMapReadsZeroAndWritesNothing) {
    GeMap map;
    ASSERT_TRUE(map.CreateMap(4, 3));
    for (int32_t y = 1; y <= 3; ++y) {
        // Each cell holds its row and column, such as 34 at (4, 3), so a stray write to any cell
        // would change the list.
        for (int32_t x = 1; x <= 4; ++x) map.SetTile(x, y, 10 * y + x);
    }
    const std::vector<int32_t> before = Cells(map);
    // Each coordinate needs its own check. With cells laid out row by row, (5, 1) on a map 4 wide
    // would otherwise land on cell (1, 2).
    const int32_t outside[][2] = {
        {0, 1}, {5, 1}, {1, 0}, {1, 4}, {0, 0}, {5, 4}, {-1, 2}, {2, -1}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}};
    for (const auto& p : outside) {
        EXPECT_EQ(map.GetTile(p[0], p[1]), 0) << p[0] << ", " << p[1];
        map.SetTile(p[0], p[1], 99);
    }
    EXPECT_EQ(Cells(map), before);
    EXPECT_EQ(map.GetTile(4, 3), 34);
}

// --- Map file ----------------------------------------------------------------

TEST(GeMapFileTest, WritesLittleEndianRowByRow) {
    test::TestFolder folder(false);
    GeMap map;
    ASSERT_TRUE(map.CreateMap(2, 1));
    map.SetTile(1, 1, 7);
    map.SetTile(2, 1, 9);
    ASSERT_TRUE(map.SaveMap(folder.File("two.map")));
    // The file is the width, the height and then the cells, four bytes each, with nothing before
    // or between them.
    EXPECT_EQ(test::ReadFile(folder.File("two.map")), Le32({2, 1, 7, 9}));

    ASSERT_TRUE(map.CreateMap(3, 2));
    for (int32_t y = 1; y <= 2; ++y) {
        for (int32_t x = 1; x <= 3; ++x) map.SetTile(x, y, 10 * y + x);
    }
    map.SetTile(3, 2, -2);
    ASSERT_TRUE(map.SaveMap(folder.File("six.map")));
    EXPECT_EQ(test::ReadFile(folder.File("six.map")), Le32({3, 2, 11, 12, 13, 21, 22, -2}));
}

TEST(GeMapFileTest, SmallerMapOverALargerOneLeavesNoTail) {
    test::TestFolder folder(false);
    const std::string path = folder.File("level.map");
    GeMap big, small;
    ASSERT_TRUE(big.CreateMap(10, 10));
    big.SetTile(10, 10, 3);
    ASSERT_TRUE(big.SaveMap(path));
    // A header of 8 bytes and 100 cells of four bytes.
    ASSERT_EQ(std::filesystem::file_size(path), 8u + 400u);
    ASSERT_TRUE(small.CreateMap(2, 1));
    small.SetTile(1, 1, 7);
    small.SetTile(2, 1, 9);
    ASSERT_TRUE(small.SaveMap(path));
    // The small map takes 16 bytes. Written over the old 408 without shortening the file, it would
    // leave 392 bytes of the big one behind.
    EXPECT_EQ(test::ReadFile(path), Le32({2, 1, 7, 9}));
    // Nothing but the map itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(GeMapFileTest, SaveAndLoadRoundTrip) {
    test::TestFolder folder(false);
    GeMap map;
    ASSERT_TRUE(map.CreateMap(5, 3));
    // Fifteen values for the 5 x 3 cells: both ends of the range, negative numbers, and numbers
    // such as 255, 256 and 65536 that sit at byte borders, where a lost or swapped byte shows.
    const int32_t values[] = {0, 1, -1, INT_MAX, INT_MIN, 255, 256, 65536, -65536, 42, 7, 9, 1000000, -7, 3};
    int k = 0;
    for (int32_t y = 1; y <= 3; ++y) {
        for (int32_t x = 1; x <= 5; ++x) map.SetTile(x, y, values[k++]);
    }
    ASSERT_TRUE(map.SaveMap(folder.File("a.map")));

    GeMap loaded;
    ASSERT_TRUE(loaded.CreateMap(9, 9));  // a larger map is replaced whole
    loaded.SetTile(9, 9, 1);
    ASSERT_TRUE(loaded.LoadMap(folder.File("a.map")));
    EXPECT_EQ(loaded.lWidth(), 5);
    EXPECT_EQ(loaded.lHeight(), 3);
    EXPECT_EQ(Cells(loaded), Cells(map));
    EXPECT_EQ(loaded.GetTile(9, 9), 0);

    // A map without cells is a valid file of just the 8-byte header, and loading it replaces the
    // larger map.
    ASSERT_TRUE(map.CreateMap(0, 0));
    ASSERT_TRUE(map.SaveMap(folder.File("empty.map")));
    EXPECT_EQ(test::ReadFile(folder.File("empty.map")), Le32({0, 0}));
    ASSERT_TRUE(loaded.LoadMap(folder.File("empty.map")));
    EXPECT_EQ(loaded.lWidth(), 0);
    EXPECT_EQ(loaded.lHeight(), 0);
}

TEST(GeMapFileTest, SaveIntoAMissingFolderFails) {
    test::TestFolder folder(false);
    GeMap map;
    ASSERT_TRUE(map.CreateMap(2, 2));
    EXPECT_FALSE(map.SaveMap(folder.File("no/such/folder/x.map")));
    // A folder cannot be replaced by a map, and the attempt leaves no litter.
    std::filesystem::create_directory(folder.File("sub"));
    EXPECT_FALSE(map.SaveMap(folder.File("sub")));
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("sub")));
    // The one entry is the folder made above: neither failed save left a file, and the first did
    // not create the missing folders of its path.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(GeMapFileTest, DamagedFilesAreRefusedAndTheMapKept) {
    test::TestFolder folder(false);
    std::filesystem::create_directory(folder.File("folder.map"));
    // The header must be checked before its product is used: 46341 * 46341 is 2147488281, just
    // over INT32_MAX. 30000 * 30000 does fit, but would need 3.6 GB of cells that the file does
    // not have, so the announced size has to be held against the file's length as well.
    struct Case {
        const char* name;
        const char* file;
        std::optional<std::string> contents;  // nothing: the file is not written
    } cases[] = {
        {"empty file", "empty.map", ""},
        {"width only", "short.map", Le32({2})},
        {"header one byte short", "short7.map", Le32({2, 1}).substr(0, 7)},
        {"negative width", "negw.map", Le32({-1, 1, 7})},
        {"negative height", "negh.map", Le32({1, -1, 7})},
        {"both negative, product positive", "negwh.map", Le32({-1, -1, 7})},
        {"product overflows 32 bits", "overflow.map", Le32({65536, 65536, 7})},
        {"product just past 32 bits", "overflow2.map", Le32({46341, 46341, 7})},
        {"huge map announced, header only", "huge.map", Le32({30000, 30000})},
        {"cells truncated", "truncated.map", Le32({2, 2, 1, 2, 3})},
        {"last cell one byte short", "byte.map", Le32({2, 1, 7, 9}).substr(0, 15)},
        {"missing file", "missing.map", std::nullopt},
        {"a folder", "folder.map", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two cases without contents differ: missing.map does not exist, while folder.map is
        // the directory made above.
        if (c.contents) test::WriteFile(folder.File(c.file), *c.contents);
        GeMap map;
        ASSERT_TRUE(map.CreateMap(2, 1));
        // Cells other than 0 make a map that was cleared or half loaded before the refusal
        // visible.
        map.SetTile(1, 1, 7);
        map.SetTile(2, 1, 9);
        EXPECT_FALSE(map.LoadMap(folder.File(c.file)));
        EXPECT_EQ(map.lWidth(), 2);
        EXPECT_EQ(map.lHeight(), 1);
        EXPECT_EQ(Cells(map), (std::vector<int32_t>{7, 9}));
    }
}

TEST(GeMapFileTest, ASaveLeavesFilesOfItsNameWithOtherEndingsAlone) {
    test::TestFolder folder(false);
    // One name is taken by a file and the other by a directory, so a save that used the map's name
    // plus .tmp for its work would overwrite the first and fail on the second.
    test::WriteFile(folder.File("level.map.tmp"), "someone's notes");
    std::filesystem::create_directory(folder.File("other.map.tmp"));
    GeMap map;
    ASSERT_TRUE(map.CreateMap(2, 1));
    map.SetTile(1, 1, 7);
    EXPECT_TRUE(map.SaveMap(folder.File("level.map")));
    EXPECT_TRUE(map.SaveMap(folder.File("other.map")));
    EXPECT_EQ(test::ReadFile(folder.File("level.map.tmp")), "someone's notes");
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("other.map.tmp")));
    EXPECT_EQ(test::ReadFile(folder.File("other.map")), Le32({2, 1, 7, 0}));
    // The two .tmp entries and the two maps; any work file left by a save would make more.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 4);
}

TEST(GeMapFileTest, WhatIsNoMapFileIsRefusedAtOnce) {
    test::TestFolder folder(false);
    // No map holds more than INT32_MAX cells of four bytes after its header.
    const int64_t longest = 8 + 4 * int64_t{INT32_MAX};
    // The map is made afresh for each file, so what one load does to it cannot hide the result of
    // the next.
    test::ForEachHostileFile(folder.File("level.map"), longest, [&](const char*) {
        GeMap map;
        ASSERT_TRUE(map.CreateMap(2, 1));
        map.SetTile(1, 1, 7);
        EXPECT_FALSE(map.LoadMap(folder.File("level.map")));
        EXPECT_EQ(Cells(map), (std::vector<int32_t>{7, 0}));
    });
}

TEST(GeMapFileTest, BytesAfterTheCellsAreIgnored) {
    test::TestFolder folder(false);
    // A 1 x 2 map needs 16 of these 20 bytes. A file may be longer than its header asks for,
    // though not shorter.
    test::WriteFile(folder.File("long.map"), Le32({1, 2, 5, -6, 77}));
    GeMap map;
    ASSERT_TRUE(map.LoadMap(folder.File("long.map")));
    EXPECT_EQ(map.lWidth(), 1);
    EXPECT_EQ(map.lHeight(), 2);
    EXPECT_EQ(Cells(map), (std::vector<int32_t>{5, -6}));
}

// --- Drawing -----------------------------------------------------------------

// Tile surfaces whose every pixel names its tile and its place in the tile,
// with a diagonal pattern of black (the colour key) in every tile.
constexpr uint16_t kBackground = 0x07E0;  // no tile pixel has red 0

// Red holds the tile plus 1, green x plus 1 and blue y: tile 1 at (8, 1) is 0x1121. The tiles used
// here are at most 48 wide and 32 high, so x + 1 fits six bits and y five. Adding 1 keeps every
// pixel off the diagonals from being black.
uint16_t TilePixel(int tile, int x, int y) {
    if ((x + y) % 5 == 0) return 0;
    return static_cast<uint16_t>(((tile + 1) << 11) | ((x + 1) << 5) | y);
}

// One surface holding perRow * rows tiles of tw by th pixels, numbered from 0 row by row.
struct Tiles {
    const char* surface;
    int tw, th, perRow, rows;
};
constexpr Tiles kSquare{"Square", 32, 32, 3, 2};  // 96 x 64, six tiles
constexpr Tiles kWide{"Wide", 48, 28, 3, 2};      // 144 x 56: sizes that divide neither 640 nor 480

// A map of mapW by mapH cells scrolled to (offX, offY), with that scroll position drawn at screen
// point (lx, ly).
struct DrawCase {
    const char* name;
    const Tiles* tiles;
    int32_t mapW, mapH, offX, offY, lx, ly;
};

// Draws maps through the engine and compares every pixel of the back buffer with Expected, which
// works the picture out on its own from the cells and TilePixel. SetUp loads both tile surfaces,
// and Prepare must run before each draw to set map, descriptor and background for the case.
class DrawMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.Init(640, 480, 16, true));
        for (const Tiles* t : {&kSquare, &kWide}) {
            const std::string path = folder.File(std::string(t->surface) + ".bmp");
            test::WriteBitmap(path, t->tw * t->perRow, t->th * t->rows, [t](int x, int y) {
                // Finds the tile and the place in it for a surface pixel: on the 32 x 32 tiles,
                // (40, 33) is row 1, column 1, so tile 4 at (8, 1). This numbering must match the
                // one CreateOffsets uses.
                const uint16_t p = TilePixel((y / t->th) * t->perRow + x / t->tw, x % t->tw, y % t->th);
                // 24-bit RGB, red in the low byte, that loads as p.
                return ((p >> 11) << 3) | (((p >> 5) & 63u) << 10) | ((p & 31u) << 19);
            });
            ASSERT_TRUE(engine.LoadSurface(t->surface, path, t->tw * t->perRow, t->th * t->rows, 0));
        }
    }

    void Prepare(const DrawCase& c) {
        ASSERT_TRUE(map.CreateMap(c.mapW, c.mapH));
        for (int32_t y = 1; y <= c.mapH; ++y) {
            // Tile numbers stay within 0 to 5. Neighbours in a row differ by one and neighbours in
            // a column by three, modulo 6, so a picture off by one cell does not match.
            for (int32_t x = 1; x <= c.mapW; ++x) map.SetTile(x, y, (7 * x + 3 * y) % 6);
        }
        map.lTileSizeX = c.tiles->tw;
        map.lTileSizeY = c.tiles->th;
        map.sTileSurface = c.tiles->surface;
        map.lOffsetX = c.offX;
        map.lOffsetY = c.offY;
        desc.CreateOffsets(6, c.tiles->tw, c.tiles->th, c.tiles->tw * c.tiles->perRow, c.tiles->th * c.tiles->rows);
        // Wipes the picture of the case before, so that each pixel a draw leaves alone shows the
        // background.
        engine.Clear(kBackground);
    }

    // Rounds down where C++ division rounds toward 0: -330 / 32 is -10, but the pixel lies in row
    // -11, which is -((330 + 31) / 32). The divisor must be positive.
    static int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

    // Map pixel (X - lx + offX, Y - ly + offY) at screen pixel (X, Y), from
    // the tile holding the scroll position onward; cells outside the map
    // show tile 0.
    uint16_t Expected(const DrawCase& c, int X, int Y, bool keyed) const {
        const int64_t tw = c.tiles->tw, th = c.tiles->th;
        const int64_t mx = int64_t{X} - c.lx + c.offX, my = int64_t{Y} - c.ly + c.offY;
        // Drawing begins at the edge of the first tile, not at lx itself. With lx 100 and offX 5
        // that tile starts at screen x 95, so 95 to 99 are drawn too, while 94 falls in column -1
        // and keeps the background.
        if (FloorDiv(mx, tw) < FloorDiv(c.offX, tw) || FloorDiv(my, th) < FloorDiv(c.offY, th)) return kBackground;
        const int64_t col = FloorDiv(mx, tw), row = FloorDiv(my, th);
        // Columns and rows count from 0 here and cells from 1. GetTile gives 0 outside the map,
        // which is why tile 0 fills the rest of the screen.
        const int tile = map.GetTile(static_cast<int32_t>(col + 1), static_cast<int32_t>(row + 1));
        const uint16_t p = TilePixel(tile, static_cast<int>(mx - col * tw), static_cast<int>(my - row * th));
        return keyed && p == 0 ? kBackground : p;
    }

    void ExpectPicture(const DrawCase& c, bool keyed) {
        test::ExpectPixels(*engine.oBackBuffer, [&](int x, int y) { return Expected(c, x, y, keyed); });
    }

    test::TestFolder folder{false};
    headless::HeadlessPlatform hp{folder.Path()};
    Ge2DEngine engine{hp.Get()};
    GeMap map;
    GeTileDescriptor desc;
};

const DrawCase kDrawCases[] = {
    {"scrolled 40 right", &kSquare, 50, 20, 40, 0, 0, 0},
    {"not scrolled, extra column and row off the screen", &kSquare, 50, 20, 0, 0, 0, 0},
    {"map smaller than the screen", &kSquare, 10, 5, 17, 9, 0, 0},
    {"from a point inside the screen", &kSquare, 50, 20, 5, 7, 100, 50},
    {"from a point left of and above the screen", &kSquare, 50, 20, 33, 70, -100, -50},
    {"wholly right of the screen", &kSquare, 50, 20, 0, 0, 640, 0},
    {"wholly below the screen", &kSquare, 50, 20, 0, 0, 0, 480},
    {"lower than its view: negative offset", &kSquare, 10, 5, 0, -330, 0, 0},
    {"tiles not dividing the screen", &kWide, 30, 40, 47, 27, 0, 0},
    {"tiles not dividing the screen, from a point", &kWide, 30, 40, 1, 1, 3, 2},
};

TEST_F(DrawMapTest, OpaqueCopyCoversTheRestOfTheScreen) {
    for (const auto& c : kDrawCases) {
        SCOPED_TRACE(c.name);
        Prepare(c);
        engine.DrawMap(map, desc, c.lx, c.ly);
        ExpectPicture(c, false);
    }
}

TEST_F(DrawMapTest, KeyedCopyLeavesBlackPixelsOfTheTilesOut) {
    for (const auto& c : kDrawCases) {
        SCOPED_TRACE(c.name);
        Prepare(c);
        engine.DrawMap2(map, desc, c.lx, c.ly);
        ExpectPicture(c, true);
    }
}

TEST_F(DrawMapTest, ScrolledFortyStartsAtColumnTwoEightPixelsIn) {
    const DrawCase& c = kDrawCases[0];
    Prepare(c);
    engine.DrawMap(map, desc, 0, 0);
    const Surface& back = *engine.oBackBuffer;
    EXPECT_EQ(back.Pixel(0, 1), TilePixel(map.GetTile(2, 1), 8, 1));
    EXPECT_EQ(back.Pixel(23, 1), TilePixel(map.GetTile(2, 1), 31, 1));
    EXPECT_EQ(back.Pixel(24, 1), TilePixel(map.GetTile(3, 1), 0, 1));
    EXPECT_EQ(back.Pixel(639, 479), TilePixel(map.GetTile(22, 15), 7, 31));
}

TEST_F(DrawMapTest, FailuresGoToTheCaller) {
    Prepare(kDrawCases[0]);
    // The surface tiles are valid apart from the one fault each case names. 7 is the first number
    // refused, as a descriptor for six tiles still answers for 6.
    struct Case {
        const char* name;
        int32_t tw, th;
        const char* surface;
        int32_t tile;
    } cases[] = {
        {"zero tile width", 0, 32, "Square", 1},        {"zero tile height", 32, 0, "Square", 1},
        {"unregistered surface", 32, 32, "Nowhere", 1}, {"tile number past the descriptor", 32, 32, "Square", 7},
        {"negative tile number", 32, 32, "Square", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        map.lTileSizeX = c.tw;
        map.lTileSizeY = c.th;
        map.sTileSurface = c.surface;
        // Cell (5, 3) lies in view at this scroll position, so the draw has to look up its tile.
        map.SetTile(5, 3, c.tile);
        EXPECT_THROW(engine.DrawMap(map, desc, 0, 0), GameFailure);
        EXPECT_THROW(engine.DrawMap2(map, desc, 0, 0), GameFailure);
    }
    // Done takes the back buffer away. The tile and the surface name are put right afterwards, so
    // that neither of them is what makes this last draw throw.
    engine.Done();
    map.SetTile(5, 3, 1);
    map.sTileSurface = "Square";
    EXPECT_THROW(engine.DrawMap(map, desc, 0, 0), GameFailure);
}

}  // namespace
}  // namespace kelvo
