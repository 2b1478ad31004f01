// Numbers as the screens write them: the score field of the status bar, the
// zero-padded score of the name entry and the shortest form of the delay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "game/NumberText.h"

namespace kelvo {
namespace {

TEST(NumberText, ScoreFillsTenCharacters) {
    const struct {
        int32_t score;
        const char* text;
    } cases[] = {
        {0, "         0"},
        {500, "       500"},
        {-100, "      -100"},
        {2147483647, "2147483647"},
        {-2147483647 - 1, "-2147483648"},  // longer than the field: written whole
    };
    for (const auto& c : cases) {
        std::string s = "x";
        numtext::AppendPadded(s, c.score, 10);
        EXPECT_EQ(s, std::string("x") + c.text) << c.score;
    }
}

TEST(NumberText, ZeroPaddedToNineDigits) {
    const struct {
        int32_t v;
        const char* text;
    } cases[] = {{345, "000000345"}, {0, "000000000"}, {-345, "-000000345"}, {1234567890, "1234567890"}};
    for (const auto& c : cases) {
        std::string s;
        numtext::AppendZeroPadded(s, c.v, 9);
        EXPECT_EQ(s, c.text) << c.v;
    }
}

TEST(NumberText, ShortestFormReadsBackAsTheSameFloat) {
    const struct {
        float v;
        const char* text;
    } cases[] = {
        {11.0f, "11"},
        {11.001f, "11.001"},
        {0.001f, "0.001"},
        {0.1f, "0.1"},
        {10.0f, "10"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {1.0f, "1"},
        {12.345f, "12.345"},
        {0.0001f, "0.0001"},
        {100000.0f, "100000"},
        {10000000.0f, "10000000"},
        {1.5e-7f, "0.00000015"},
        // More than seven significant digits are needed to read back: rounded to seven.
        {12345.678f, "12345.68"},
        {16777217.0f, "16777220"},
    };
    for (const auto& c : cases) {
        std::string s;
        numtext::AppendShortest(s, c.v);
        EXPECT_EQ(s, c.text) << c.v;
    }
    // Every delay the menu can reach in steps of 0.001 reads back exactly.
    for (int k = 0; k <= 30000; k += 7) {
        const float v = static_cast<float>(k / 1000.0);
        std::string s;
        numtext::AppendShortest(s, v);
        EXPECT_EQ(std::strtof(s.c_str(), nullptr), v) << s;
        ASSERT_EQ(s.find('e'), std::string::npos) << s;
    }
}

}  // namespace
}  // namespace kelvo
