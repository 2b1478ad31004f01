// The high-score screen and the click explosion.
#include "game/frmKelvo.h"

namespace kelvo {

void frmKelvo::DrawHighScore() {}

void frmKelvo::CheckKeysHighScoreScreen() {}

void frmKelvo::ClickExplosion(int32_t, int32_t) {}

}  // namespace kelvo
