// The starfield behind the play.
#include "game/frmKelvo.h"

namespace kelvo {

void frmKelvo::MoveAndDrawStars() {}

}  // namespace kelvo
