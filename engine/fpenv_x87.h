// SPDX-License-Identifier: MIT
// The x87 steps on the unit itself: each is one volatile asm statement, as are the flag
// accesses, so the compiler can neither move a step across its test nor fold it away.
#pragma once

#include <cstdint>

#include "engine/extended.h"

namespace fpu {

inline std::uint16_t controlWord() noexcept
{
    std::uint16_t cw;
    asm volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

inline void setControlWord(std::uint16_t cw) noexcept { asm volatile("fldcw %0" : : "m"(cw)); }

inline std::uint16_t statusWord() noexcept
{
    std::uint16_t sw;
    asm volatile("fnstsw %0" : "=a"(sw));
    return sw;
}

inline void clearFlags() noexcept { asm volatile("fnclex"); }

// Unchecked steps: the flags accumulate, nothing is thrown.
namespace raw {

inline Extended add(Extended a, Extended b) noexcept
{
    Extended r;
    asm volatile("fadd %%st(1), %%st" : "=t"(r) : "0"(a), "u"(b));
    return r;
}

inline Extended sub(Extended a, Extended b) noexcept
{
    Extended r;
    asm volatile("fsub %%st(1), %%st" : "=t"(r) : "0"(a), "u"(b));
    return r;
}

inline Extended mul(Extended a, Extended b) noexcept
{
    Extended r;
    asm volatile("fmul %%st(1), %%st" : "=t"(r) : "0"(a), "u"(b));
    return r;
}

inline Extended div(Extended a, Extended b) noexcept
{
    Extended r;
    asm volatile("fdiv %%st(1), %%st" : "=t"(r) : "0"(a), "u"(b));
    return r;
}

// FSQRT: the correctly rounded square root; sqrt(-0) is -0.
inline Extended sqrt(Extended a) noexcept
{
    Extended r;
    asm volatile("fsqrt" : "=t"(r) : "0"(a));
    return r;
}

// FRNDINT under the current rounding control (nearest, ties to even).
inline Extended roundToInteger(Extended a) noexcept
{
    Extended r;
    asm volatile("frndint" : "=t"(r) : "0"(a));
    return r;
}

// The steps of the general power (power.cpp).
// FLDLN2 and FLDL2E round the unit's internal constants by the rounding control:
// to nearest, they give ln 2 and log2 e rounded to 64 bits.
inline Extended loadLn2() noexcept
{
    Extended c;
    asm volatile("fldln2" : "=t"(c));
    return c;
}

inline Extended loadLog2e() noexcept
{
    Extended c;
    asm volatile("fldl2e" : "=t"(c));
    return c;
}

// FYL2X: y × log2(x) in one rounding. x < 0 is invalid; x = ±0 is a division by zero.
inline Extended yl2x(Extended x, Extended y) noexcept
{
    Extended r;
    asm volatile("fyl2x" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}

// F2XM1: 2^x − 1 for |x| ≤ 1, accurate even where 2^x is close to 1.
inline Extended f2xm1(Extended x) noexcept
{
    Extended r;
    asm volatile("f2xm1" : "=t"(r) : "0"(x));
    return r;
}

// FSCALE: x × 2^k for an integral k, exact unless the result leaves the normal
// range (overflow is flagged; below it the result is denormal or 0, silently).
inline Extended scale(Extended x, Extended k) noexcept
{
    Extended r;
    asm volatile("fscale" : "=t"(r) : "0"(x), "u"(k));
    return r;
}

} // namespace raw

} // namespace fpu
