// SPDX-License-Identifier: MIT
// Number text conversion: the power tables, decimal forms, display texts, parsing and size texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "engine/conversion.h"
#include "engine/errors.h"
#include "engine/fpenv.h"
#include "engine/separators.h"
#include "support/rowname.h"
#include "support/scopedseparators.h"
#include "x87value.h"

namespace {

using namespace std::string_literals;

const Extended kInfinity = std::numeric_limits<Extended>::infinity();

using rowname::PrintTo;

// The separators of the examples: a comma and a space, restored afterwards.
template <typename Param>
class FrenchSeparatorsTest : public testing::TestWithParam<Param> {
    ScopedSeparators m_separators{',', ' '};
};

class FrenchSeparators : public testing::Test {
    ScopedSeparators m_separators{',', ' '};
};

// Bit-exact comparison, so that -0 differs from +0.
testing::AssertionResult sameBits(Extended actual, Extended expected)
{
    const ExtendedBits a = bitsOf(actual);
    const ExtendedBits e = bitsOf(expected);
    if (a.signExponent == e.signExponent && a.significand == e.significand)
        return testing::AssertionSuccess();
    char text[160];
    std::snprintf(text, sizeof text, "got %04X:%016llX (%La), expected %04X:%016llX (%La)", a.signExponent,
                  static_cast<unsigned long long>(a.significand), actual, e.signExponent,
                  static_cast<unsigned long long>(e.significand), expected);
    return testing::AssertionFailure() << text;
}

std::string notANumber(std::string_view text)
{
    return "'" + std::string(text) + "' n'est pas une valeur en virgule flottante correcte";
}

// The message of the EConvertError that parsing text throws.
std::string parseError(std::string_view text)
{
    try {
        ParseNumber(text);
    } catch (const EConvertError& e) {
        return e.message();
    }
    return "(accepted)";
}

// Every entry of the three tables is the correctly rounded power of ten, which
// glibc's strtold also gives; 10^(32 b) and 10^(512 c) alone leave the other
// factors at 10^0.
TEST(ScaleByPowerOfTenTest, TableEntriesMatchCorrectlyRoundedStrtold)
{
    for (int p = 0; p < kScaleLimit; p += (p < 32 ? 1 : p < 512 ? 32 : 512)) {
        SCOPED_TRACE(p);
        const std::string text = "1e" + std::to_string(p);
        EXPECT_TRUE(sameBits(ScaleByPowerOfTen(1.0L, p), x87Value(std::strtold(text.c_str(), nullptr))));
    }
}

TEST(ScaleByPowerOfTenTest, RangeAndOrderOfSteps)
{
    EXPECT_TRUE(sameBits(ScaleByPowerOfTen(0x1.8p-3L, 0), 0x1.8p-3L));
    EXPECT_EQ(ScaleByPowerOfTen(0.0L, 5120), kInfinity);
    EXPECT_EQ(ScaleByPowerOfTen(-1.0L, 6000), kInfinity);
    EXPECT_TRUE(sameBits(ScaleByPowerOfTen(1e4000L, -5120), 0.0L));
    EXPECT_EQ(ScaleByPowerOfTen(1.0L, 5119), kInfinity);  // overflows in its last step
    // A negative power divides by the rounded 10^30: one unit below the
    // extended nearest to 10^-30.
    const Extended nearest = std::strtold("1e-30", nullptr);
    EXPECT_TRUE(sameBits(ScaleByPowerOfTen(1.0L, -30), std::nextafter(nearest, 0.0L)));
    // 3 * 10^4932 is out of range after 10^4 * 10^320 * 10^4608, 10^-4999 underflows.
    EXPECT_EQ(ScaleByPowerOfTen(3.0L, 4932), kInfinity);
    EXPECT_TRUE(sameBits(ScaleByPowerOfTen(1.0L, -4999), 0.0L));
    fpu::clearFlags();
}

struct DecimalFormCase {
    const char* name;
    Extended x;
    int precision;
    int decimals;
    int exponent;
    int negative;
    const char* digits;
};

const DecimalFormCase kDecimalFormCases[] = {
    {"Zero", 0.0L, 18, 18, 0, 0, ""},
    {"NegativeZero", -0.0L, 18, 18, 0, 0, ""},
    {"Denormal", fromBits(0x8000, 1), 18, 18, 0, 0, ""},
    {"Infinity", kInfinity, 18, 2, kDecimalFormInfinity, 0, ""},
    {"NegativeInfinity", -kInfinity, 18, 2, kDecimalFormInfinity, 1, ""},
    {"PseudoInfinity", fromBits(0xFFFF, 0x4000000000000000), 18, 2, kDecimalFormInfinity, 1, ""},
    {"NegativeNaN", fromBits(0xFFFF, 0xC000000000000000), 18, 2, kDecimalFormNaN, 0, ""},
    // Unnormals: 2^-2 written with a significand of 1, and a pseudo-zero.
    {"Unnormal", fromBits(0x3FFD + 63, 1), 18, 18, 0, 0, "25"},
    {"UnnormalBelowNormalRange", fromBits(0x0010, 1), 18, 18, 0, 0, ""},
    {"PseudoZero", fromBits(0xC000, 0), 18, 18, 0, 0, ""},
    {"Third", 0xA.AAAAAAAAAAAAAABp-5L, 18, 18, 0, 0, "333333333333333333"},
    {"LargestFinite", fromBits(0x7FFE, ~std::uint64_t{0}), 18, 2, 4933, 0, "118973149535723176"},
    {"SmallestNormal", fromBits(0x0001, std::uint64_t{1} << 63), 18, 9999, -4931, 0, "336210314311209351"},
    // 2^-681: the digit estimate comes out one too large and the raw digits begin with "0".
    {"LeadingZeroDigit", fromBits(15702, std::uint64_t{1} << 63), 18, 9999, -204, 0, "099671949510975675"},
    {"CarryOutOfFirstDigit", 999.5L, 18, 0, 4, 0, "1"},
    {"CarryAtPlaceZero", 0.5L, 18, 0, 1, 0, "1"},
    {"HalfUpNotEven", -0.125L, 18, 2, 0, 1, "13"},
    {"BelowHalfIsZero", -0.4L, 18, 0, 0, 0, ""},
    {"PrecisionLimitsDigits", 2.25L, 2, 18, 1, 0, "23"},
};

class DecimalFormTest : public testing::TestWithParam<DecimalFormCase> {};

TEST_P(DecimalFormTest, Fields)
{
    const DecimalFormCase& c = GetParam();
    const DecimalForm form = ToDecimalForm(c.x, c.precision, c.decimals);
    EXPECT_EQ(form.exponent, c.exponent);
    EXPECT_EQ(form.negative, c.negative);
    EXPECT_STREQ(form.digits, c.digits);
}

INSTANTIATE_TEST_SUITE_P(Table, DecimalFormTest, testing::ValuesIn(kDecimalFormCases), rowname::of<DecimalFormCase>);

// Precision 18 with 2, 4 and 18 decimals. Values are exact: quotients rounded
// once, and the values that ParseNumber gives for the texts named.
struct FixedCase {
    const char* name;
    Extended x;
    const char* two;
    const char* four;
    const char* eighteen;
};

const FixedCase kFixedCases[] = {
    {"OneThird", 0xA.AAAAAAAAAAAAAABp-5L, "0,33", "0,3333", "0,333333333333333333"},
    {"TwoThirds", 0xA.AAAAAAAAAAAAAABp-4L, "0,67", "0,6667", "0,666666666666666667"},
    {"TenThirds", 0xD.555555555555555p-2L, "3,33", "3,3333", "3,333333333333333330"},
    // <0,1> + <0,2>
    {"PointOnePlusPointTwo", 0x9.99999999999999Ap-5L, "0,30", "0,3000", "0,300000000000000000"},
    // The digit estimate falls one short: the extra division by 10 rounds ...043.5 to ...044.
    {"FiveOverFortySix", 0xD.E9BD37A6F4DE9BDp-7L, "0,11", "0,1087", "0,108695652173913044"},
    {"ExactEighth", 0x8.000000000000000p-6L, "0,13", "0,1250", "0,125000000000000000"},
    {"FiveThousandths", 0xA.3D70A3D70A3D70Ap-11L, "0,01", "0,0050", "0,005000000000000000"},
    {"MinusHalf", -0x8.000000000000000p-4L, "-0,50", "-0,5000", "-0,500000000000000000"},
    // Rounds to zero at 2 decimals and loses its sign there only.
    {"MinusOneThousandth", -0x8.3126E978D4FDF3Bp-13L, "0,00", "-0,0010", "-0,001000000000000000"},
    {"MinusFiveThousandths", -0xA.3D70A3D70A3D70Ap-11L, "-0,01", "-0,0050", "-0,005000000000000000"},
    {"TenToMinus20", 0xB.CE5086492111AEBp-70L, "0,00", "0,0000", "0,000000000000000000"},
    {"FiveTimesTenToMinus19", 0x9.392EE8E921D5D07p-64L, "0,00", "0,0000", "0,000000000000000001"},
    {"Zero", 0.0L, "0,00", "0,0000", "0,000000000000000000"},
    {"NegativeZero", -0.0L, "0,00", "0,0000", "0,000000000000000000"},
    {"Denormal", fromBits(0x0000, 0x4000000000000000), "0,00", "0,0000", "0,000000000000000000"},
    // 12345678901234567,25: the 18-digit tie goes to the even ...672.
    {"EighteenDigitTieToEven", 0xA.F715175AD2E1D00p+50L, "12345678901234567,20", "12345678901234567,2000",
     "12345678901234567,200000000000000000"},
    {"JustBelowTenTo18", 0xD.E0B6B3A763FFFE8p+56L, "999999999999999998,00", "999999999999999998,0000",
     "999999999999999998,000000000000000000"},
    {"TieUpToTenTo18", 0xD.E0B6B3A763FFFF8p+56L, "1E18", "1E0018", "1E18"},
    {"TenTo18", 0xD.E0B6B3A76400000p+56L, "1E18", "1E0018", "1E18"},
    {"TenTo19", 0x8.AC7230489E80000p+60L, "1E19", "1E0019", "1E19"},
    {"TwoTo64", 0x8.000000000000000p+61L, "1,84467440737095516E19", "1,84467440737095516E0019",
     "1,84467440737095516E19"},
    // <123456789012345678901>, read digit by digit.
    {"TwentyOneDigits", 0xD.629D3F025E6CD86p+63L, "1,23456789012345679E20", "1,23456789012345679E0020",
     "1,23456789012345679E20"},
    {"MinusOneAndHalfE20", -0x8.21AB0D441498000p+64L, "-1,5E20", "-1,5E0020", "-1,5E20"},
    // <1E300>
    {"TenTo300", 0xB.F21E44003ACDD2Cp+993L, "1E300", "1E0300", "1E300"},
};

using FormatFixedTest = FrenchSeparatorsTest<FixedCase>;

TEST_P(FormatFixedTest, TwoFourAndEighteenDecimals)
{
    const FixedCase& c = GetParam();
    EXPECT_EQ(FormatFixed(c.x, 18, 2), c.two);
    EXPECT_EQ(FormatFixed(c.x, 18, 4), c.four);
    EXPECT_EQ(FormatFixed(c.x, 18, 18), c.eighteen);
}

INSTANTIATE_TEST_SUITE_P(Table, FormatFixedTest, testing::ValuesIn(kFixedCases), rowname::of<FixedCase>);

struct FixedOtherCase {
    const char* name;
    Extended x;
    int precision;
    int decimals;
    const char* text;
};

const FixedOtherCase kFixedOtherCases[] = {
    {"Infinity", kInfinity, 18, 2, "INF"},
    {"NegativeInfinity", -kInfinity, 18, 2, "-INF"},
    {"NaN", fromBits(0xFFFF, 0xC000000000000000), 18, 2, "NAN"},
    {"NoDecimals", 2.5L, 18, 0, "3"},
    {"PrecisionClampedUpToTwo", 0xA.AAAAAAAAAAAAAABp-5L, 1, 4, "0,3300"},
    {"PrecisionClampedDownTo18", 0xA.AAAAAAAAAAAAAABp-5L, 40, 18, "0,333333333333333333"},
    {"ExponentFormAtLowPrecision", 123.0L, 2, 18, "1,2E2"},
    // The power is at least `decimals` wide for 0 to 4 decimals, unpadded above.
    {"ExponentWidthThree", 0x8.AC7230489E80000p+60L, 18, 3, "1E019"},
    {"ExponentWidthFive", 0x8.AC7230489E80000p+60L, 18, 5, "1E19"},
    // More than 18 decimals write 18.
    {"ThirtyDecimals", 0x8.000000000000000p-6L, 18, 30, "0,125000000000000000"},
    {"TinyAtThirtyDecimals", 0xB.CE5086492111AEBp-70L, 18, 30, "0,000000000000000000"},
    {"LargestFinite", fromBits(0x7FFE, ~std::uint64_t{0}), 18, 4, "1,18973149535723176E4932"},
};

using FormatFixedOtherTest = FrenchSeparatorsTest<FixedOtherCase>;

TEST_P(FormatFixedOtherTest, Text)
{
    const FixedOtherCase& c = GetParam();
    EXPECT_EQ(FormatFixed(c.x, c.precision, c.decimals), c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, FormatFixedOtherTest, testing::ValuesIn(kFixedOtherCases),
                         rowname::of<FixedOtherCase>);

struct ParseCase {
    const char* name;
    std::string text;
    Extended value;
};

const ParseCase kAcceptedCases[] = {
    {"Decimal", "12,5", 0xC.800000000000000p+0L},
    {"SpacesSignAndExponent", "  -3,25E2  ", -0xA.280000000000000p+5L},
    {"NoIntegerDigits", ",5", 0.5L},
    {"NoFractionDigits", "5,", 5.0L},
    {"LoneSeparator", ",", 0.0L},
    {"MinusLoneSeparator", "-,", -0.0L},
    {"MinusZero", "-0", -0.0L},
    {"LowerCaseExponent", "1e3", 1000.0L},
    {"ExponentWithoutDigits", "1E", 1.0L},
    {"ExponentSignWithoutDigits", "1E+", 1.0L},
    {"PlusSign", "+7", 7.0L},
    // Leading zeros of the exponent do not count towards 500.
    {"ExponentLeadingZeros", "1E00000000000000000005", 100000.0L},
    {"ExponentReaches500", "1E0500", 0xF.9B2FF649B8695D7p+1657L},
    {"NearTheTop", "1E4932", 0xD.72CB2A95C7EF6CDp+16380L},
    {"UnderflowsToZero", "1E-4999", 0.0L},
    // One division by 10: the extended nearest to one tenth.
    {"OneTenth", "0,1", 0xC.CCCCCCCCCCCCCCDp-7L},
    // The table's 10^30 is rounded: one unit below the nearest to 10^-30.
    {"TenToMinus30", "1E-30", 0xA.2425FF75E14FC31p-103L},
    {"ExponentFormTenTo18", "1E0018", 0xD.E0B6B3A76400000p+56L},
    {"TenTo18", "1E18", 0xD.E0B6B3A76400000p+56L},
    {"OneAndHalfE20", "1,5E20", 0x8.21AB0D441498000p+64L},
    {"NulEndsTheText", "12\0abc"s, 12.0L},
    {"NulAfterSpaces", "7  \0 x"s, 7.0L},
    {"MegabyteOfZeros", std::string(1 << 20, '0'), 0.0L},
    // Zeros before the first other digit, in the integer part and after the separator.
    {"ZerosAroundTheSeparator", "00,0005", 0x8.3126E978D4FDF3Bp-14L},
    {"MinusZeros", "-000", -0.0L},
    {"LeadingZerosDoNotOverflow", std::string(6000, '0') + "12,5", 12.5L},
    // Far more fraction digits than any power of ten reaches.
    {"MegabyteFraction", "0," + std::string(1 << 20, '0') + "1", 0.0L},
};

using ParseAcceptedTest = FrenchSeparatorsTest<ParseCase>;

TEST_P(ParseAcceptedTest, Value)
{
    const ParseCase& c = GetParam();
    EXPECT_TRUE(sameBits(ParseNumber(c.text), c.value));
}

INSTANTIATE_TEST_SUITE_P(Table, ParseAcceptedTest, testing::ValuesIn(kAcceptedCases), rowname::of<ParseCase>);

struct RejectedCase {
    const char* name;
    std::string text;
};

const RejectedCase kRejectedCases[] = {
    {"Empty", ""},
    {"Spaces", "   "},
    {"LoneMinus", "-"},
    {"LonePlus", "+"},
    {"ExponentOnly", "E5"},
    {"MinusExponentOnly", "-E5"},
    {"PointIsNotTheSeparator", "1.5"},
    {"ThousandsSeparator", "1 000"},
    {"TwoSeparators", "1,2,3"},
    {"SpaceAfterSign", "- 5"},
    {"TwoSigns", "+-5"},
    {"SpaceBeforeExponent", "5 E3"},
    {"Tab", "\t5"},
    {"NoBreakSpaceAfter", "5\xA0"},
    {"Infinity", "INF"},
    {"NaN", "NAN"},
    {"HighBytes", "\xE9\xFF"},
    // Exponent digits stop at 500, and a "0" remains.
    {"ExponentBeyond500", "1E5000"},
    {"OverflowByExponent", "1E4999"},
    {"OverflowJustAboveTheTop", "1,2E4932"},
    // The overflow while the digits are read counts, though the scaling would
    // bring the value back into range.
    {"FiveThousandDigits", std::string(5000, '7')},
    {"FiveThousandDigitsAroundSeparator", std::string(2500, '1') + "," + std::string(2500, '1')},
    // The text that follows an overflow is not a number either.
    {"OverflowThenJunk", std::string(5000, '7') + "x"},
    {"OverflowThenSecondSeparator", std::string(5000, '7') + ",1,"},
    {"NulInsideGarbage", "a\0 1"s},
};

using ParseRejectedTest = FrenchSeparatorsTest<RejectedCase>;

TEST_P(ParseRejectedTest, ThrowsWithTheWholeText)
{
    EXPECT_EQ(parseError(GetParam().text), notANumber(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Table, ParseRejectedTest, testing::ValuesIn(kRejectedCases), rowname::of<RejectedCase>);

TEST_F(FrenchSeparators, ParseMessagesAreTheFrenchOnes)
{
    EXPECT_EQ(parseError("abc"), "'abc' n'est pas une valeur en virgule flottante correcte");
    EXPECT_EQ(parseError(""), "'' n'est pas une valeur en virgule flottante correcte");
    EXPECT_EQ(parseError(" 1 2 "), "' 1 2 ' n'est pas une valeur en virgule flottante correcte");
}

TEST(ParseNumberTest, FollowsTheCurrentDecimalSeparator)
{
    const ScopedSeparators separators('.', ',');
    EXPECT_EQ(ParseNumber("1.5"), 1.5L);
    EXPECT_THROW(ParseNumber("1,5"), EConvertError);
}

// The caller's control word is restored and no flag is left behind, whether
// the text is a number or not; the parse rounds to nearest whatever the caller
// asked for, and it never traps, not even under the calculator's 0x1332.
TEST_F(FrenchSeparators, ParseNumberRestoresTheCallersControlWord)
{
    struct Reinitialise {
        ~Reinitialise() { fpu::initialise(); }
    } reinitialise;
    constexpr std::uint16_t kMask = fpu::kControlWordCompared;

    // Rounding toward zero, a 53-bit significand, and a pending inexact flag.
    constexpr std::uint16_t kChopDouble = 0x1E3F;
    fpu::setControlWord(kChopDouble);
    (void)fpu::raw::div(1.0L, 3.0L);
    EXPECT_TRUE(sameBits(ParseNumber("0,1"), 0xC.CCCCCCCCCCCCCCDp-7L));
    EXPECT_EQ(fpu::controlWord() & kMask, kChopDouble);
    EXPECT_EQ(fpu::statusWord() & 0x3F, 0);

    // Invalid, zero-divide and overflow unmasked: an overflowing text fails as
    // a conversion, with no pending condition that would trap afterwards.
    constexpr std::uint16_t kUnmasked = 0x1332;
    fpu::setControlWord(kUnmasked);
    EXPECT_THROW(ParseNumber("1E4999"), EConvertError);
    EXPECT_EQ(fpu::controlWord() & kMask, kUnmasked);
    EXPECT_EQ(fpu::statusWord() & 0x3F, 0);
    EXPECT_TRUE(sameBits(ParseNumber("1E-4999"), 0.0L));
    EXPECT_EQ(fpu::statusWord() & 0x3F, 0);
    EXPECT_EQ(fpu::add(1.0L, 2.0L), 3.0L);
}

// Exponent-form and fixed texts read back to the value they show.
TEST_F(FrenchSeparators, FormattedTextsParseBack)
{
    for (const Extended x : {0x8.21AB0D441498000p+64L, 0xD.E0B6B3A76400000p+56L, 0x8.000000000000000p-6L, -12.5L}) {
        SCOPED_TRACE(FormatFixed(x, 18, 4));
        EXPECT_TRUE(sameBits(ParseNumber(FormatFixed(x, 18, 4)), x));
    }
}

struct PatternCase {
    const char* name;
    std::string_view pattern;
    Extended x;
    const char* text;
};

constexpr std::string_view kKilobytes = "#,###\" KB\"";

const PatternCase kPatternCases[] = {
    {"Zero", kKilobytes, 0.0L, " KB"},
    {"BelowHalf", kKilobytes, 0.4L, " KB"},
    {"Half", kKilobytes, 0.5L, "1 KB"},
    {"RoundsUpToAGroup", kKilobytes, 999.5L, "1 000 KB"},
    {"HalfAMebibyte", kKilobytes, 524288.0L, "524 288 KB"},
    // 4294967295 / 1024
    {"FourGibibytes", kKilobytes, 0xF.FFFFFFFp+18L, "4 194 304 KB"},
    {"Negative", kKilobytes, -1234.0L, "-1 234 KB"},
    {"NegativeRoundsToZero", kKilobytes, -0.4L, " KB"},
    {"PastEighteenDigits", kKilobytes, 0xA.D78EBC5AC620000p+63L, "100 000 000 000 000 000 000 KB"},
    {"Infinity", kKilobytes, kInfinity, "INF"},
    {"NoGrouping", "#", 1234567.0L, "1234567"},
    {"GroupingWithOnePlace", "#,", 1234567.0L, "1 234 567"},
    {"MorePlacesThanDigits", "[#####,#]", 42.0L, "[42]"},
    {"SingleQuotes", "'n = '#", 5.0L, "n = 5"},
    {"QuotedHashAndComma", "#\"#,\"", 5.0L, "5#,"},
    {"UnclosedQuote", "#'abc", 5.0L, "5abc"},
    {"OtherCharactersCopied", "0.#;", 5.0L, "0.5;"},
};

using FormatPatternTest = FrenchSeparatorsTest<PatternCase>;

TEST_P(FormatPatternTest, Text)
{
    const PatternCase& c = GetParam();
    EXPECT_EQ(FormatPattern(c.pattern, c.x), c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, FormatPatternTest, testing::ValuesIn(kPatternCases), rowname::of<PatternCase>);

TEST(FormatPatternLimitsTest, NulSeparatorWritesNothing)
{
    const ScopedSeparators separators(',', '\0');
    EXPECT_EQ(FormatPattern(kKilobytes, 1234567.0L), "1234567 KB");
}

TEST(FormatPatternLimitsTest, LongestPatternIs224Characters)
{
    const std::string longest = "#" + std::string(223, 'x');
    EXPECT_EQ(FormatPattern(longest, 7.0L), "7" + std::string(223, 'x'));
    try {
        FormatPattern(longest + "x", 7.0L);
        ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "Cha\xEEne de format trop longue");
    }
}

struct TemplateCase {
    const char* name;
    std::string_view tmpl;
    std::int64_t n;
    const char* text;
};

const TemplateCase kTemplateCases[] = {
    {"Megabytes", "%d MB", 76316, "76316 MB"},
    {"Negative", "%d MB", -5, "-5 MB"},
    {"Smallest", "%d", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    {"Largest", "%d", std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
    {"Twice", "%d/%d", 7, "7/7"},
    {"OtherDirectivesCopied", "%x %s %d", 1, "%x %s 1"},
    {"PercentPercentCopied", "%%d", 3, "%%d"},
    {"TrailingPercent", "100%", 1, "100%"},
    {"NoDirective", "MB", 1, "MB"},
};

class FormatTemplateTest : public testing::TestWithParam<TemplateCase> {};

TEST_P(FormatTemplateTest, Text)
{
    const TemplateCase& c = GetParam();
    EXPECT_EQ(FormatTemplate(c.tmpl, c.n), c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, FormatTemplateTest, testing::ValuesIn(kTemplateCases), rowname::of<TemplateCase>);

}  // namespace
