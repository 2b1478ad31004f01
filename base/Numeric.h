// The game's number rules: 16- and 32-bit integers that fail on overflow and
// conversions of real values that round half to even and check the range.
#pragma once

#include <cfenv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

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

template <typename T>
T NearestInt(double v, const char* what = "conversion") {
    const double r = std::nearbyint(v);
    if (!(r >= static_cast<double>(std::numeric_limits<T>::min()) &&
          r <= static_cast<double>(std::numeric_limits<T>::max()))) {
        failures::Overflow(what, v);
    }
    return static_cast<T>(r);
}

inline int32_t NearestI32(double v, const char* what = "conversion") { return NearestInt<int32_t>(v, what); }
inline int16_t NearestI16(double v, const char* what = "conversion") { return NearestInt<int16_t>(v, what); }

template <typename T>
T CheckedCast(int64_t v, const char* what = "arithmetic") {
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) failures::Overflow(what, v);
    return static_cast<T>(v);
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

// Checked integers for formulas, named as the prefixes are: an Int is a
// 16-bit value, a Lng a 32-bit one. Each operator computes exactly and fails
// as the functions above do when the result leaves its precision: 16 bits
// when both operands are Int, or an Int and a plain number; 32 bits as soon
// as either is a Lng. So (Lng(w) + 2) * (k - 1) is
// Mul32(Add32(w, 2), k - 1), and (Int(n) - 3) * 60 is Mul16(Sub16(n, 3), 60).
// Both convert back to their plain type (and on to wider and real ones), so
// records keep plain fields.
namespace checked {

// A signed integer type that a value of type P holds whole.
template <typename T, typename P>
concept NoWiderThan = std::signed_integral<T> && sizeof(T) <= sizeof(P);

}  // namespace checked

// One class for both widths: P is the plain type it holds.
template <typename P>
class Checked {
public:
    using Plain = P;
    template <checked::NoWiderThan<Plain> T>
    constexpr explicit Checked(T v) : v_(v) {}
    // A narrower checked value widens (an Int into a Lng).
    template <typename Q>
        requires(sizeof(Q) < sizeof(P))
    constexpr explicit Checked(Checked<Q> v) : v_(v) {}
    constexpr operator Plain() const { return v_; }
    // A narrower integer would be an unchecked narrowing: CheckedCast says so.
    template <std::integral T>
        requires(sizeof(T) < sizeof(Plain))
    operator T() const = delete;

private:
    Plain v_;
};

using Int = Checked<int16_t>;
using Lng = Checked<int32_t>;

namespace checked {

template <typename T>
concept Value = std::same_as<T, Int> || std::same_as<T, Lng>;
// A plain number goes along with the checked operand's precision.
template <typename T>
concept Number = NoWiderThan<T, int32_t>;
template <typename T>
concept Operand = Value<T> || Number<T>;
// Unsigned and 64-bit numbers do not mix: the conversion would hide a wrap.
template <typename T>
concept Foreign = std::integral<T> && !
Number<T>;

// Two Int give an Int, a Lng on either side a Lng.
template <typename A, typename B>
using Wider = std::conditional_t<std::same_as<A, Lng> || std::same_as<B, Lng>, Lng, Int>;
// The operators exist only for a checked operand with a plain or checked one.
template <typename A, typename B>
concept Mixed = (Value<A> && Operand<B>) || (Operand<A> && Value<B>);
template <typename A, typename B>
concept Refused = (Value<A> && Foreign<B>) || (Foreign<A> && Value<B>);

template <Operand T>
constexpr int64_t Wide(T v) {
    if constexpr (Value<T>) {
        return typename T::Plain{v};
    } else {
        return v;
    }
}

template <typename R>
R Fit(int64_t v, const char* what) {
    return R(CheckedCast<typename R::Plain>(v, what));
}

}  // namespace checked

template <typename A, typename B>
    requires checked::Mixed<A, B>
checked::Wider<A, B> operator+(A a, B b) {
    return checked::Fit<checked::Wider<A, B>>(checked::Wide(a) + checked::Wide(b), "addition");
}

template <typename A, typename B>
    requires checked::Mixed<A, B>
checked::Wider<A, B> operator-(A a, B b) {
    return checked::Fit<checked::Wider<A, B>>(checked::Wide(a) - checked::Wide(b), "subtraction");
}

template <typename A, typename B>
    requires checked::Mixed<A, B>
checked::Wider<A, B> operator*(A a, B b) {
    return checked::Fit<checked::Wider<A, B>>(checked::Wide(a) * checked::Wide(b), "multiplication");
}

// Truncating toward zero, as IntDiv32; a zero divisor is a failure.
template <typename A, typename B>
    requires checked::Mixed<A, B>
checked::Wider<A, B> operator/(A a, B b) {
    if (checked::Wide(b) == 0) failures::DivisionByZero("division");
    return checked::Fit<checked::Wider<A, B>>(checked::Wide(a) / checked::Wide(b), "division");
}

template <checked::Value T>
T operator-(T a) {
    return checked::Fit<T>(-checked::Wide(a), "negation");
}

template <typename A, typename B>
    requires checked::Refused<A, B>
void operator+(A, B) = delete;
template <typename A, typename B>
    requires checked::Refused<A, B>
void operator-(A, B) = delete;
template <typename A, typename B>
    requires checked::Refused<A, B>
void operator*(A, B) = delete;
template <typename A, typename B>
    requires checked::Refused<A, B>
void operator/(A, B) = delete;

}  // namespace kelvo
