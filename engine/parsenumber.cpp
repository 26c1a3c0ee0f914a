// SPDX-License-Identifier: MIT
// Display text to extended value, digit by digit under the calculator's control word.
#include "engine/conversion.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

#include "engine/errors.h"
#include "engine/fpenv.h"
#include "engine/separators.h"

namespace {

// Exponent digits stop being read once e reaches this bound.
constexpr int kExponentBound = 500;

bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Reads text that ends at its first NUL: blanks, an optional sign, digits with
// at most one separator, an optional exponent, blanks. Returns false where the
// text is not a number, or where its digits alone overflow (a text that the
// flags would reject anyway); the caller tests the flags for the rest.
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

    // The digits accumulate with two roundings per digit: v * 10, then + digit.
    // While v is zero a '0' leaves it zero, so leading zeros are only counted;
    // once v has overflowed the text is rejected whatever follows, so the scan
    // stops there. Megabytes of digits thus cost one scan at most.
    constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();
    Extended v = 0.0L;
    bool consumed = false;
    bool overflowed = false;
    auto readDigits = [&] {
        const std::size_t start = i;
        if (v == 0.0L) {
            while (i < size && s[i] == '0')
                ++i;
        }
        while (i < size && isDigit(s[i])) {
            v = fpu::raw::add(fpu::raw::mul(v, 10.0L), static_cast<Extended>(s[i] - '0'));
            ++i;
            if (v == kInfinity) {
                overflowed = true;
                break;
            }
        }
        consumed = consumed || i > start;
        return i - start;
    };

    readDigits();
    std::size_t fractionDigits = 0;
    if (!overflowed && i < size && s[i] == LocaleDecimalSeparator) {
        ++i;
        consumed = true;
        fractionDigits = readDigits();
    }
    if (overflowed || !consumed)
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

// "'text' n'est pas une valeur en virgule flottante correcte", built in one
// allocation: text may be megabytes long.
std::string notANumberMessage(std::string_view text)
{
    constexpr std::string_view kTail = "' n'est pas une valeur en virgule flottante correcte";
    std::string message;
    message.reserve(1 + text.size() + kTail.size());
    message += '\'';
    message += text;
    message += kTail;
    return message;
}

} // namespace

Extended ParseNumber(std::string_view text)
{
    const std::string_view number = text.substr(0, text.find('\0'));
    Extended value = 0.0L;
    bool valid;
    {
        // The calculator's own control word (every condition masked, 64-bit
        // significand, rounding to nearest) whatever the caller's: a parse
        // never traps, and an overflow shows only in the flags tested here.
        const fpu::ControlWordScope scope(fpu::kControlWord);
        valid = parseDigits(number, value);
        // The flags are cumulative since the scope cleared them: an overflow
        // while the digits were read counts as much as one in the scaling.
        valid = valid && (fpu::statusWord() & (fpu::kInvalid | fpu::kOverflow)) == 0;
    }
    if (!valid)
        throw EConvertError(notANumberMessage(text));
    return value;
}
