// The player's ship: movement, cross-hair lines, drawing, image.
#include "game/frmKelvo.h"

namespace kelvo {

void frmKelvo::CheckKeysDuringGame() {}

void frmKelvo::DrawMyShipGridLines() {}

void frmKelvo::DrawMyShip() {}

void frmKelvo::SetPlayerImage(int16_t) {}

}  // namespace kelvo
