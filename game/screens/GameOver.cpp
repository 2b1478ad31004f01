// The game-over screen.
#include "game/frmKelvo.h"

namespace kelvo {

void frmKelvo::CheckKeysGameOver() {}

void frmKelvo::DrawGameOver() {}

}  // namespace kelvo
