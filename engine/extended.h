// SPDX-License-Identifier: MIT
// The 80-bit x87 extended type and access to its fields.
#pragma once

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>

#include "engine/extendedbits.h"

// Biased exponent field of the all-ones exponent (infinity and NaN).
inline constexpr int kExponentFieldMax = 32767;
inline constexpr int kExponentBias = 16383;

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && (defined(__x86_64__) || defined(__i386__))

// On x86 the value is the unit's own register, and its steps are x87 instructions; a build
// with VELMO_PORTABLE_CORE (the engine's tests on the portable core) keeps the register as
// the value and takes the steps from the portable core instead.
#ifdef VELMO_PORTABLE_CORE
#define VELMO_X87_HARDWARE 0
#else
#define VELMO_X87_HARDWARE 1
#endif

using Extended = long double;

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

#elif LDBL_MANT_DIG == 113 && LDBL_MAX_EXP == 16384

// Elsewhere long double is IEEE binary128 (arm64, riscv64, s390x; ppc64el with
// -mabi=ieeelongdouble). It has the x87's exponent range and bias and 113 significand bits, so
// it holds every x87 value exactly, denormals included: it carries the 80-bit value, and the
// portable core (x87core.h) does every rounding step. Comparisons, negation, trunc, fabs and
// conversions from integers are exact in both, so the engine's code is the same on both.
// The encodings that no x87 step produces have no binary128 form: fromBits gives them the
// value the conversions see (kindOf): an unnormal or a pseudo-denormal its value, a
// pseudo-infinity an infinity.
#define VELMO_X87_HARDWARE 0

using Extended = long double;

static_assert(sizeof(Extended) == 16 && std::endian::native == std::endian::little,
              "binary128 is read as two little-endian 64-bit words");

namespace extended_detail {

inline constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kFractionHigh = (std::uint64_t{1} << 48) - 1;

} // namespace extended_detail

inline ExtendedBits bitsOf(Extended x) noexcept
{
    using namespace extended_detail;
    std::uint64_t word[2];
    std::memcpy(word, &x, sizeof word);
    const auto signExponent = static_cast<std::uint16_t>(word[1] >> 48);
    const int field = signExponent & 0x7FFF;
    // The top 63 of the 112 fraction bits; an x87 value has no others.
    const std::uint64_t fraction = ((word[1] & kFractionHigh) << 15) | (word[0] >> 49);
    if (field == 0)  // zero or denormal: the same fraction on the same grid, no leading bit
        return {signExponent, fraction};
    if (field == kExponentFieldMax && fraction == 0 && (word[0] << 15) != 0)
        return {signExponent, kTop | (std::uint64_t{1} << 62)};  // a NaN with low payload only
    return {signExponent, kTop | fraction};
}

inline Extended fromBits(std::uint16_t signExponent, std::uint64_t significand) noexcept
{
    using namespace extended_detail;
    const std::uint64_t sign = static_cast<std::uint64_t>(signExponent & 0x8000) << 48;
    int field = signExponent & 0x7FFF;
    std::uint64_t fraction = 0;  // the 63 bits below the leading one
    if (field == kExponentFieldMax) {
        if ((significand & kTop) != 0)
            fraction = significand & ~kTop;  // 0 for infinity, the payload of a NaN
    } else if (significand == 0) {
        field = 0;
    } else {
        // Normalise: a denormal's field 0 counts as 1; below field 1 it is a denormal again.
        const int shift = std::countl_zero(significand);
        int normalField = (field == 0 ? 1 : field) - shift;
        significand <<= shift;
        if (normalField >= 1) {
            fraction = significand & ~kTop;
        } else {
            fraction = significand >> (1 - normalField);
            normalField = 0;
        }
        field = normalField;
    }
    std::uint64_t word[2];
    word[1] = sign | (static_cast<std::uint64_t>(field) << 48) | (fraction >> 15);
    word[0] = fraction << 49;
    Extended x;
    std::memcpy(&x, word, sizeof word);
    return x;
}

#else
#error "Calc Velmo needs long double to be the x87 80-bit type or IEEE binary128"
#endif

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
