// Entry points of the individual asset painters and synthesisers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"

namespace kelvo::assets {

Canvas MakeShipSheet();
Canvas MakePointerSheet();
Canvas MakeBorder();
Canvas MakeStatusBars();
Canvas MakePowerUps();
Canvas MakeSmallExplosion();
Canvas MakeEnemyBullets();
Canvas MakeBigExplosion();
Canvas MakeEnemySheet();
Canvas MakePlayerBullets();
Canvas MakeShield();
Canvas MakeButton(const std::string& label, int scale);
// The desktop icon, size x size pixels with a transparent corner.
Canvas MakeIcon(int size);
std::vector<std::uint8_t> EncodePng(const Canvas& canvas);

std::vector<std::uint8_t> MakeShotWav();
std::vector<std::uint8_t> MakeEnemyShotWav();
std::vector<std::uint8_t> MakeSmallExplosionWav();
std::vector<std::uint8_t> MakeBigExplosionWav();

std::vector<std::uint8_t> MakeHighScoreTable();

}  // namespace kelvo::assets
