// What the moving things of the game share: a step of a sprite by its
// speed, the screen it leaves, the circle test of hits and pickups, and the
// degree the wave and spread formulas are written in.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/Numeric.h"
#include "base/ScreenSize.h"
#include "engine/GeSprite.h"

namespace kelvo {

// pi / 180, to the digits the formulas are given with.
constexpr double kRadiansPerDegree = 0.0174532925199433;

// One frame's step, stored as whole pixels: a fractional speed moves the
// sprite by a whole number of pixels.
inline void MoveBySpeed(GeSprite& s) {
    s.lx = NearestI32(s.lSpeedX + static_cast<double>(s.lx), "sprite x");
    s.ly = NearestI32(s.lSpeedY + static_cast<double>(s.ly), "sprite y");
}

// Wholly off the screen; touching an edge still counts as on it.
inline bool OffScreen(const GeSprite& s) {
    return int64_t{s.lx} + s.lWidth < 0 || s.lx > kScreenWidth || s.ly > kScreenHeight || int64_t{s.ly} + s.lHeight < 0;
}

// Two circles meet when the distance of their centres is at most the sum of
// their radii.
inline bool CirclesMeet(int32_t x1, int32_t y1, int32_t r1, int32_t x2, int32_t y2, int32_t r2) {
    const double dx = static_cast<double>(x1) - x2, dy = static_cast<double>(y1) - y2;
    return std::sqrt(dy * dy + dx * dx) <= static_cast<double>(r1) + r2;
}

}  // namespace kelvo
