// Appending an explosion: the list grows by one entry, keeping the others,
// and only the position and the first frame are set. The frame time is left
// as the entry had it, so a fresh entry advances at its first drawing.
#pragma once

#include <cstdint>

#include "base/Numeric.h"
#include "game/GeGlobal.h"

namespace kelvo {

inline void AppendExplosion(List1<tExplosion>& list, int32_t& count, int16_t intX, int16_t intY) {
    count = Lng(count) + 1;
    list.Resize(count);
    tExplosion& e = list(count);
    e.intX = intX;
    e.intY = intY;
    e.intFrame = 1;
}

}  // namespace kelvo
