// The colours the screens and the status bar write their texts in.
#pragma once

#include <cstdint>

#include "base/Color.h"

namespace kelvo::colours {

constexpr int32_t Colour(uint32_t r, uint32_t g, uint32_t b) { return static_cast<int32_t>(Rgb(r, g, b)); }
constexpr int32_t kWhite = Colour(255, 255, 255);
constexpr int32_t kBlack = Colour(0, 0, 0);
constexpr int32_t kCyan = Colour(0, 255, 255);
constexpr int32_t kYellow = Colour(255, 255, 0);

}  // namespace kelvo::colours
