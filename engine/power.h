// SPDX-License-Identifier: MIT
// Power and square root on extended values, through the x87 steps.
#pragma once

#include <cstdint>

#include "engine/extended.h"

// base to the power exponent. Throws EInvalidOp (negative base on the general
// path), EZeroDivide (zero base with a negative exponent, or a negative
// integral power whose positive power underflowed to 0) or EOverflow.
Extended Puissance(Extended base, Extended exponent);

// x to the power n by squaring from the lowest bit; a negative n takes one
// reciprocal at the end. Throws EZeroDivide or EOverflow.
Extended PuissanceEntiere(Extended x, std::int32_t n);

// The correctly rounded square root of x (FSQRT); -0 stays -0. Throws
// EInvalidOp for a negative non-zero x.
Extended RacineCarree(Extended x);
