// SPDX-License-Identifier: MIT
// Locale separators through newlocale, nl_langinfo_l, glibc iconv and the Windows-1252 converter.
#include "platform/localeseparators.h"

#include <iconv.h>
#include <langinfo.h>

#include <cstddef>
#include <optional>
#include <string>

#include "engine/separators.h"
#include "platform/cp1252.h"

namespace {

// One iconv conversion of a whole input; nullopt when the codesets are
// unknown or the input does not convert completely.
std::optional<std::string> convert(const char* to, const char* from, std::string_view input)
{
    const iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // Each input byte decodes to at most one UTF-32 unit of 4 bytes.
    std::string output(4 * input.size() + 4, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    const std::size_t converted = iconv(cd, &in, &inLeft, &out, &outLeft);
    const bool flushed = iconv(cd, nullptr, nullptr, &out, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (converted == static_cast<std::size_t>(-1) || !flushed || inLeft != 0)
        return std::nullopt;
    output.resize(output.size() - outLeft);
    return output;
}

// The one character of value, or nullopt for none, several or undecodable.
std::optional<char32_t> singleCharacter(std::string_view value, const char* codeset)
{
    const std::optional<std::string> utf32 = convert("UTF-32LE", codeset, value);
    if (!utf32 || utf32->size() != 4)
        return std::nullopt;
    const auto byte = [&](int i) { return static_cast<char32_t>(static_cast<unsigned char>((*utf32)[i])); };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

} // namespace

char separatorFromLocaleValue(SeparatorKind kind, std::string_view value, const char* codeset)
{
    const bool decimal = kind == SeparatorKind::Decimal;
    const char fallback = decimal ? kDefaultDecimalSeparator : kDefaultThousandSeparator;
    if (value.empty())
        return decimal ? fallback : '\0';

    const std::optional<char32_t> c = singleCharacter(value, codeset);
    if (!c)
        return fallback;
    // French locales group with narrow or thin spaces, which Windows-1252 lacks.
    if (isGroupingSpace(*c))
        return kNoBreakSpaceByte;
    return cp1252Byte(*c).value_or(fallback);
}

LocaleSeparatorPair readLocaleSeparators(locale_t locale)
{
    // The LC_NUMERIC values are encoded in that category's codeset, which
    // CODESET (the LC_CTYPE one) need not match; glibc names it apart.
    const char* codeset = nl_langinfo_l(_NL_NUMERIC_CODESET, locale);
    return {separatorFromLocaleValue(SeparatorKind::Decimal, nl_langinfo_l(RADIXCHAR, locale), codeset),
            separatorFromLocaleValue(SeparatorKind::Thousand, nl_langinfo_l(THOUSEP, locale), codeset)};
}

void LoadLocaleSeparators()
{
    LocaleSeparatorPair separators{kDefaultDecimalSeparator, kDefaultThousandSeparator};
    if (const locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0))) {
        separators = readLocaleSeparators(user);
        freelocale(user);
    }
    LocaleDecimalSeparator = separators.decimal;
    LocaleThousandSeparator = separators.thousand;
}
