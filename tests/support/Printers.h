// How the tests print the project's small value types in a failure.
#pragma once

#include <ostream>

#include "platform/Letterbox.h"

namespace kelvo {

inline void PrintTo(const Position& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ") to (" << r.right << ", " << r.bottom << ")";
}

}  // namespace kelvo
