// SPDX-License-Identifier: MIT
// The two fields of an x87 extended register, as the unit stores it in memory.
#pragma once

#include <cstdint>

// The sign-exponent word and the 64-bit significand (explicit leading bit).
struct ExtendedBits {
    std::uint16_t signExponent;
    std::uint64_t significand;
};
