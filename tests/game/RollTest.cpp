// The dice: every draw on [0, 1) lands on 1 to n, both ends included, and a
// draw on a boundary k / n starts the next face.
#include <gtest/gtest.h>

#include <cmath>

#include "game/Roll.h"

namespace kelvo {
namespace {

TEST(RollOneTo, CoversOneToNFromBothEndsOfTheDraws) {
    const float belowOne = std::nextafter(1.0f, 0.0f);
    const struct {
        float draw;
        int32_t n, face;
    } cases[] = {
        {0.0f, 2, 1},        {belowOne, 2, 2},  {0.5f, 2, 2}, {0.0f, 288, 1},   {belowOne, 288, 288}, {0.25f, 4, 2},
        {0.24999999f, 4, 1}, {0.75f, 288, 217}, {0.0f, 1, 1}, {belowOne, 1, 1}, {belowOne, 30, 30},   {0.1f, 10, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RollOneTo(c.draw, c.n, "test roll"), c.face) << c.draw << " of " << c.n;
    }
}

}  // namespace
}  // namespace kelvo
