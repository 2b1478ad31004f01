// Numbers the game's rules fix that several procedures share: where the
// status bar begins, and what the numbers in the weapon, special and
// power-up fields stand for.
#pragma once

#include <cstdint>

namespace kelvo {

// The status bar covers the screen from this row down; the ship stays above it.
constexpr int32_t kStatusBarTop = 460;

// The weapons, by tWeapon::intNumber; a bullet carries its weapon's number
// in GeSprite::i.
namespace weapon {
constexpr int16_t kGun = 1, kSpread = 2, kLaser = 3;
}

// The timed specials, by GeGlobal::intSpecial. The spread and the laser lend
// the ship the weapon of the same number.
namespace special {
constexpr int16_t kNone = 0, kShield = 1, kSpread = 2, kLaser = 3;
static_assert(kSpread == weapon::kSpread && kLaser == weapon::kLaser);
}  // namespace special

// The power-ups, by the kind a power-up sprite carries in GeSprite::i.
namespace powerup {
constexpr int16_t kShield = 1, kPoints1000 = 2, kRepair = 3, kPoints5000 = 4, kSpread = 5, kLaser = 6;
}

}  // namespace kelvo
