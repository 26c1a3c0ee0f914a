// SPDX-License-Identifier: MIT
// The x87 steps where long double is not the x87 type: the portable core on the carried value,
// under this thread's control word, with its status flags.
#pragma once

#include <cstdint>

#include "engine/extended.h"
#include "engine/x87core.h"

namespace fpu {

// Control and status belong to the calling thread: a control word set or a flag raised here is not
// seen by another thread.
inline x87core::Environment& environment() noexcept
{
    thread_local x87core::Environment env;
    return env;
}

// Bit 6 reads back as 1, as the unit's does.
inline std::uint16_t controlWord() noexcept { return environment().control | 0x0040; }
// The word is stored as given, but the core reads only bits 8-9 (precision) and 10-11 (rounding),
// so the mask bits change nothing: 0x0C00 rounds toward zero.
inline void setControlWord(std::uint16_t cw) noexcept { environment().control = cw; }
inline std::uint16_t statusWord() noexcept { return environment().status; }
// The steps only OR flags into the status, so clear it before a sequence whose flags are to be
// tested.
inline void clearFlags() noexcept { environment().status = 0; }

namespace raw {

namespace detail {

template <typename Step>
inline Extended unary(Step step, Extended a) noexcept
{
    const ExtendedBits r = step(environment(), bitsOf(a));
    return fromBits(r.signExponent, r.significand);
}

// Operand order is kept: a is the minuend, the dividend or the value scaled.
template <typename Step>
inline Extended binary(Step step, Extended a, Extended b) noexcept
{
    const ExtendedBits r = step(environment(), bitsOf(a), bitsOf(b));
    return fromBits(r.signExponent, r.significand);
}

} // namespace detail

inline Extended add(Extended a, Extended b) noexcept { return detail::binary(x87core::add, a, b); }
inline Extended sub(Extended a, Extended b) noexcept { return detail::binary(x87core::sub, a, b); }
inline Extended mul(Extended a, Extended b) noexcept { return detail::binary(x87core::mul, a, b); }
inline Extended div(Extended a, Extended b) noexcept { return detail::binary(x87core::div, a, b); }
inline Extended sqrt(Extended a) noexcept { return detail::unary(x87core::sqrt, a); }
// Follows the rounding control: 2.5 gives 2 to nearest, 3 upward, with the inexact flag either
// way.
inline Extended roundToInteger(Extended a) noexcept
{
    return detail::unary(x87core::roundToInteger, a);
}
// x is the argument of the logarithm, y the factor: yl2x(8, 2) is 2 × 3 = 6.
inline Extended yl2x(Extended x, Extended y) noexcept { return detail::binary(x87core::yl2x, x, y); }
inline Extended f2xm1(Extended x) noexcept { return detail::unary(x87core::f2xm1, x); }
// A fractional k is cut toward zero: scale(3, 2.7) is 3 × 2^2 = 12.
inline Extended scale(Extended x, Extended k) noexcept { return detail::binary(x87core::scale, x, k); }

inline Extended loadLn2() noexcept
{
    const ExtendedBits r = x87core::loadLn2(environment());
    return fromBits(r.signExponent, r.significand);
}

// Taken as 1 / ln 2 at 256 bits, then rounded to 64.
inline Extended loadLog2e() noexcept
{
    const ExtendedBits r = x87core::loadLog2e(environment());
    return fromBits(r.signExponent, r.significand);
}

} // namespace raw

} // namespace fpu
