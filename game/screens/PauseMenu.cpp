// The pause and options menu.
#include "game/frmKelvo.h"

namespace kelvo {

void frmKelvo::DrawMenu() {}

void frmKelvo::CheckKeysPaused() {}

void frmKelvo::ResetStartTimes() {}

}  // namespace kelvo
