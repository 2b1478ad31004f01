// Checks the asset generator's output formats and that the committed assets are current.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AssetWriter.h"

#ifndef KELVO_SOURCE_DIR
#error "KELVO_SOURCE_DIR must name the repository root"
#endif

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector rather than an error, so callers check the
// size, or that the file exists, before relying on the bytes.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Read here on their own rather than through base/LittleEndian.h, so the
// check does not share a mistake with the writer.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The top byte is widened to unsigned before the shift, because a byte of 128 or more shifted
    // by 24 would not fit a signed int. There is no bounds check: the caller must know that at + 3
    // is inside the vector.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

struct Bitmap {
    int width = 0;
    int height = 0;
    // Top-down RGB triples.
    std::vector<std::uint8_t> rgb;
    // Pure black counts as transparent and any non-zero channel as visible. Coordinates are not
    // checked, so x and y must lie inside the bitmap. In a sheet 243 wide, (4, 4) is pixel 4 * 243
    // + 4 = 976 and starts at byte 2928.
    bool Visible(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return rgb[i] || rgb[i + 1] || rgb[i + 2];
    }
};

// Uses EXPECT with explicit returns because gtest's ASSERT macros only work in functions returning
// void. A file too short for its headers gives a 0 x 0 bitmap; one of the wrong length keeps its
// width and height but has no pixels.
Bitmap DecodeBmp(const std::vector<std::uint8_t>& b) {
    Bitmap bmp;
    EXPECT_GE(b.size(), 54u);
    if (b.size() < 54) return bmp;
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(U32(b, 14), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(U16(b, 28), 24) << "24 bits per pixel";
    EXPECT_EQ(U32(b, 30), 0u) << "uncompressed";
    bmp.width = static_cast<int>(U32(b, 18));
    bmp.height = static_cast<int>(U32(b, 22));  // positive: bottom-up rows
    // BMP rows are padded to a multiple of four bytes: 243 pixels take 729 bytes and are stored as
    // 732.
    const std::size_t rowBytes = (static_cast<std::size_t>(bmp.width) * 3 + 3) & ~std::size_t{3};
    const std::size_t offset = U32(b, 10);
    EXPECT_EQ(b.size(), offset + rowBytes * bmp.height);
    // The copy below reads right up to the end of the last stored row, so a file of any other
    // length must stop here.
    if (b.size() != offset + rowBytes * bmp.height) return bmp;
    bmp.rgb.resize(static_cast<std::size_t>(bmp.width) * bmp.height * 3);
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) {
            // The file stores the bottom row first, so in a bitmap 20 high, y = 0 reads stored row
            // 19. Each pixel is stored as blue, green, red, hence the swapped offsets below.
            const std::size_t src = offset + (bmp.height - 1 - y) * rowBytes + x * 3;
            const std::size_t dst = (static_cast<std::size_t>(y) * bmp.width + x) * 3;
            bmp.rgb[dst] = b[src + 2];
            bmp.rgb[dst + 1] = b[src + 1];
            bmp.rgb[dst + 2] = b[src];
        }
    return bmp;
}

// The assets are generated once for the whole suite and every test reads that same folder, so a
// test must not change the files in it.
class AssetsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Per process, so test runners that start one process per test do not collide.
        folder_ = new fs::path(fs::temp_directory_path() / ("kelvo_assets_test_" + std::to_string(getpid())));
        // Clears whatever an earlier process with the same id may have left, so that no stale file
        // can pass for a generated one.
        fs::remove_all(*folder_);
        kelvo::assets::WriteAllAssets(folder_->string());
    }
    static void TearDownTestSuite() {
        fs::remove_all(*folder_);
        delete folder_;
        folder_ = nullptr;
    }
    static std::vector<std::uint8_t> Generated(const std::string& name) { return ReadFile(*folder_ / name); }
    static Bitmap GeneratedBitmap(const std::string& name) { return DecodeBmp(Generated(name)); }

    // Valid only between the suite's set-up and tear-down, and null otherwise.
    static fs::path* folder_;
};

fs::path* AssetsTest::folder_ = nullptr;

const std::map<std::string, std::pair<int, int>> kBitmapSizes = {
    {"myship.bmp", {300, 50}},      {"Pointer.bmp", {243, 46}},      {"border.bmp", {640, 20}},
    {"StatusBars.bmp", {500, 32}},  {"PowerUp.bmp", {150, 15}},      {"SmallExplosion.bmp", {120, 15}},
    {"Ebullet.bmp", {18, 5}},       {"BigExplosion.bmp", {608, 32}}, {"Enemies.bmp", {300, 288}},
    {"bullet.bmp", {45, 15}},       {"Shield.bmp", {75, 75}},        {"HighScores.bmp", {200, 100}},
    {"BackButton.bmp", {200, 100}},
};

