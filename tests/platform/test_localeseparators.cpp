// SPDX-License-Identifier: MIT
// Locale separators: values decoded to one Windows-1252 byte, real locales read without setlocale.
#include <gtest/gtest.h>

#include <locale.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/separators.h"
#include "platform/localeseparators.h"
#include "support/rowname.h"
#include "support/scopedseparators.h"

namespace {

// One row per locale value. The bytes in value are read in codeset, so one character can appear
// under different bytes: the no-break space is C2 A0 in UTF-8 and A0 in ISO-8859-1, and both rows
// expect A0.
struct ValueCase {
    const char* name;
    SeparatorKind kind;
    std::string_view value;
    const char* codeset;
    // A Windows-1252 byte, or '\0' for no separator at all.
    char expected;
};

using rowname::PrintTo;

constexpr auto kDecimal = SeparatorKind::Decimal;
constexpr auto kThousand = SeparatorKind::Thousand;

const ValueCase kValueCases[] = {
    {"Comma", kDecimal, ",", "UTF-8", ','},
    {"PointInAscii", kDecimal, ".", "ANSI_X3.4-1968", '.'},
    {"NarrowNoBreakSpace", kThousand, "\xE2\x80\xAF", "UTF-8", '\xA0'},
    {"ThinSpace", kThousand, "\xE2\x80\x89", "UTF-8", '\xA0'},
    {"NoBreakSpace", kThousand, "\xC2\xA0", "UTF-8", '\xA0'},
    {"NoBreakSpaceInLatin1", kThousand, "\xA0", "ISO-8859-1", '\xA0'},
    {"RightQuote", kThousand, "\xE2\x80\x99", "UTF-8", '\x92'},
    {"EuroInLatin9", kDecimal, "\xA4", "ISO-8859-15", '\x80'},
    // Fallbacks: '.' for the decimal separator, ',' for the thousands one.
    {"TwoCharacters", kThousand, "..", "UTF-8", ','},
    {"TwoCharactersDecimal", kDecimal, ",,", "UTF-8", '.'},
    {"EnSpaceHasNoByte", kThousand, "\xE2\x80\x82", "UTF-8", ','},
    {"ArabicDecimalHasNoByte", kDecimal, "\xD9\xAB", "UTF-8", '.'},
    {"InvalidUtf8", kDecimal, "\xFF", "UTF-8", '.'},
    {"TruncatedUtf8", kThousand, "\xE2\x80", "UTF-8", ','},
    {"UnknownCodeset", kDecimal, ",", "NO-SUCH-CODESET", '.'},
    // An empty thousands value groups with nothing; an empty decimal one is unusable.
    {"EmptyThousand", kThousand, "", "UTF-8", '\0'},
    {"EmptyDecimal", kDecimal, "", "UTF-8", '.'},
};

class SeparatorValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(SeparatorValueTest, DecodesToOneByte)
{
    const ValueCase& c = GetParam();
    // The kind matters only when the value gives no byte: the en space is valid UTF-8 but has no
    // Windows-1252 byte, so as a thousands separator it yields ','.
    EXPECT_EQ(separatorFromLocaleValue(c.kind, c.value, c.codeset), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SeparatorValueTest, testing::ValuesIn(kValueCases),
                         rowname::of<ValueCase>);

struct LocaleCase {
    const char* name;
    const char* locale;
    char decimal;
    // '\0' where the locale does not group digits, as in C.
    char thousand;
};

// The locales that scripts/install-deps.sh generates, and C.
const LocaleCase kLocaleCases[] = {
    {"French", "fr_FR.UTF-8", ',', '\xA0'},
    {"German", "de_DE.UTF-8", ',', '.'},
    {"English", "en_US.UTF-8", '.', ','},
    {"C", "C", '.', '\0'},
};

class LocaleSeparatorsTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleSeparatorsTest, ReadsTheNumericCategory)
{
    const LocaleCase& c = GetParam();
    // With a null base, the categories outside the mask come from the C locale, so only the
    // numeric one describes c.locale. The process locale stays as it was.
    const locale_t locale = newlocale(LC_NUMERIC_MASK, c.locale, static_cast<locale_t>(0));
    // Stops here on failure, so a null locale is neither read nor freed.
    ASSERT_NE(locale, static_cast<locale_t>(0)) << c.locale << " is not installed (scripts/install-deps.sh)";
    const LocaleSeparatorPair separators = readLocaleSeparators(locale);
    // The pair is used after this call, so it must hold its own values and not point into the
    // locale.
    freelocale(locale);
    EXPECT_EQ(separators.decimal, c.decimal);
    EXPECT_EQ(separators.thousand, c.thousand);
}

INSTANTIATE_TEST_SUITE_P(Installed, LocaleSeparatorsTest, testing::ValuesIn(kLocaleCases),
                         rowname::of<LocaleCase>);

// LoadLocaleSeparators follows the environment, not the process locale: the
// fixture sets LC_ALL and restores it, and the separators, afterwards.
class LoadLocaleSeparatorsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Copied at once, because a later setenv may invalidate the pointer getenv returned.
        if (const char* value = std::getenv("LC_ALL"))
            m_lcAll = value;
    }
    // Runs before the members are destroyed, so the environment is restored first and the
    // separators after it.
    void TearDown() override
    {
        if (m_lcAll)
            setenv("LC_ALL", m_lcAll->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

private:
    // Empty when LC_ALL was not set, which differs from being set to an empty string.
    std::optional<std::string> m_lcAll;
    // The separators as they are now, put back after the test.
    ScopedSeparators m_separators{LocaleDecimalSeparator, LocaleThousandSeparator};
};

TEST_F(LoadLocaleSeparatorsTest, TakesTheUsersLocaleBeforeSetlocale)
{
    // A null locale only queries. The result is copied because a later setlocale call may
    // overwrite it.
    const std::string before = setlocale(LC_NUMERIC, nullptr);
    // LC_ALL takes precedence over LC_NUMERIC and LANG, so the machine's own settings cannot
    // affect the result.
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    LoadLocaleSeparators();
    EXPECT_EQ(LocaleDecimalSeparator, ',');
    EXPECT_EQ(LocaleThousandSeparator, '\xA0');
    EXPECT_EQ(setlocale(LC_NUMERIC, nullptr), before);
}

TEST_F(LoadLocaleSeparatorsTest, AnUnknownLocaleGivesTheDefaults)
{
    setenv("LC_ALL", "xx_XX.UTF-8", 1);
    // Both values differ from the defaults expected below, so a load that left the separators
    // untouched would fail.
    const ScopedSeparators french(',', ' ');
    LoadLocaleSeparators();
    EXPECT_EQ(LocaleDecimalSeparator, '.');
    EXPECT_EQ(LocaleThousandSeparator, ',');
}

}  // namespace
