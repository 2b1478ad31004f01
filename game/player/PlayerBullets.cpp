// The player's bullets and their hits.
#include "game/frmKelvo.h"

namespace kelvo {

void frmKelvo::DrawPlayerBullets() {}

}  // namespace kelvo
