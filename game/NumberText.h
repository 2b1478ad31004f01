// Numbers as the status bar and the screens write them. Each appends to a
// string the caller keeps, so a frame that reuses its buffer builds nothing
// on the heap.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>

namespace kelvo::numtext {

// The plain decimal digits, with a minus sign when negative.
inline void AppendInt(std::string& out, int64_t v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<size_t>(r.ptr - buf));
}

// Right-aligned in a field of `width` characters: (width - length) blanks,
// then the number. A number longer than the field is written whole.
inline void AppendPadded(std::string& out, int64_t v, int width) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    const int len = static_cast<int>(r.ptr - buf);
    if (len < width) out.append(static_cast<size_t>(width - len), ' ');
    out.append(buf, static_cast<size_t>(r.ptr - buf));
}

// At least `digits` digits, zero-padded after the sign: -345 with 9 digits
// is "-000000345".
inline void AppendZeroPadded(std::string& out, int64_t v, int digits) {
    char buf[24];
    const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
    const int len = static_cast<int>(r.ptr - buf);
    if (v < 0) out += '-';
    if (len < digits) out.append(static_cast<size_t>(digits - len), '0');
    out.append(buf, static_cast<size_t>(r.ptr - buf));
}

// The shortest plain decimal that reads back as the same float, limited to
// seven significant digits (rounded there when it would need more); no
// exponent, no trailing zeros, no leading blank.
void AppendShortest(std::string& out, float v);

}  // namespace kelvo::numtext
