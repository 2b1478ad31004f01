// Enemy bullets and the damage they do.
#include "game/frmKelvo.h"

namespace kelvo {

void frmKelvo::DrawEnemyBullets() {}

}  // namespace kelvo
