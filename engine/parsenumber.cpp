// SPDX-License-Identifier: MIT
// Display text to extended value, digit by digit under a control word of its own.
#include "engine/conversion.h"

#include <algorithm>
#include <cstddef>

#include "engine/errors.h"
#include "engine/fpenv.h"
#include "engine/separators.h"

namespace {

// Every condition masked, 64-bit significand, rounding to nearest: a parse
// never traps, and an overflow shows only in the flags tested at the end.
constexpr std::uint16_t kParseControlWord = 0x133F;

// Exponent digits stop being read once e reaches this bound.
constexpr int kExponentBound = 500;

bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Steps 2 to 9 on text that ends at its first NUL. Returns false where the
// text is not a number; the caller tests the flags.
bool parseDigits(std::string_view s, Extended& value) noexcept
{
    const std::size_t size = s.size();
    std::size_t i = 0;
    while (i < size && s[i] == ' ')
        ++i;

    bool negative = false;
    if (i < size && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }

    // Two roundings per digit: v * 10, then + digit. Once v has overflowed to
    // infinity it stays there, so megabytes of digits cost no more than a pass.
    Extended v = 0.0L;
    bool consumed = false;
    auto readDigits = [&] {
        const std::size_t start = i;
        while (i < size && isDigit(s[i])) {
            v = fpu::raw::add(fpu::raw::mul(v, 10.0L), static_cast<Extended>(s[i] - '0'));
            ++i;
        }
        consumed = consumed || i > start;
        return i - start;
    };

    readDigits();
    std::size_t fractionDigits = 0;
    if (i < size && s[i] == LocaleDecimalSeparator) {
        ++i;
        consumed = true;
        fractionDigits = readDigits();
    }
    if (!consumed)
        return false;

    // e < 500 before each digit, so e never exceeds 4999.
    int e = 0;
    if (i < size && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < size && (s[i] == '+' || s[i] == '-')) {
            negativeExponent = s[i] == '-';
            ++i;
        }
        while (i < size && isDigit(s[i]) && e < kExponentBound) {
            e = e * 10 + (s[i] - '0');
            ++i;
        }
        if (negativeExponent)
            e = -e;
    }

    while (i < size && s[i] == ' ')
        ++i;
    if (i < size)
        return false;

    // |e| <= 4999, so a count of fraction digits capped at 2 * 5120 still puts
    // the power at or below -5120, where every power scales to 0 alike.
    const int f = static_cast<int>(std::min<std::size_t>(fractionDigits, 2 * kScaleLimit));
    const int power = e - f;
    v = ScaleByPowerOfTen(v, power);
    value = negative ? -v : v;
    return true;
}

} // namespace

Extended ParseNumber(std::string_view text)
{
    const std::string_view number = text.substr(0, text.find('\0'));
    Extended value = 0.0L;
    bool valid;
    {
        const fpu::ControlWordScope scope(kParseControlWord);
        valid = parseDigits(number, value);
        // The flags are cumulative since the scope cleared them: an overflow
        // while the digits were read counts as much as one in the scaling.
        valid = valid && (fpu::statusWord() & (fpu::kInvalid | fpu::kOverflow)) == 0;
    }
    if (!valid)
        throw EConvertError("'" + std::string(text) + "' n'est pas une valeur en virgule flottante correcte");
    return value;
}
