// SPDX-License-Identifier: MIT
// The user's decimal and thousands separators, read from the C library's locale data.
#pragma once

#include <locale.h>

#include <string_view>

enum class SeparatorKind { Decimal, Thousand };

struct LocaleSeparatorPair {
    char decimal;
    char thousand;  // '\0' when the locale groups with nothing
};

// One locale value as a single Windows-1252 byte. `value` is encoded in
// `codeset` (an iconv name); U+202F and U+2009 become the no-break space 0xA0.
// An empty thousands value gives '\0' (no separator). An empty decimal value,
// a value of more than one character, one with no Windows-1252 byte or one that
// does not decode gives the default: '.' for Decimal, ',' for Thousand.
// Never fails.
char separatorFromLocaleValue(SeparatorKind kind, std::string_view value, const char* codeset);

// RADIXCHAR and THOUSEP of the LC_NUMERIC category of `locale`, decoded from
// that category's own codeset. Does not touch the process locale.
LocaleSeparatorPair readLocaleSeparators(locale_t locale);

// Sets LocaleDecimalSeparator and LocaleThousandSeparator from the user's
// LC_NUMERIC locale as the environment names it (LC_ALL, LC_NUMERIC, LANG),
// so it works before any setlocale() call. A locale that cannot be loaded
// gives the defaults '.' and ','. Never fails.
void LoadLocaleSeparators();
