// The game's number rules: 16- and 32-bit integers that fail on overflow and
// conversions of real values that round half to even and check the range.
#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "base/Failure.h"

namespace kelvo {

// The failures, made out of line: the checks inline to a compare and a
// branch, with no message built on their way (which WebAssembly's
// compilers keep in every caller otherwise).
namespace failures {
[[noreturn, gnu::noinline, gnu::cold]] inline void Overflow(const char* what, double v) {
    throw GameFailure(std::string("overflow in ") + what + ": " + std::to_string(v));
}
[[noreturn, gnu::noinline, gnu::cold]] inline void Overflow(const char* what, int64_t v) {
    throw GameFailure(std::string("overflow in ") + what + ": " + std::to_string(v));
}
[[noreturn, gnu::noinline, gnu::cold]] inline void DivisionByZero(const char* what) {
    throw GameFailure(std::string("division by zero in ") + what);
}
}  // namespace failures

// Round half to even, as the default floating-point rounding mode does.
inline double RoundHalfEven(double v) { return std::nearbyint(v); }

template <typename Int>
Int NearestInt(double v, const char* what = "conversion") {
    const double r = std::nearbyint(v);
    if (!(r >= static_cast<double>(std::numeric_limits<Int>::min()) &&
          r <= static_cast<double>(std::numeric_limits<Int>::max()))) {
        failures::Overflow(what, v);
    }
    return static_cast<Int>(r);
}

inline int32_t NearestI32(double v, const char* what = "conversion") { return NearestInt<int32_t>(v, what); }
inline int16_t NearestI16(double v, const char* what = "conversion") { return NearestInt<int16_t>(v, what); }

template <typename Int>
Int CheckedCast(int64_t v, const char* what = "arithmetic") {
    if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) failures::Overflow(what, v);
    return static_cast<Int>(v);
}

inline int32_t Add32(int32_t a, int32_t b, const char* what = "addition") {
    return CheckedCast<int32_t>(int64_t{a} + b, what);
}
inline int32_t Sub32(int32_t a, int32_t b, const char* what = "subtraction") {
    return CheckedCast<int32_t>(int64_t{a} - b, what);
}
inline int32_t Mul32(int32_t a, int32_t b, const char* what = "multiplication") {
    return CheckedCast<int32_t>(int64_t{a} * b, what);
}
inline int16_t Add16(int32_t a, int32_t b, const char* what = "addition") {
    return CheckedCast<int16_t>(int64_t{a} + b, what);
}
inline int16_t Sub16(int32_t a, int32_t b, const char* what = "subtraction") {
    return CheckedCast<int16_t>(int64_t{a} - b, what);
}
inline int16_t Mul16(int32_t a, int32_t b, const char* what = "multiplication") {
    return CheckedCast<int16_t>(int64_t{a} * b, what);
}

// Integer division truncating toward zero ("\"); a zero divisor is a failure.
inline int32_t IntDiv32(int32_t a, int32_t b, const char* what = "division") {
    if (b == 0) failures::DivisionByZero(what);
    return CheckedCast<int32_t>(int64_t{a} / b, what);
}

// The whole part of a value: the greatest integer not above it.
inline double WholePart(double v) { return std::floor(v); }

}  // namespace kelvo
