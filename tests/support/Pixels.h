// Compares every pixel of a surface with what a test expects, reporting the
// first few that differ.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "media/Surface.h"

namespace kelvo::test {

template <typename Want>
void ExpectPixels(const Surface& s, Want want) {
    int wrong = 0;
    for (int y = 0; y < s.Height() && wrong < 5; ++y) {
        for (int x = 0; x < s.Width() && wrong < 5; ++x) {
            const uint16_t w = want(x, y);
            if (s.Pixel(x, y) != w) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << s.Pixel(x, y) << ", want " << w;
                ++wrong;
            }
        }
    }
}

}  // namespace kelvo::test
