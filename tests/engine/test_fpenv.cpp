// SPDX-License-Identifier: MIT
// The checked steps: results, the error each fault raises, and the clean unit afterwards.
#include <gtest/gtest.h>

#include "engine/errors.h"
#include "engine/fpenv.h"

namespace {

TEST(FpEnvTest, StepsComputeInOperandOrder)
{
    EXPECT_EQ(fpu::add(5.0L, 3.0L), 8.0L);
    // Swapped operands would show here: 3 - 5 gives -2.
    EXPECT_EQ(fpu::sub(5.0L, 3.0L), 2.0L);
    EXPECT_EQ(fpu::mul(5.0L, 3.0L), 15.0L);
    EXPECT_EQ(fpu::div(6.0L, 3.0L), 2.0L);
    // The bits cut off exceed half a unit, so the last hex digit rounds up from A to B.
    EXPECT_EQ(fpu::div(1.0L, 3.0L), 0xA.AAAAAAAAAAAAAABp-5L);  // 1/3 to 64 bits
}

TEST(FpEnvTest, FaultsRaiseTheirErrorAndLeaveACleanUnit)
{
    // The largest finite value, so doubling it overflows.
    const Extended big = fromBits(0x7FFE, 0xFFFFFFFFFFFFFFFF);
    EXPECT_THROW(fpu::add(big, big), EOverflow);
    // The six exception flags must be clear even though the step threw.
    EXPECT_EQ(fpu::statusWord() & 0x3F, 0);
    EXPECT_EQ(fpu::controlWord() & fpu::kControlWordCompared, fpu::kControlWord);
    EXPECT_THROW(fpu::div(1.0L, 0.0L), EZeroDivide);
    EXPECT_THROW(fpu::sqrt(-4.0L), EInvalidOp);
    // Infinity minus infinity has no value.
    EXPECT_THROW(fpu::sub(fromBits(0x7FFF, 1ull << 63), fromBits(0x7FFF, 1ull << 63)), EInvalidOp);
    EXPECT_EQ(fpu::add(1.0L, 1.0L), 2.0L);
}

TEST(FpEnvTest, UnderflowAndInexactPassSilently)
{
    const Extended tiny = fromBits(0x0001, 1ull << 63);  // smallest normal
    // 2^-16382 squared is 2^-32764, far below the smallest denormal, 2^-16445.
    EXPECT_EQ(fpu::mul(tiny, tiny), 0.0L);
    EXPECT_NO_THROW(fpu::div(1.0L, 3.0L));
    // -0 compares equal to +0, so the sign bit is tested.
    EXPECT_TRUE(signBit(fpu::sqrt(-0.0L)));
}

TEST(FpEnvTest, MessagesAreTheFrenchOnes)
{
    EXPECT_EQ(EInvalidOp().message(), "Op\xE9ration en virgule flottante incorrecte");
    EXPECT_EQ(EZeroDivide().message(), "Division par z\xE9ro en virgule flottante");
    // The literal is split because b is a hex digit and would extend the escape.
    EXPECT_EQ(EOverflow().message(), "D\xE9" "bordement en virgule flottante");
    EXPECT_EQ(EUnderflow().message(), "D\xE9" "bordement inf\xE9rieur flottant");
}

}  // namespace