const char* const kWaves[] = {"shot.wav", "EShot.wav", "SmallExplosion.wav", "BigExplosion.wav"};

TEST_F(AssetsTest, BitmapsHaveTheirSizes) {
    for (const auto& [name, size] : kBitmapSizes) {
        const Bitmap bmp = GeneratedBitmap(name);
        EXPECT_EQ(bmp.width, size.first) << name;
        EXPECT_EQ(bmp.height, size.second) << name;
    }
}

TEST_F(AssetsTest, NoVisiblePixelBecomesTheColourKeyInRgb565) {
    for (const auto& [name, size] : kBitmapSizes) {
        const Bitmap bmp = GeneratedBitmap(name);
        for (std::size_t i = 0; i < bmp.rgb.size(); i += 3) {
            const int r = bmp.rgb[i], g = bmp.rgb[i + 1], b = bmp.rgb[i + 2];
            if (r == 0 && g == 0 && b == 0) continue;
            // RGB565 drops the low three bits of red and blue and the low two of green. A pixel of
            // 7,3,7 would therefore turn into 0,0,0 and vanish, while a red of 8 survives as 1.
            ASSERT_TRUE(r >= 8 || g >= 4 || b >= 8)
                << name << " pixel " << i / 3 << " is " << r << "," << g << "," << b;
        }
    }
}

TEST_F(AssetsTest, PointerTipIsTheHotSpot) {
    const Bitmap bmp = GeneratedBitmap("Pointer.bmp");
    // The loops below rely on this width: nine frames of 27 columns, the last ending at column 27
    // * 8 + 26 = 242.
    ASSERT_EQ(bmp.width, 243);
    for (int k = 0; k < 9; ++k) {
        EXPECT_TRUE(bmp.Visible(27 * k + 4, 4)) << "frame " << k;
        for (int y = 0; y < 46; ++y)
            for (int x = 0; x < 27; ++x) {
                // With (4, 4) visible and everything left of or above it black, the drawing's
                // upper left corner is exactly that pixel in each frame.
                if (x < 4 || y < 4) {
                    EXPECT_FALSE(bmp.Visible(27 * k + x, y)) << "frame " << k << " at " << x << "," << y;
                }
            }
    }
}

TEST_F(AssetsTest, ShipGunsReachTheTopEdge) {
    // Bullets spawn at the top edge above these columns, so the barrels must end there.
    const Bitmap bmp = GeneratedBitmap("myship.bmp");
    ASSERT_EQ(bmp.width, 300);
    // Frames are 60 pixels apart: the first is checked at columns 14 and 33, the second at those
    // and 24, the third at 24 alone.
    for (int x : {14, 33, 60 + 14, 60 + 33, 60 + 24, 120 + 24}) EXPECT_TRUE(bmp.Visible(x, 1)) << "column " << x;
}

TEST_F(AssetsTest, EveryEnemyCellHoldsASprite) {
    const Bitmap bmp = GeneratedBitmap("Enemies.bmp");
    ASSERT_EQ(bmp.width, 300);
    ASSERT_EQ(bmp.height, 288);
    auto anyVisible = [&](int x0, int y0, int size) {
        for (int y = y0; y < y0 + size; ++y)
            for (int x = x0; x < x0 + size; ++x)
                if (bmp.Visible(x, y)) return true;
        return false;
    };
    // Looks 1..4 of the small kinds, then of the big one; frame 2 sits one cell below.
    const int lookX[] = {0, 0, 30, 30}, lookY[] = {0, 60, 0, 60};
    // The big cells are 42 pixels square and start below the small ones, which end at row 119.
    // Look 2 has its second frame at 204 + 42 = 246, ending on the sheet's last row, 287.
    const int bossX[] = {42, 42, 0, 0}, bossY[] = {120, 204, 120, 204};
    for (int look = 0; look < 4; ++look)
        for (int frame = 0; frame < 2; ++frame) {
            for (int k = 0; k < 5; ++k)
                EXPECT_TRUE(anyVisible(60 * k + lookX[look], lookY[look] + 30 * frame, 30))
                    << "kind " << k + 1 << " look " << look + 1 << " frame " << frame + 1;
            EXPECT_TRUE(anyVisible(bossX[look], bossY[look] + 42 * frame, 42))
                << "kind 6 look " << look + 1 << " frame " << frame + 1;
        }
    // The two frames of a look must differ, or nothing would move.
    auto sameCell = [&](int x0, int y0, int x1, int y1, int size) {
        // The row length of 300 is written in here, so this depends on the width asserted above.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    if (bmp.rgb[((y0 + y) * 300 + x0 + x) * 3 + ch] != bmp.rgb[((y1 + y) * 300 + x1 + x) * 3 + ch])
                        return false;
        return true;
    };
    // Only look 1 of each kind is compared.
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(sameCell(60 * k, 0, 60 * k, 30, 30)) << "kind " << k + 1;
    EXPECT_FALSE(sameCell(42, 120, 42, 162, 42)) << "kind 6";
}

