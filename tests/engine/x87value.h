// SPDX-License-Identifier: MIT
// A long double constant of the tests as the x87 unit's: rounded to a 64-bit significand.
#pragma once

#include <cfloat>
#include <cmath>

#include "engine/extended.h"

// x86's compiler rounds a literal such as 0.999L to 64 bits; where long double is binary128
// the literal keeps 113, which no engine value has. This rounds it as x86's compiler does
// (to nearest, in binary128 arithmetic, where every step here is exact); a value of the
// x87's denormal range keeps its grid since binary128 is finer there too.
inline Extended x87Value(long double x)
{
#if LDBL_MANT_DIG > 64
    if (x == 0 || !std::isfinite(x))
        return x;
    int e = 0;
    const long double m = std::frexp(x, &e);  // |m| in [1/2, 1)
    const int places = e < -16381 ? 64 - (-16381 - e) : 64;
    return std::ldexp(std::nearbyint(std::ldexp(m, places)), e - places);
#else
    return x;
#endif
}
