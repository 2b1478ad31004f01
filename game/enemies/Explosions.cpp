// Explosions: animated and drawn.
#include "game/frmKelvo.h"

namespace kelvo {

void frmKelvo::DrawExplosions() {}

}  // namespace kelvo
