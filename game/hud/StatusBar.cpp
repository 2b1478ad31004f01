// The status bar and the on-screen text.
#include "game/frmKelvo.h"

namespace kelvo {

void frmKelvo::DrawBottomStuff() {}

void frmKelvo::DrawText() {}

}  // namespace kelvo
