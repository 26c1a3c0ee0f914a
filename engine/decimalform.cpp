// SPDX-License-Identifier: MIT
// An extended value as 18 decimal digits, and as display text in fixed or exponent form.
#include "engine/conversion.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>

#include "engine/fpenv.h"
#include "engine/separators.h"

namespace {

// Digits of the decimal form, and of the integer that holds them.
constexpr int kFormDigits = 18;

// 10^18 = 2^18 * 5^18, exact (5^18 < 2^64).
constexpr Extended kTenPow18 = 0xD.E0B6B3A76400000p+56L;

// 19728 = floor(65536 * log10(2)): k * 19728 / 65536 estimates k * log10(2)
// from below, so the estimate of the digits before the decimal point falls one
// short when |x| lies just above a power of ten.
constexpr int kLog10Of2Times65536 = 19728;

// The integer value of r, an integral extended in [0, 10^18).
std::uint64_t integerValue(Extended r) noexcept
{
    const ExtendedBits b = bitsOf(r);
    const int field = b.signExponent & 0x7FFF;
    if (field == 0)
        return 0;
    // r = significand * 2^(field - bias - 63); r < 10^18 < 2^60 puts the shift at 4 or more.
    const int shift = kExponentBias + 63 - field;
    assert(shift >= 4 && shift < 64);
    return b.significand >> shift;
}

void trimTrailingZeros(char* digits, int count) noexcept
{
    while (count > 0 && digits[count - 1] == '0')
        --count;
    digits[count] = '\0';
}

} // namespace

const char* specialValueText(const DecimalForm& form) noexcept
{
    if (form.exponent == kDecimalFormInfinity)
        return form.negative ? "-INF" : "INF";
    if (form.exponent == kDecimalFormNaN)
        return "NAN";
    return nullptr;
}

DecimalForm ToDecimalForm(Extended x, int precision, int decimals) noexcept
{
    DecimalForm form{};  // zero: exponent 0, not negative, no digits

    // Zero (denormals included), infinity and NaN have no digits.
    switch (kindOf(x)) {
    case ExtendedKind::Zero:
        return form;
    case ExtendedKind::Infinity:
        form.exponent = kDecimalFormInfinity;
        form.negative = signBit(x) ? 1 : 0;
        return form;
    case ExtendedKind::NaN:
        form.exponent = kDecimalFormNaN;
        return form;
    case ExtendedKind::Finite:
        break;
    }

    // An unnormal (top significand bit clear) is a finite value the x87 refuses
    // as an operand: shift its leading bit to the top. One that then falls
    // below the normal range is a zero, as denormals are.
    const ExtendedBits bits = bitsOf(x);
    int field = bits.signExponent & 0x7FFF;
    std::uint64_t significand = bits.significand;
    if ((significand >> 63) == 0) {
        const int shift = std::countl_zero(significand);
        if (shift == 64 || field - shift < 1)
            return form;
        field -= shift;
        significand <<= shift;
    }

    // e estimates the number of digits before the decimal point. The shift is
    // an arithmetic one, so the quotient is taken toward minus infinity.
    const int k = field - kExponentBias;
    int e = ((k * kLog10Of2Times65536) >> 16) + 1;

    // |x| scaled to about 18 integer digits, then made integral.
    const Extended magnitude = fromBits(static_cast<std::uint16_t>(field), significand);
    Extended s = fpu::raw::roundToInteger(ScaleByPowerOfTen(magnitude, kFormDigits - e));

    // e was one short: the rounded integer is divided by 10 and rounded again.
    if (s >= kTenPow18) {
        s = fpu::raw::div(s, 10.0L);
        ++e;
    }

    // The 18 raw digits of the integer. e one short gives s < 2 * 10^18, so
    // s / 10 cannot round up to 10^18 here.
    std::uint64_t r = integerValue(fpu::raw::roundToInteger(s));
    assert(r < 1000000000000000000u);
    char raw[kFormDigits];
    for (int i = kFormDigits - 1; i >= 0; --i) {
        raw[i] = static_cast<char>('0' + r % 10);
        r /= 10;
    }

    // n counts the digits up to the asked decimal place. Below 0 even the
    // first digit lies past it, so the value rounds to a zero.
    long long n = static_cast<long long>(e) + decimals;
    if (n < 0)
        return form;

    // At most `precision` of them are kept: all 18 raw digits ...
    n = std::min<long long>(n, precision);
    if (n >= kFormDigits) {
        std::copy(raw, raw + kFormDigits, form.digits);
        trimTrailingZeros(form.digits, kFormDigits);
    } else if (raw[n] >= '5') {
        // ... or n digits rounded half up on digit n + 1; a carry out of the
        // first digit gives "1" one place higher ...
        int last = static_cast<int>(n) - 1;
        while (last >= 0 && raw[last] == '9')
            --last;
        if (last < 0) {
            form.digits[0] = '1';
            form.digits[1] = '\0';
            ++e;
        } else {
            std::copy(raw, raw + last + 1, form.digits);
            ++form.digits[last];
            form.digits[last + 1] = '\0';
        }
    } else {
        // ... or n digits cut off; all-zero digits are a zero.
        std::copy(raw, raw + n, form.digits);
        trimTrailingZeros(form.digits, static_cast<int>(n));
        if (form.digits[0] == '\0')
            return form;
    }

    // A value with digits keeps its exponent and sign.
    form.exponent = static_cast<std::int16_t>(e);
    form.negative = signBit(x) ? 1 : 0;
    return form;
}

std::string FormatFixed(Extended x, int precision, int decimals)
{
    assert(decimals >= 0);
    const int p = std::clamp(precision, 2, kFormDigits);
    // The fixed form writes at most 18 decimals, so rounding at more places
    // would only give digits that the text has no room for.
    const int m = std::clamp(decimals, 0, kFormDigits);
    const DecimalForm form = ToDecimalForm(x, p, m);

    if (const char* special = specialValueText(form))
        return special;

    const std::string_view digits(form.digits);
    const int exponent = form.exponent;
    std::string text;
    if (form.negative)
        text += '-';

    if (exponent > p) {
        // Exponent form: d[,ddd]E<exponent - 1>, the power at least `decimals`
        // digits wide for 0 to 4 decimals.
        text += digits[0];
        if (digits.size() > 1) {
            text += LocaleDecimalSeparator;
            text += digits.substr(1);
        }
        text += 'E';
        const std::string power = std::to_string(exponent - 1);
        if (decimals <= 4 && static_cast<int>(power.size()) < decimals)
            text.append(static_cast<std::size_t>(decimals) - power.size(), '0');
        text += power;
        return text;
    }

    // Fixed form: exactly `exponent` integer characters (or "0"), then m decimals.
    const std::size_t integerCount = exponent > 0 ? static_cast<std::size_t>(exponent) : 0;
    if (integerCount == 0) {
        text += '0';
    } else {
        text += digits.substr(0, integerCount);
        if (digits.size() < integerCount)
            text.append(integerCount - digits.size(), '0');
    }
    if (m == 0)
        return text;

    text += LocaleDecimalSeparator;
    const std::size_t decimalsStart = text.size();
    if (exponent < 0)
        text.append(static_cast<std::size_t>(std::min(m, -exponent)), '0');
    if (digits.size() > integerCount)
        text += digits.substr(integerCount);
    const std::size_t written = text.size() - decimalsStart;
    assert(written <= static_cast<std::size_t>(m));
    text.append(static_cast<std::size_t>(m) - written, '0');
    return text;
}
