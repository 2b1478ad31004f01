// Preparing a new game.
#include "game/frmKelvo.h"

namespace kelvo {

void frmKelvo::InitGameVals() {}

}  // namespace kelvo
