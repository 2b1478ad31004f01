// Power-ups and the timed specials.
#include "game/frmKelvo.h"

namespace kelvo {

void frmKelvo::AddRandomPowerUp(int32_t) {}

void frmKelvo::DrawPowerUp() {}

void frmKelvo::BeginSpecial(int16_t, float) {}

void frmKelvo::EndSpecial() {}

void frmKelvo::DoSpecial() {}

}  // namespace kelvo
