// The start screen and the mouse pointer.
#include "game/frmKelvo.h"

namespace kelvo {

void frmKelvo::DrawStartScreen() {}

void frmKelvo::CheckKeysStartScreen() {}

void frmKelvo::DrawPointer() {}

}  // namespace kelvo
