// A 64-bit FNV-1a hash of everything that makes one game differ from
// another: score, shield, level, enemies, bullets, power-ups, explosions,
// stars, the high-score table, the screen flags and the timers. Two runs fed
// the same readings hash alike; any change in the game's behaviour shows.
#pragma once

#include <cstdint>
#include <string>

namespace kelvo {

class frmKelvo;

uint64_t GameStateHash(const frmKelvo& game);
// The hash as 16 lower-case hex digits.
std::string HashText(uint64_t hash);

}  // namespace kelvo
