// What the text tests share: a font description in one call, and a code
// point written as UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "media/Font.h"

namespace kelvo::test {

inline FontDesc Font(const char* face, int size, bool bold = false, bool underline = false) {
    FontDesc f;
    f.face = face;
    f.size = size;
    f.bold = bold;
    f.underline = underline;
    return f;
}

// The first byte's high bits tell the length, and each later byte carries six bits under 0x80. For
// example 0xE9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9. The value is not checked, so a
// surrogate comes out as three bytes like its neighbours.
inline std::string Utf8(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // 0x20AC, for example, splits into 2, 2 and 0x2C and becomes E2 82 AC.
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

}  // namespace kelvo::test
