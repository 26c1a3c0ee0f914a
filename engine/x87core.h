// SPDX-License-Identifier: MIT
// The x87 arithmetic in portable code: the steps the engine takes on the unit, computed on
// the 80-bit register contents under a control word, with the unit's status flags.
//
// Where long double is not the x87 type the engine's steps run here (fpenv_portable.h). It is
// built on x86 too, where the differential test holds it against the unit bit for bit.
//
// Rounding is MPFR's (correct at 64, 53 or 24 bits, the result denormalised on the x87 grid
// by mpfr_subnormalize). What no library models is written here: the register encodings
// (denormal, pseudo-denormal, unsupported), the x87's NaN propagation and indefinite, its
// exception priorities and the masked responses, with the flags the unit sets.
#pragma once

#include <cstdint>

#include "engine/extendedbits.h"

namespace x87core {

// The control and status words, as fnstcw and fnstsw give them. Only the six exception flags
// of the status word (bits 0-5) are kept. Every exception is answered as a masked one: the
// engine never computes with one unmasked (on the unit it would trap at the next step).
struct Environment {
    std::uint16_t control = 0x037F;  // the unit's state after finit
    std::uint16_t status = 0;
};

ExtendedBits add(Environment& env, ExtendedBits a, ExtendedBits b) noexcept;  // FADD: a + b
ExtendedBits sub(Environment& env, ExtendedBits a, ExtendedBits b) noexcept;  // FSUB: a - b
ExtendedBits mul(Environment& env, ExtendedBits a, ExtendedBits b) noexcept;  // FMUL
ExtendedBits div(Environment& env, ExtendedBits a, ExtendedBits b) noexcept;  // FDIV: a / b
ExtendedBits sqrt(Environment& env, ExtendedBits a) noexcept;                 // FSQRT
ExtendedBits roundToInteger(Environment& env, ExtendedBits a) noexcept;       // FRNDINT
ExtendedBits yl2x(Environment& env, ExtendedBits x, ExtendedBits y) noexcept; // FYL2X: y log2 x
ExtendedBits f2xm1(Environment& env, ExtendedBits x) noexcept;                // F2XM1: 2^x - 1
ExtendedBits scale(Environment& env, ExtendedBits x, ExtendedBits k) noexcept; // FSCALE
ExtendedBits loadLn2(const Environment& env) noexcept;                        // FLDLN2
ExtendedBits loadLog2e(const Environment& env) noexcept;                      // FLDL2E

} // namespace x87core
