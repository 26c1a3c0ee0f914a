// SPDX-License-Identifier: MIT
// Power and square root: exact and rounded results, the error of each fault, glibc's powl as an oracle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/errors.h"
#include "engine/fpenv.h"
#include "engine/power.h"
#include "support/rowname.h"
#include "x87value.h"

namespace {

using rowname::PrintTo;

enum class Outcome { Exact, Digits, InvalidOp, ZeroDivide, Overflow };

// expected is compared bit for bit (so +0 and −0 differ) for Exact; digits is
// the value at 18 significant digits for Digits.
struct PowerCase {
    const char* name;
    Extended base;
    Extended exponent;
    Outcome outcome;
    Extended expected;
    const char* digits;
};

std::string digits18(Extended x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17Le", x);
    return text;
}

::testing::AssertionResult sameBits(Extended actual, Extended expected)
{
    const ExtendedBits a = bitsOf(actual);
    const ExtendedBits e = bitsOf(expected);
    if (a.signExponent == e.signExponent && a.significand == e.significand)
        return ::testing::AssertionSuccess();
    char text[160];
    std::snprintf(text, sizeof text, "got %La (%04x:%016llx), expected %La (%04x:%016llx)", actual,
                  a.signExponent, static_cast<unsigned long long>(a.significand), expected,
                  e.signExponent, static_cast<unsigned long long>(e.significand));
    return ::testing::AssertionFailure() << text;
}

// The unit is as start-up left it: no flag set, the calculator's control word,
// and the next step computes normally.
void expectCleanUnit()
{
    EXPECT_EQ(fpu::statusWord() & 0x3F, 0);
    EXPECT_EQ(fpu::controlWord() & fpu::kControlWordCompared, fpu::kControlWord);
    EXPECT_EQ(fpu::add(1.0L, 2.0L), 3.0L);
}

template <typename Compute>
void check(const PowerCase& c, Compute compute)
{
    SCOPED_TRACE(c.name);
    fpu::clearFlags();
    switch (c.outcome) {
    case Outcome::Exact:
        EXPECT_TRUE(sameBits(compute(), c.expected));
        break;
    case Outcome::Digits:
        EXPECT_EQ(digits18(compute()), c.digits);
        break;
    case Outcome::InvalidOp:
        EXPECT_THROW(compute(), EInvalidOp);
        break;
    case Outcome::ZeroDivide:
        EXPECT_THROW(compute(), EZeroDivide);
        break;
    case Outcome::Overflow:
        EXPECT_THROW(compute(), EOverflow);
        break;
    }
    expectCleanUnit();
}

// 2^-16400 is a denormal: value = significand × 2^-16445, so the significand is 2^45.
const Extended kTwoToMinus16400 = fromBits(0x0000, std::uint64_t{1} << 45);

const PowerCase kPowerCases[] = {
    // Integral exponents go by squaring, exact while the products are.
    {"TwoToTen", 2.0L, 10.0L, Outcome::Exact, 1024.0L, nullptr},
    {"NegativeBaseOddPower", -2.0L, 3.0L, Outcome::Exact, -8.0L, nullptr},
    {"MinusOneCubed", -1.0L, 3.0L, Outcome::Exact, -1.0L, nullptr},
    {"Reciprocal", 2.0L, -1.0L, Outcome::Exact, 0.5L, nullptr},
    {"LargestInt32Exponent", -1.0L, 2147483647.0L, Outcome::Exact, -1.0L, nullptr},
    {"DenormalResult", 0.5L, 16400.0L, Outcome::Exact, kTwoToMinus16400, nullptr},
    // Zero exponents, then zero bases with positive exponents.
    {"ZeroToZero", 0.0L, 0.0L, Outcome::Exact, 1.0L, nullptr},
    {"FiveToZero", 5.0L, 0.0L, Outcome::Exact, 1.0L, nullptr},
    {"MinusFiveToMinusZero", -5.0L, -0.0L, Outcome::Exact, 1.0L, nullptr},
    {"ZeroToHalf", 0.0L, 0.5L, Outcome::Exact, 0.0L, nullptr},
    {"ZeroCubed", 0.0L, 3.0L, Outcome::Exact, 0.0L, nullptr},
    {"MinusZeroCubedIsPlusZero", -0.0L, 3.0L, Outcome::Exact, 0.0L, nullptr},
    // The general path.
    {"SquareRootOfTwo", 2.0L, 0.5L, Outcome::Digits, 0.0L, "1.41421356237309505e+00"},
    {"SquareRootOfFour", 4.0L, 0.5L, Outcome::Exact, 2.0L, nullptr},
    // 2^31 no longer fits: the general path, whose scaling underflows silently.
    {"BeyondInt32Underflows", 2.0L, -2147483648.0L, Outcome::Exact, 0.0L, nullptr},
    // The squares' roundings show in the last digit; still finite.
    {"TenTo4932", 10.0L, 4932.0L, Outcome::Digits, 0.0L, "9.99999999999999997e+4931"},
    {"TenTo4933", 10.0L, 4933.0L, Outcome::Overflow, 0.0L, nullptr},
    {"TenTo5000", 10.0L, 5000.0L, Outcome::Overflow, 0.0L, nullptr},
    // The positive power overflows before its reciprocal could be tiny.
    {"TenToMinus5000", 10.0L, -5000.0L, Outcome::Overflow, 0.0L, nullptr},
    {"HalfTo20000", 0.5L, 20000.0L, Outcome::Exact, 0.0L, nullptr},
    // The positive power underflowed to 0, or to a denormal whose reciprocal is too large.
    {"HalfToMinus20000", 0.5L, -20000.0L, Outcome::ZeroDivide, 0.0L, nullptr},
    {"HalfToMinus16400", 0.5L, -16400.0L, Outcome::Overflow, 0.0L, nullptr},
    {"ZeroToMinusOne", 0.0L, -1.0L, Outcome::ZeroDivide, 0.0L, nullptr},
    {"MinusZeroToMinusOne", -0.0L, -1.0L, Outcome::ZeroDivide, 0.0L, nullptr},
    {"ZeroToMinusHalf", 0.0L, -0.5L, Outcome::ZeroDivide, 0.0L, nullptr},
    {"NegativeBaseHalf", -8.0L, 0.5L, Outcome::InvalidOp, 0.0L, nullptr},
    {"NegativeBaseThird", -8.0L, 1.0L / 3.0L, Outcome::InvalidOp, 0.0L, nullptr},
    {"NegativeBaseHugeInteger", -1.0L, 3e9L, Outcome::InvalidOp, 0.0L, nullptr},
    // Overflow in the final scaling by 2^k, and in the product exponent × ln base.
    {"OverflowInScaling", 2.0L, 1e4930L, Outcome::Overflow, 0.0L, nullptr},
    {"OverflowInProduct", 10.0L, 1e4932L, Outcome::Overflow, 0.0L, nullptr},
};

class PuissanceTest : public testing::TestWithParam<PowerCase> {};

TEST_P(PuissanceTest, GivesItsResultOrError)
{
    const PowerCase& c = GetParam();
    check(c, [&] { return Puissance(c.base, c.exponent); });
}

INSTANTIATE_TEST_SUITE_P(Table, PuissanceTest, testing::ValuesIn(kPowerCases), rowname::of<PowerCase>);

TEST(PuissanceEntiereTest, NegativePowerIsOneReciprocalOfThePositivePower)
{
    // 1/(10 × 10) rounds once; 0.1 × 0.1 would round three times.
    const Extended hundredth = fpu::div(1.0L, 100.0L);
    EXPECT_TRUE(sameBits(Puissance(10.0L, -2.0L), hundredth));
    const Extended tenth = fpu::div(1.0L, 10.0L);
    EXPECT_FALSE(sameBits(fpu::mul(tenth, tenth), hundredth));
    expectCleanUnit();
}

TEST(PuissanceEntiereTest, SmallestInt32HasAMagnitude)
{
    EXPECT_EQ(PuissanceEntiere(-1.0L, INT32_MIN), 1.0L);
    EXPECT_EQ(PuissanceEntiere(1.0L, INT32_MIN), 1.0L);
    EXPECT_THROW(PuissanceEntiere(2.0L, INT32_MIN), EOverflow);
    expectCleanUnit();
}

TEST(PuissanceEntiereTest, SquaringMatchesRepeatedProductsWhileExact)
{
    // 3^n is exact below 2^64, i.e. for n ≤ 40: every bit pattern of n up to 40.
    Extended product = 1.0L;
    for (std::int32_t n = 0; n <= 40; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(PuissanceEntiere(3.0L, n), product);
        EXPECT_EQ(PuissanceEntiere(-3.0L, n), n % 2 ? -product : product);
        product = fpu::mul(product, 3.0L);
    }
}

const PowerCase kSquareRootCases[] = {
    {"Four", 4.0L, 0.0L, Outcome::Exact, 2.0L, nullptr},
    {"Two", 2.0L, 0.0L, Outcome::Digits, 0.0L, "1.41421356237309505e+00"},
    {"PlusZero", 0.0L, 0.0L, Outcome::Exact, 0.0L, nullptr},
    {"MinusZero", -0.0L, 0.0L, Outcome::Exact, -0.0L, nullptr},
    // 2 × 2^-16445 = 2^-16444, whose root 2^-8222 is normal: biased 16383 − 8222 = 0x1FE1.
    {"Denormal", fromBits(0x0000, 2), 0.0L, Outcome::Exact, fromBits(0x1FE1, std::uint64_t{1} << 63), nullptr},
    {"MinusFour", -4.0L, 0.0L, Outcome::InvalidOp, 0.0L, nullptr},
    {"NegativeDenormal", fromBits(0x8000, 1), 0.0L, Outcome::InvalidOp, 0.0L, nullptr},
};

class RacineCarreeTest : public testing::TestWithParam<PowerCase> {};

TEST_P(RacineCarreeTest, GivesItsResultOrError)
{
    const PowerCase& c = GetParam();
    check(c, [&] { return RacineCarree(c.base); });
}

INSTANTIATE_TEST_SUITE_P(Table, RacineCarreeTest, testing::ValuesIn(kSquareRootCases), rowname::of<PowerCase>);

// Distance in units in the last place of expected, for finite positive values.
long double ulpDistance(Extended actual, Extended expected)
{
    const int exponent = std::max(std::ilogb(expected), -16382);
    return std::fabs(actual - expected) / std::ldexp(1.0L, exponent - 63);
}

TEST(PuissanceOracleTest, GeneralPathAgreesWithPowl)
{
    struct OracleCase { Extended base; Extended exponent; };
    const OracleCase cases[] = {
        {2.0L, 0.5L},      {3.0L, 1.5L},        {10.0L, 0.3L},      {0.2L, 2.5L},
        {7.0L, -0.75L},    {1.0000001L, 0.5L},  {0.999L, 123.456L}, {1e10L, 0.1L},
        {123.456L, -1.1L}, {2.718281828L, 1.01L}, {1e-300L, 0.01L}, {5.0L, 1e-10L},
        {10.0L, 100.5L},   {10.0L, -100.5L},    {1.5L, 1000.25L},   {1e4000L, 1.2L},
        {0x1p-16440L, 0.5L}, {1.0000001L, 3e9L},
    };
    for (const OracleCase& c : cases) {
        // printf, not a stream: ppc64el's libstdc++ streams only IBM's long double.
        char trace[64];
        std::snprintf(trace, sizeof trace, "%Lg ^ %Lg", c.base, c.exponent);
        SCOPED_TRACE(trace);
        // The operands as the unit holds them, on every architecture.
        const Extended base = x87Value(c.base);
        const Extended exponent = x87Value(c.exponent);
        const Extended oracle = x87Value(powl(base, exponent));
        const Extended actual = Puissance(base, exponent);
        // The rounding of t = exponent × ln base is magnified by |t| in e^t, so
        // the budget is a few ulps plus |t| ulps (half an ulp of t per unit of t).
        const long double t = std::fabs(exponent * std::log(base));
        EXPECT_LE(ulpDistance(actual, oracle), 4.0L + t) << "t = " << t;
    }
    fpu::clearFlags();
    expectCleanUnit();
}

}  // namespace
