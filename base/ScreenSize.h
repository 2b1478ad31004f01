// The picture the game draws: the 640 x 480 screen mode it was made for. The
// back buffer, the pointer's range and the edges things leave the screen by
// all follow from it.
#pragma once

#include <cstdint>

namespace kelvo {

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;

}  // namespace kelvo
