// The checked value types Int and Lng: each operator at the edges of 16 and
// 32 bits, the precision mixed operands take, truncating division, and the
// failure text; and that they agree with the checked functions the game's
// formulas were written with before.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "base/Numeric.h"

namespace kelvo {
namespace {

// The operands come from std::declval inside decltype, so nothing is constructed or computed: the
// assertions below ask only which type the operator returns, and a wrong one stops the build.
template <typename A, typename B>
using Sum = decltype(std::declval<A>() + std::declval<B>());
template <typename A, typename B>
using Quotient = decltype(std::declval<A>() / std::declval<B>());

// Two Int, or an Int and a plain number, stay 16-bit; a Lng makes it 32-bit.
static_assert(std::is_same_v<Sum<Int, Int>, Int>);
// The width of the plain operand does not matter: an int32_t beside an Int still gives an Int, so
// the result has to fit 16 bits.
static_assert(std::is_same_v<Sum<Int, int32_t>, Int>);
static_assert(std::is_same_v<Sum<int16_t, Int>, Int>);
static_assert(std::is_same_v<Sum<Int, Lng>, Lng>);
static_assert(std::is_same_v<Sum<Lng, Int>, Lng>);
static_assert(std::is_same_v<Sum<int32_t, Lng>, Lng>);
static_assert(std::is_same_v<Quotient<Int, Int>, Int>);
// The plain number stands on the left here, so the operator has to exist in that order too.
static_assert(std::is_same_v<Quotient<int32_t, Lng>, Lng>);
// A real operand leaves the checked types: the formula goes on in double.
static_assert(std::is_same_v<decltype(0.5 * std::declval<Int>()), double>);

// The requires expression turns a sum that does not compile into false, which lets the assertions
// below state that an operator is absent.
template <typename A, typename B>
concept Adds = requires(A a, B b) { a + b; };
template <typename A, typename B>
concept Divides = requires(A a, B b) { a / b; };
// Unsigned and 64-bit numbers would wrap or escape the check: they do not mix.
static_assert(!Adds<Lng, uint32_t>);
static_assert(!Adds<size_t, Int>);
static_assert(!Adds<Lng, int64_t>);
static_assert(!Divides<Int, unsigned>);
// The combinations that must keep working. They also show that Adds can be true, without which the
// refusals above would prove nothing.
static_assert(Adds<Lng, int16_t> && Adds<int8_t, Int>);
// Making one from a wider number would be an unchecked narrowing.
static_assert(!std::is_constructible_v<Int, int32_t>);
static_assert(!std::is_constructible_v<Lng, int64_t>);
// Every uint16_t would fit in 32 bits, so this refusal is about signedness and not about range.
static_assert(!std::is_constructible_v<Lng, uint16_t>);
static_assert(std::is_constructible_v<Lng, Int>);
// Back to a plain type, wider or real; never narrower.
static_assert(std::is_convertible_v<Int, int16_t> && std::is_convertible_v<Int, int32_t>);
static_assert(std::is_convertible_v<Lng, int32_t> && std::is_convertible_v<Lng, double>);
// is_convertible looks at implicit conversions, the kind an assignment or an argument uses.
// Narrowing a Lng goes through CheckedCast, as in ConvertBackToTheirPlainTypes.
static_assert(!std::is_convertible_v<Lng, int16_t> && !std::is_convertible_v<Int, int8_t>);

// Integer literals are int, which the constructor of Int refuses, so the tests narrow them here
// first. The cast checks nothing: pass only values within -32768 to 32767, since 32768 would turn
// into -32768.
constexpr int16_t I16(int v) { return static_cast<int16_t>(v); }

// What an operation gives: its value widened, or the failure's text.
struct Outcome {
    // Empty when the operation failed. 64 bits hold every Int and Lng result, so widening loses
    // nothing.
    std::optional<int64_t> value;
    std::string failure;
    // Compares both fields, so an expected failure matches only with exactly the same text.
    bool operator==(const Outcome&) const = default;
};

// Takes a callable and not a value, because the operation has to run inside the try for its
// failure to be caught. Only GameFailure becomes an Outcome; any other exception leaves this
// function and fails the test.
template <typename F>
Outcome OutcomeOf(F f) {
    try {
        // The braces reject a narrowing conversion, so a callable that returned a double would not
        // compile here.
        return {int64_t{f()}, {}};
    } catch (const GameFailure& e) {
        return {std::nullopt, e.what()};
    }
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Outcome. Without it, a failed comparison would show raw bytes instead of the value or the text.
void PrintTo(const Outcome& o, std::ostream* os) {
    if (o.value) {
        *os << *o.value;
    } else {
        *os << "failure \"" << o.failure << "\"";
    }
}

// Is and Fails build expected outcomes and leave the other field empty, just as OutcomeOf does, so
// that the two sides compare equal.
Outcome Is(int64_t v) { return {v, {}}; }
Outcome Fails(const std::string& text) { return {std::nullopt, text}; }

// Most limits are tested as a pair, the last result that fits and the first that does not: 181 *
// 181 = 32761 passes as Int, 182 * 181 = 32942 fails. The failure text carries the exact result
// even where it exceeds 32 bits, as 46341 * 46341 = 2147488281 does. The result is what has to
// fit, not a plain operand: -1 + 32768 = 32767 is accepted.
TEST(CheckedValues, OperatorsAtTheEdgesOfTheirPrecision) {
    const struct {
        const char* name;
        // One signature lets lambdas returning Int and Lng share the table. The widening to
        // int64_t happens after the operator has made its check, so it cannot hide an overflow,
        // and nothing is computed until OutcomeOf makes the call.
        std::function<int64_t()> op;
        Outcome want;
    } cases[] = {
        // 16 bits.
        {"Int + 1 to the top", [] { return Int(I16(32766)) + 1; }, Is(32767)},
        {"Int + 1 past the top", [] { return Int(I16(32767)) + 1; }, Fails("overflow in addition: 32768")},
        {"Int + Int to the bottom", [] { return Int(I16(-32767)) + Int(I16(-1)); }, Is(-32768)},
        {"Int + -1 past the bottom", [] { return Int(I16(-32768)) + -1; }, Fails("overflow in addition: -32769")},
        {"a plain number outside 16 bits, the sum inside", [] { return Int(I16(-1)) + 32768; }, Is(32767)},
        {"Int - 1 to the bottom", [] { return Int(I16(-32767)) - 1; }, Is(-32768)},
        {"Int - 1 past the bottom", [] { return Int(I16(-32768)) - 1; }, Fails("overflow in subtraction: -32769")},
        {"plain - Int past the top", [] { return 1 - Int(I16(-32767)); }, Fails("overflow in subtraction: 32768")},
        {"Int - Int past the top", [] { return Int(I16(0)) - Int(I16(-32768)); },
         Fails("overflow in subtraction: 32768")},
        {"Int * Int below the top", [] { return Int(I16(181)) * Int(I16(181)); }, Is(32761)},
        {"Int * Int past the top", [] { return Int(I16(182)) * Int(I16(181)); },
         Fails("overflow in multiplication: 32942")},
        {"Int * plain to the bottom", [] { return Int(I16(256)) * -128; }, Is(-32768)},
        {"Int * Int, the bottom negated", [] { return Int(I16(-1)) * Int(I16(-32768)); },
         Fails("overflow in multiplication: 32768")},
        {"Int * a plain number outside 16 bits", [] { return Int(I16(0)) * 100000; }, Is(0)},
        {"-Int at the bottom's neighbour", [] { return -Int(I16(-32767)); }, Is(32767)},
        {"-Int at the bottom", [] { return -Int(I16(-32768)); }, Fails("overflow in negation: 32768")},
        // 32 bits.
        {"Lng + 1 to the top", [] { return Lng(INT32_MAX - 1) + 1; }, Is(INT32_MAX)},
        {"Lng + 1 past the top", [] { return Lng(INT32_MAX) + 1; }, Fails("overflow in addition: 2147483648")},
        {"plain - Lng past the bottom", [] { return INT32_MIN - Lng(1); },
         Fails("overflow in subtraction: -2147483649")},
        {"Lng - Lng to the bottom", [] { return Lng(-1) - Lng(INT32_MAX); }, Is(INT32_MIN)},
        {"Lng * plain below the top", [] { return Lng(46340) * 46340; }, Is(2147395600)},
        {"Lng * Lng past the top", [] { return Lng(46341) * Lng(46341); },
         Fails("overflow in multiplication: 2147488281")},
        {"Lng * Lng to the bottom", [] { return Lng(65536) * Lng(-32768); }, Is(INT32_MIN)},
        {"Lng * -1, the bottom negated", [] { return Lng(INT32_MIN) * -1; },
         Fails("overflow in multiplication: 2147483648")},
        {"-Lng at the bottom", [] { return -Lng(INT32_MIN); }, Fails("overflow in negation: 2147483648")},
        // Mixed: a Lng operand makes the operation 32-bit.
        {"Int + Int past 16 bits", [] { return Int(I16(32767)) + Int(I16(1)); }, Fails("overflow in addition: 32768")},
        {"Int + Lng past 16 bits", [] { return Int(I16(32767)) + Lng(1); }, Is(32768)},
        {"Lng(Int) + Int past 16 bits", [] { return Lng(Int(I16(32767))) + Int(I16(1)); }, Is(32768)},
        {"Int * Int past 16 bits", [] { return Int(I16(300)) * Int(I16(300)); },
         Fails("overflow in multiplication: 90000")},
        {"Int * Lng past 16 bits", [] { return Int(I16(300)) * Lng(300); }, Is(90000)},
        {"Lng - Int past 32 bits", [] { return Lng(INT32_MIN) - Int(I16(1)); },
         Fails("overflow in subtraction: -2147483649")},
        // Division truncates toward zero; zero divides nothing.
        {"7 / 2", [] { return Lng(7) / 2; }, Is(3)},
        {"-7 / 2", [] { return Lng(-7) / 2; }, Is(-3)},
        {"7 / -2", [] { return 7 / Lng(-2); }, Is(-3)},
        {"-7 / -2", [] { return Lng(-7) / Lng(-2); }, Is(3)},
        {"Lng / 0", [] { return Lng(7) / 0; }, Fails("division by zero in division")},
        {"0 / Lng(0)", [] { return 0 / Lng(0); }, Fails("division by zero in division")},
        {"Lng bottom / -1", [] { return Lng(INT32_MIN) / -1; }, Fails("overflow in division: 2147483648")},
        {"Lng bottom / -2", [] { return Lng(INT32_MIN) / -2; }, Is(1073741824)},
        {"Int / Int(0)", [] { return Int(I16(5)) / Int(I16(0)); }, Fails("division by zero in division")},
        {"Int bottom / Int(-1)", [] { return Int(I16(-32768)) / Int(I16(-1)); }, Fails("overflow in division: 32768")},
        {"Int bottom / Lng(-1)", [] { return Int(I16(-32768)) / Lng(-1); }, Is(32768)},
        {"Int -32767 / 10", [] { return Int(I16(-32767)) / 10; }, Is(-3276)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OutcomeOf(c.op), c.want);
    }
}

// The declared types of the variables are part of the test: each line compiles only if the result
// converts implicitly to that type.
TEST(CheckedValues, ConvertBackToTheirPlainTypes) {
    const int16_t ammo = Int(I16(20)) - 1;
    const int32_t x = (Lng(I16(3)) - 1) * 15;
    const float hitPoints = Int(I16(3)) * 50;
    // 15 - 4 = 11 is still a checked Int; multiplying by 0.5 moves to double, giving 5.5, and 5.5
    // + 462 = 467.5.
    const double half = 0.5 * (15 - Int(I16(4))) + 462;
    EXPECT_EQ(ammo, 19);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(hitPoints, 150.0f);
    EXPECT_EQ(half, 467.5);
    // 40000 is beyond 16 bits, so the subtraction needs a Lng. Only its result is narrowed, and
    // 32767 is the largest int16_t.
    EXPECT_EQ(CheckedCast<int16_t>(Lng(40000) - 7233), 32767);
}

// Every operator against the function of the same precision, over the values
// around both ranges' edges: value for value and failure text for failure
// text, so a formula rewritten with operators checks what it checked before.
TEST(CheckedValues, AgreeWithTheCheckedFunctions) {
    // Each value meets every other and itself, in both orders. The zero brings in division by
    // zero, and INT32_MIN with -1 the quotient that does not fit 32 bits.
    const int32_t edges[] = {INT32_MIN, INT32_MIN + 1, -65536, -32769, -32768, -32767, -256,  -2,       -1, 0, 1,
                             2,         181,           255,    32767,  32768,  46341,  65536, INT32_MAX};
    // Guards the casts to int16_t below, which would change an out-of-range value silently and
    // compare different operands.
    const auto fits16 = [](int32_t v) { return v >= INT16_MIN && v <= INT16_MAX; };
    for (const int32_t a : edges) {
        for (const int32_t b : edges) {
            SCOPED_TRACE(testing::Message() << a << " and " << b);
            // Both sides are lambdas, so a failure on either becomes an Outcome to compare instead
            // of ending the test. The plain number changes sides from line to line to reach the
            // different operator forms.
            EXPECT_EQ(OutcomeOf([&] { return Lng(a) + b; }), OutcomeOf([&] { return Add32(a, b); }));
            EXPECT_EQ(OutcomeOf([&] { return a - Lng(b); }), OutcomeOf([&] { return Sub32(a, b); }));
            EXPECT_EQ(OutcomeOf([&] { return Lng(a) * Lng(b); }), OutcomeOf([&] { return Mul32(a, b); }));
            EXPECT_EQ(OutcomeOf([&] { return Lng(a) / b; }), OutcomeOf([&] { return IntDiv32(a, b); }));
            // Past this point a has to fit an Int, while b may still be any of the edges: a = -1
            // with b = 32768 checks that x + b and Add16 agree on a plain operand outside 16 bits.
            if (!fits16(a)) continue;
            const Int x(static_cast<int16_t>(a));
            EXPECT_EQ(OutcomeOf([&] { return x + b; }), OutcomeOf([&] { return Add16(a, b); }));
            EXPECT_EQ(OutcomeOf([&] { return x - b; }), OutcomeOf([&] { return Sub16(a, b); }));
            EXPECT_EQ(OutcomeOf([&] { return x * b; }), OutcomeOf([&] { return Mul16(a, b); }));
            if (!fits16(b)) continue;
            const Int y(static_cast<int16_t>(b));
            EXPECT_EQ(OutcomeOf([&] { return x * y; }), OutcomeOf([&] { return Mul16(a, b); }));
            // The Lng on the right makes this a 32-bit subtraction, hence Sub32: -32768 - 1 gives
            // -32769 here, where x - y would overflow.
            EXPECT_EQ(OutcomeOf([&] { return x - Lng(y); }), OutcomeOf([&] { return Sub32(a, b); }));
        }
    }
}

}  // namespace
}  // namespace kelvo
