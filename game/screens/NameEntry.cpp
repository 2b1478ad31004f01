// The name entry for a new high score.
#include "game/frmKelvo.h"

namespace kelvo {

void frmKelvo::CheckKeysInputHighScore() {}

void frmKelvo::DrawInputHighScore() {}

int32_t frmKelvo::RankSearch() const { return 11; }

}  // namespace kelvo
