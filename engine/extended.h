// SPDX-License-Identifier: MIT
// The 80-bit x87 extended type and access to its fields.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "Calc Velmo needs long double to be the x87 80-bit extended type");

using Extended = long double;

// Biased exponent field of the all-ones exponent (infinity and NaN).
inline constexpr int kExponentFieldMax = 32767;
inline constexpr int kExponentBias = 16383;

// The sign-exponent word and the 64-bit significand (explicit leading bit).
struct ExtendedBits {
    std::uint16_t signExponent;
    std::uint64_t significand;
};

inline ExtendedBits bitsOf(Extended x) noexcept
{
    unsigned char raw[sizeof(Extended)];
    std::memcpy(raw, &x, sizeof raw);
    ExtendedBits b{};
    std::memcpy(&b.significand, raw, 8);
    std::memcpy(&b.signExponent, raw + 8, 2);
    return b;
}

inline Extended fromBits(std::uint16_t signExponent, std::uint64_t significand) noexcept
{
    unsigned char raw[sizeof(Extended)] = {};
    std::memcpy(raw, &significand, 8);
    std::memcpy(raw + 8, &signExponent, 2);
    Extended x;
    std::memcpy(&x, raw, sizeof raw);
    return x;
}

inline int exponentField(Extended x) noexcept { return bitsOf(x).signExponent & 0x7FFF; }
inline bool signBit(Extended x) noexcept { return (bitsOf(x).signExponent & 0x8000) != 0; }
inline std::uint64_t significandOf(Extended x) noexcept { return bitsOf(x).significand; }

// How the number conversions see a value: the exponent field decides, and a
// field of 0 is zero whatever the significand (denormals included).
enum class ExtendedKind { Zero, Finite, Infinity, NaN };

inline ExtendedKind kindOf(Extended x) noexcept
{
    const ExtendedBits b = bitsOf(x);
    const int field = b.signExponent & 0x7FFF;
    if (field == 0)
        return ExtendedKind::Zero;
    if (field < kExponentFieldMax)
        return ExtendedKind::Finite;
    // Infinity: only the top bit set, or the top bit clear (pseudo-infinity).
    const std::uint64_t top = std::uint64_t{1} << 63;
    if (b.significand == top || (b.significand & top) == 0)
        return ExtendedKind::Infinity;
    return ExtendedKind::NaN;
}