TEST_F(AssetsTest, WavesArePcm22050Stereo16BitAndNotClipped) {
    for (const char* name : kWaves) {
        const std::vector<std::uint8_t> b = Generated(name);
        ASSERT_GE(b.size(), 44u) << name;
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << name;
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ") << name;
        // The RIFF size leaves out its own eight-byte chunk header.
        EXPECT_EQ(U32(b, 4), b.size() - 8) << name;
        EXPECT_EQ(U16(b, 20), 1) << name << ": PCM";
        EXPECT_EQ(U16(b, 22), 2) << name << ": stereo";
        EXPECT_EQ(U32(b, 24), 22050u) << name;
        // Bytes per second: two channels of two bytes make four bytes per frame.
        EXPECT_EQ(U32(b, 28), 22050u * 4) << name;
        EXPECT_EQ(U16(b, 32), 4) << name;
        EXPECT_EQ(U16(b, 34), 16) << name;
        EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data") << name;
        const std::uint32_t dataBytes = U32(b, 40);
        // The data must run exactly to the end of the file, which also keeps the sample reads
        // below inside the vector.
        ASSERT_EQ(dataBytes + 44, b.size()) << name;
        // Left and right values are counted separately, so 2000 samples are 1000 stereo frames,
        // about 45 ms.
        const std::size_t samples = dataBytes / 2;
        ASSERT_GT(samples, 2000u) << name;
        int peak = 0;
        for (std::size_t i = 0; i < samples; ++i) {
            // The cast restores the sign: 0xFFFF becomes -1. Negating it as an int also copes with
            // -32768, which has no positive 16-bit counterpart.
            const int v = static_cast<std::int16_t>(U16(b, 44 + 2 * i));
            peak = std::max(peak, v < 0 ? -v : v);
        }
        EXPECT_GT(peak, 8000) << name << " is nearly silent";
        // 0.8 * 32768 is 26214.4, so 26214 is the highest peak allowed.
        EXPECT_LT(peak, 26215) << name << " peaks above 0.8 of full scale";
        // Both ends fade to silence, so starting or stopping it does not click.
        for (std::size_t i : {std::size_t{0}, std::size_t{1}, samples - 2, samples - 1})
            EXPECT_LT(std::abs(static_cast<std::int16_t>(U16(b, 44 + 2 * i))), 200) << name << " sample " << i;
    }
}

TEST_F(AssetsTest, HighScoreTableHasTenCrLfLinesBestFirst) {
    const std::vector<std::uint8_t> b = Generated("hscores.dat");
    const std::string text(b.begin(), b.end());
    ASSERT_GE(text.size(), 2u);
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    std::vector<std::string> lines;
    // Since the text ends in CR LF, the last step puts start exactly at text.size() and no empty
    // line is added. For 12,"MINE" and its line end, end is 9 and start becomes 11.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    ASSERT_EQ(lines.size(), 10u);
    // -1 means no line has been read yet. Equal neighbouring scores are accepted.
    long previous = -1;
    for (const std::string& line : lines) {
        const std::size_t comma = line.find(',');
        ASSERT_NE(comma, std::string::npos) << line;
        const long score = std::stol(line.substr(0, comma));
        const std::string quoted = line.substr(comma + 1);
        // Two quotes and at least one character, so an empty name fails here and the substr below
        // stays in range.
        ASSERT_GE(quoted.size(), 3u) << line;
        EXPECT_EQ(quoted.front(), '"') << line;
        EXPECT_EQ(quoted.back(), '"') << line;
        for (char c : quoted.substr(1, quoted.size() - 2)) EXPECT_TRUE((c >= 'A' && c <= 'Z') || c == ' ') << line;
        if (previous >= 0) {
            EXPECT_LE(score, previous) << line;
        }
        // Lines were split only at the pair CR LF, so a lone CR or LF would still be inside one.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_EQ(line.find('\r'), std::string::npos);
        previous = score;
    }
}

TEST_F(AssetsTest, CommittedAssetsMatchTheGenerator) {
    const fs::path committed = fs::path(KELVO_SOURCE_DIR) / "assets";
    // Goes by the generator's list, so an extra file in the committed folder is not noticed.
    for (const kelvo::assets::AssetFile& file : kelvo::assets::GenerateAllAssets()) {
        ASSERT_TRUE(fs::exists(committed / file.name)) << file.name << " is missing from assets/";
        // Comparing inside EXPECT_TRUE keeps the bytes of both files out of the failure message.
        EXPECT_TRUE(ReadFile(committed / file.name) == Generated(file.name))
            << file.name << " differs: rebuild and run kelvo_assets assets";
    }
}

}  // namespace
