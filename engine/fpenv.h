// SPDX-License-Identifier: MIT
// The x87 floating-point environment and the checked arithmetic steps of the calculator.
//
// The unit runs with every condition masked, a 64-bit significand and rounding
// to nearest. A checked step clears the status flags, runs one x87 instruction
// and tests the flags at once: the first of invalid, zero-divide and overflow
// becomes EInvalidOp, EZeroDivide or EOverflow before the caller can store the
// value. Underflow, denormal operands and inexact results pass silently.
//
// On x86 each step is one x87 instruction (fpenv_x87.h); where long double is
// not the x87 type, the portable core computes the same bits (fpenv_portable.h).
#pragma once

#include <cstdint>

#include "engine/extended.h"

namespace fpu {

// The calculator's control word, which ParseNumber also loads for itself:
// 0x1332 with the invalid, zero-divide and overflow conditions masked as well.
// Bits 0-5 masks, bits 8-9 precision control 3 (64 bits), bits 10-11 rounding 0
// (nearest, ties to even), bit 12 infinity control. Bit 6 reads back as 1
// whatever is written, so compare control words with it masked.
inline constexpr std::uint16_t kControlWord = 0x133F;
// The control word bits two words are compared by: bit 6 reads back as 1
// whatever was written, bits 7 and 13-15 are reserved.
inline constexpr std::uint16_t kControlWordCompared = 0x1F3F;

// Status word bits.
inline constexpr std::uint16_t kInvalid = 0x0001;
inline constexpr std::uint16_t kDenormal = 0x0002;
inline constexpr std::uint16_t kZeroDivide = 0x0004;
inline constexpr std::uint16_t kOverflow = 0x0008;
inline constexpr std::uint16_t kUnderflow = 0x0010;
inline constexpr std::uint16_t kInexact = 0x0020;

} // namespace fpu

// controlWord, setControlWord, statusWord, clearFlags and the unchecked steps fpu::raw (the
// flags accumulate, nothing is thrown): on the unit, or in the portable core.
#if VELMO_X87_HARDWARE
#include "engine/fpenv_x87.h"
#else
#include "engine/fpenv_portable.h"
#endif

namespace fpu {

// Loads the calculator's control word with clear flags. Called at start-up and
// after every floating-point error, so the next operation starts clean.
void initialise() noexcept;

// Throws EInvalidOp, EZeroDivide or EOverflow for the first of those flags
// that is set in status (in that order), after re-initialising the unit;
// otherwise clears the flags and returns.
void raiseOnFault(std::uint16_t status);

// Checked steps: clear the flags, run the step, test the flags.
template <typename Step>
inline Extended checked(Step step)
{
    clearFlags();
    const Extended r = step();
    raiseOnFault(statusWord());
    return r;
}

inline Extended add(Extended a, Extended b) { return checked([&] { return raw::add(a, b); }); }
inline Extended sub(Extended a, Extended b) { return checked([&] { return raw::sub(a, b); }); }
inline Extended mul(Extended a, Extended b) { return checked([&] { return raw::mul(a, b); }); }
inline Extended div(Extended a, Extended b) { return checked([&] { return raw::div(a, b); }); }
inline Extended sqrt(Extended a) { return checked([&] { return raw::sqrt(a); }); }

// Saves the control word and the flags' absence on entry; on exit, in every
// case, clears the flags and loads the saved control word again.
class ControlWordScope {
public:
    explicit ControlWordScope(std::uint16_t cw) noexcept : m_saved(controlWord())
    {
        clearFlags();
        setControlWord(cw);
    }
    ~ControlWordScope()
    {
        clearFlags();
        setControlWord(m_saved);
    }
    ControlWordScope(const ControlWordScope&) = delete;
    ControlWordScope& operator=(const ControlWordScope&) = delete;

private:
    std::uint16_t m_saved;
};

} // namespace fpu
