// SPDX-License-Identifier: MIT
// Power and square root on extended values, through the x87 steps.
#include "engine/power.h"

#include <cmath>

#include "engine/fpenv.h"

namespace {

// e^(exponent × ln base) for a non-integral exponent, or an integral one too
// large for PuissanceEntiere. Every step is checked as it is taken.
Extended generalPower(Extended base, Extended exponent)
{
    // 1. L = ln 2 × log2(base): EInvalidOp for base < 0, EZeroDivide for base = 0.
    const Extended ln = fpu::checked([&] { return fpu::raw::yl2x(base, fpu::raw::loadLn2()); });
    // 2. t = exponent × L.
    const Extended t = fpu::mul(exponent, ln);
    // 3. u = t × log2 e, so that e^t = 2^u.
    const Extended u = fpu::checked([&] { return fpu::raw::mul(t, fpu::raw::loadLog2e()); });
    // 4. k = u rounded to the nearest integer, ties to even.
    const Extended k = fpu::checked([&] { return fpu::raw::roundToInteger(u); });
    // 5. f = u − k, exact since k is the integer nearest u; |f| ≤ 1/2.
    const Extended f = fpu::sub(u, k);
    // 6. p = 2^f.
    const Extended p = fpu::add(fpu::checked([&] { return fpu::raw::f2xm1(f); }), 1.0L);
    // 7. p × 2^k.
    return fpu::checked([&] { return fpu::raw::scale(p, k); });
}

} // namespace

Extended Puissance(Extended base, Extended exponent)
{
    // 1. Any base to the power ±0 is 1, 0^0 included.
    if (exponent == 0.0L)
        return 1.0L;
    // 2. ±0 to a positive power is +0.
    if (base == 0.0L && exponent > 0.0L)
        return 0.0L;
    // 3. An integral exponent that fits a signed 32-bit integer goes by squaring.
    //    2147483647 = 2^31 − 1, the largest such integer.
    const Extended whole = std::trunc(exponent);
    if (fpu::sub(exponent, whole) == 0.0L && std::fabs(whole) <= 2147483647.0L)
        return PuissanceEntiere(base, static_cast<std::int32_t>(whole));
    // 4. Everything else, a negative base included, by logarithm and exponential.
    return generalPower(base, exponent);
}

Extended PuissanceEntiere(Extended x, std::int32_t n)
{
    // |n| as unsigned, so that −2^31 has a magnitude too.
    std::uint32_t a = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    if (a == 0)
        return 1.0L;
    Extended y = 1.0L;
    Extended p = x;
    for (;;) {
        const bool bit = (a & 1u) != 0;
        a >>= 1;
        if (!bit) {
            p = fpu::mul(p, p);
            continue;
        }
        y = fpu::mul(y, p);
        if (a == 0)
            break;
        p = fpu::mul(p, p);
    }
    // The positive power first, one reciprocal at the end: a power that
    // underflowed to 0 makes it a division by zero, a denormal one an overflow.
    return n < 0 ? fpu::div(1.0L, y) : y;
}

Extended RacineCarree(Extended x)
{
    return fpu::sqrt(x);
}
