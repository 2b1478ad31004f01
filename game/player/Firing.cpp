// Firing and reloading.
#include "game/frmKelvo.h"

namespace kelvo {

void frmKelvo::CheckFire() {}

void frmKelvo::CheckReload() {}

}  // namespace kelvo
