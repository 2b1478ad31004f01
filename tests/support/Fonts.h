// A font description in one call, as the text tests write them.
#pragma once

#include "platform/Font.h"

namespace kelvo::test {

inline FontDesc Font(const char* face, int size, bool bold = false, bool underline = false) {
    FontDesc f;
    f.face = face;
    f.size = size;
    f.bold = bold;
    f.underline = underline;
    return f;
}

}  // namespace kelvo::test
