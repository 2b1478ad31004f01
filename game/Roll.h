// The game's dice. A roll of 1 to n is made from one uniform draw on [0, 1):
// the whole part of draw x n, in double precision, plus one, checked like
// every conversion of the game.
#pragma once

#include <cstdint>

#include "base/Numeric.h"

namespace kelvo {

inline int32_t RollOneTo(float draw, int32_t n, const char* what) {
    return NearestI32(WholePart(draw * static_cast<double>(n)) + 1, what);
}

}  // namespace kelvo
