// The keyed row copies, the one the processor picks and the portable one,
// against the copy pixel by pixel: every row width around the vector sizes,
// keys anywhere in the row, nothing written outside the rows; and text's
// blend, eight pixels at a time, against the blend of one pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/Color.h"
#include "media/PixelRows.h"

namespace kelvo {
namespace {

TEST(PixelRows, KeyedCopiesLeaveTheKeyOutAndNothingElse) {
    constexpr uint16_t kKey = 0xF81F;
    constexpr int kRows = 3, kInPitch = 112, kOutPitch = 120, kIn = 3, kOut = 5;  // blocks start kIn, kOut pixels in
    using Copy = void (*)(uint16_t*, ptrdiff_t, const uint16_t*, ptrdiff_t, int32_t, int32_t, uint16_t);
    const struct {
        const char* name;
        Copy copy;
    } copies[] = {{"chosen", pixels::KeyedRows}, {"portable", pixels::KeyedRowsPortable}};
    for (const auto& c : copies) {
        for (int n = 1; n <= 100; ++n) {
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
                c.copy(out.data() + kOut, kOutPitch, in.data() + kIn, kInPitch, n, kRows, kKey);
                ASSERT_EQ(out, expected) << c.name << ", rows of " << n << ", a key every " << keyEvery;
            }
        }
    }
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
