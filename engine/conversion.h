// SPDX-License-Identifier: MIT
// Conversions between extended values and text (Windows-1252).
//
// Value to text: the value becomes 18 significant decimal digits (scaled by the
// tables of powers of ten, rounded to an integer), which are rounded half up at
// the asked decimal place; the digits are then laid out in fixed or exponent
// form with the locale's decimal separator. Text to value: digits accumulate
// as value * 10 + digit in extended precision, and the result is scaled once
// by the power of ten that the exponent and the fraction digits give.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/extended.h"

// The value 0.d1d2...dn x 10^exponent.
struct DecimalForm {
    std::int16_t exponent;     // 32767 marks infinity, -32768 NaN
    std::uint8_t negative;     // 1 for a negative value; 0 for zero and NaN
    char digits[21];           // up to 18 digits, no trailing '0', NUL-terminated
};

inline constexpr std::int16_t kDecimalFormInfinity = 32767;
inline constexpr std::int16_t kDecimalFormNaN = -32768;

// "INF", "-INF" or "NAN" for the form of an infinity or a NaN, the texts every
// conversion writes for them; nullptr for any other form.
const char* specialValueText(const DecimalForm& form) noexcept;

// 5120 = 10 * 512: one past the reach of the tables of powers of ten.
inline constexpr int kScaleLimit = 5120;

// x times 10^p through the three tables of powers of ten, each step rounded
// under the current control word. p >= 5120 gives +infinity, p <= -5120 gives 0.
// noexcept: flags may be raised, nothing is thrown.
Extended ScaleByPowerOfTen(Extended x, int p) noexcept;

// x brought to 18 significant digits (to nearest, ties to even), then rounded
// half up at `decimals` decimals but to no more than `precision` digits. Zero,
// denormals and values that round to zero give exponent 0 and no sign.
// Uses the current control word; leaves the inexact flag behind.
DecimalForm ToDecimalForm(Extended x, int precision, int decimals) noexcept;

// x as display text with `decimals` (0 or more; at most 18 are written)
// decimals in fixed form, or in exponent form ("1,5E20", the power at least
// `decimals` wide for 0 to 4 decimals) when it has more than `precision`
// (clamped to 2..18) integer digits; "INF", "-INF" and "NAN" for the special
// values. No thousands separator. Never fails.
std::string FormatFixed(Extended x, int precision, int decimals);

// The value of text. Throws EConvertError ("'text' n'est pas une valeur en
// virgule flottante correcte") when text is not a number or is out of range.
// Runs under its own control word and restores the caller's, with clear flags,
// in every case; never raises a floating-point error.
Extended ParseNumber(std::string_view text);

// x rounded to an integer through a pattern ("#,###\" KB\""): '#' places,
// ',' for grouping by LocaleThousandSeparator, text in double or single quotes;
// any other character is copied. Infinity and NaN give "INF", "-INF", "NAN".
// Throws EConvertError ("Chaîne de format trop longue") for a pattern longer
// than 224 characters.
std::string FormatPattern(std::string_view pattern, Extended x);

// tmpl with each "%d" replaced by n in decimal; every other two-character
// directive ("%x", "%%") is copied unchanged. Never fails.
std::string FormatTemplate(std::string_view tmpl, std::int64_t n);
