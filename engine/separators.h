// SPDX-License-Identifier: MIT
// The locale's decimal and thousands separators, single Windows-1252 bytes.
#pragma once

// Read by the number conversions; set at start-up from the user's locale.
// A thousands separator of '\0' means that no separator is written.
extern char LocaleDecimalSeparator;   // default '.'
extern char LocaleThousandSeparator;  // default ','

inline constexpr char kDefaultDecimalSeparator = '.';
inline constexpr char kDefaultThousandSeparator = ',';
