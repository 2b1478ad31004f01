// Enemy movement, drawing and firing.
#include "game/frmKelvo.h"

namespace kelvo {

void frmKelvo::DrawEnemies() {}

}  // namespace kelvo
