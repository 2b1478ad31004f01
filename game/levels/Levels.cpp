// The ten levels: building a formation and moving on when a level is cleared.
#include "game/frmKelvo.h"

namespace kelvo {

void frmKelvo::NewLevel(int32_t) {}

void frmKelvo::CheckNewLevel() {}

}  // namespace kelvo
