// The keyed row copies, the one the processor picks and every path it has,
// against the copy pixel by pixel: every row width around the vector sizes,
// keys anywhere in the row, nothing written outside the rows; each path
// against the portable one on random rows; the path KELVO_PIXELS names; and
// text's blend, eight pixels at a time, against the blend of one pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/Color.h"
#include "media/PixelRows.h"

namespace kelvo {
namespace {

using pixels::KeyedPath;

constexpr KeyedPath kPaths[] = {KeyedPath::kPortable, KeyedPath::kAvx2, KeyedPath::kAvx512};

struct Copy {
    std::string name;
    bool chosen;  // KeyedRows itself, else KeyedRowsOn(path)
    KeyedPath path;
    void operator()(uint16_t* out, ptrdiff_t outPitch, const uint16_t* in, ptrdiff_t inPitch, int32_t n, int32_t h,
                    uint16_t key) const {
        if (chosen) {
            pixels::KeyedRows(out, outPitch, in, inPitch, n, h, key);
        } else {
            pixels::KeyedRowsOn(path, out, outPitch, in, inPitch, n, h, key);
        }
    }
};

// KeyedRows and each path this processor has.
std::vector<Copy> Copies() {
    std::vector<Copy> copies{{std::string("chosen (") + pixels::Name(pixels::ChosenKeyedPath()) + ")", true, {}}};
    for (const KeyedPath p : kPaths) {
        if (pixels::Has(p)) copies.push_back({pixels::Name(p), false, p});
    }
    return copies;
}

TEST(PixelRows, KeyedCopiesLeaveTheKeyOutAndNothingElse) {
    constexpr uint16_t kKey = 0xF81F;
    constexpr int kRows = 3, kInPitch = 112, kOutPitch = 120, kIn = 3, kOut = 5;  // blocks start kIn, kOut pixels in
    for (const Copy& c : Copies()) {
        for (int n = 0; n <= 100; ++n) {
            for (const size_t keyEvery : {1, 2, 3, 7, 1000}) {  // 1: all key; 1000: the first pixel
                std::vector<uint16_t> in(kRows * kInPitch), out(kRows * kOutPitch);
                for (size_t k = 0; k < in.size(); ++k) {
                    in[k] = k % keyEvery == 0 ? kKey : static_cast<uint16_t>(k * 7 + 1);
                }
                for (size_t k = 0; k < out.size(); ++k) out[k] = static_cast<uint16_t>(0x8000 + k);
                std::vector<uint16_t> expected = out;
                for (int y = 0; y < kRows; ++y) {
                    for (int x = 0; x < n; ++x) {
                        const uint16_t p = in[y * kInPitch + kIn + x];
                        if (p != kKey) expected[y * kOutPitch + kOut + x] = p;
                    }
                }
                c(out.data() + kOut, kOutPitch, in.data() + kIn, kInPitch, n, kRows, kKey);
                ASSERT_EQ(out, expected) << c.name << ", rows of " << n << ", a key every " << keyEvery;
            }
        }
    }
}

// Random rows, a third of their pixels the key and a sixth one byte off it
// (a compare of bytes, not pixels, would take those for the key), over
// blocks at odd offsets: every path gives the portable path's pixels.
TEST(PixelRows, EveryPathCopiesAsThePortableOne) {
    constexpr int kRows = 4, kInPitch = 61, kOutPitch = 67, kIn = 1, kOut = 3;
    std::mt19937 random(25);
    for (const Copy& c : Copies()) {
        for (const uint16_t key : {uint16_t{0xF81F}, uint16_t{0}, uint16_t{0xFFFF}, uint16_t{0x1234}}) {
            for (int n = 0; n <= 40; ++n) {
                std::vector<uint16_t> in(kRows * kInPitch), out(kRows * kOutPitch);
                for (auto& p : in) {
                    const uint32_t r = random();
                    p = r % 6 < 2    ? key
                        : r % 6 == 2 ? static_cast<uint16_t>(key ^ (r & 64 ? 0x0100 : 0x0001))
                                     : static_cast<uint16_t>(r >> 16);
                }
                for (auto& p : out) p = static_cast<uint16_t>(random());
                std::vector<uint16_t> expected = out;
                pixels::KeyedRowsPortable(expected.data() + kOut, kOutPitch, in.data() + kIn, kInPitch, n, kRows, key);
                c(out.data() + kOut, kOutPitch, in.data() + kIn, kInPitch, n, kRows, key);
                ASSERT_EQ(out, expected) << c.name << ", rows of " << n << ", key " << std::hex << key;
            }
        }
    }
}

// Unset, KELVO_PIXELS takes the widest path the processor has; a path's
// name takes that path where the processor has it; anything else (a path
// the processor lacks, an unknown name) is as if unset.
TEST(PixelRows, KelvoPixelsNamesThePath) {
    const KeyedPath widest = pixels::KeyedPathFor(nullptr);
    EXPECT_TRUE(pixels::Has(widest));
    EXPECT_EQ(pixels::KeyedPathFor(""), widest);
    for (const KeyedPath p : kPaths) {
        if (pixels::Has(p)) {
            EXPECT_LE(static_cast<int>(p), static_cast<int>(widest)) << pixels::Name(p);
        }
        EXPECT_EQ(pixels::KeyedPathFor(pixels::Name(p)), pixels::Has(p) ? p : widest) << pixels::Name(p);
    }
    for (const char* wrong : {"AVX2", "sse2", "avx2 ", "portablex"}) EXPECT_EQ(pixels::KeyedPathFor(wrong), widest);
    EXPECT_TRUE(pixels::Has(KeyedPath::kPortable));
}

// Eight pixels at a time the blend is the blend of one pixel, for every
// pixel value under every coverage, eight of none and eight of full
// coverage among them: coverage 0 leaves a pixel, 255 paints the colour;
// the row ends in pixels that are no whole eight.
TEST(PixelRows, BlendedRowsAreTheBlendOfEachPixel) {
    std::vector<uint8_t> coverage(8, 0);
    coverage.insert(coverage.end(), 8, 255);
    for (int a = 0; a < 256; ++a) coverage.push_back(static_cast<uint8_t>(a));
    coverage.insert(coverage.end(), {7, 255, 0});
    for (const uint32_t rgb : {Rgb(255, 255, 255), Rgb(17, 200, 99)}) {
        std::vector<uint16_t> row(coverage.size());
        int wrong = 0;
        for (uint32_t dst = 0; dst < 65536; ++dst) {
            std::fill(row.begin(), row.end(), static_cast<uint16_t>(dst));
            pixels::BlendRow(row.data(), coverage.data(), static_cast<int32_t>(row.size()), rgb);
            for (size_t k = 0; k < row.size(); ++k) {
                const uint16_t want = coverage[k] == 0 ? static_cast<uint16_t>(dst)
                                      : coverage[k] == 255
                                          ? PackRgb565(rgb)
                                          : pixels::Blend(static_cast<uint16_t>(dst), rgb, coverage[k]);
                wrong += row[k] != want || pixels::Blend(static_cast<uint16_t>(dst), rgb, coverage[k]) != want;
            }
        }
        EXPECT_EQ(wrong, 0) << std::hex << rgb;
    }
}

}  // namespace
}  // namespace kelvo
