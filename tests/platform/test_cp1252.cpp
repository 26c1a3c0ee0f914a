// SPDX-License-Identifier: MIT
// The Windows-1252 converter: the table of characters, bytes with no character, and megabyte texts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/cp1252.h"
#include "support/rowname.h"

namespace {

using namespace std::string_view_literals;
using rowname::PrintTo;

// utf8 ⇄ bytes; a one-way row only checks utf8 → bytes.
struct Cp1252Case {
    const char* name;
    std::string_view utf8;
    std::string_view bytes;
    bool oneWay;
};

const Cp1252Case kCp1252Cases[] = {
    {"Empty", "", "", false},
    {"Ascii", "12,5", "12,5", false},
    {"EAcute", "é", "\xE9", false},
    {"Euro", "€", "\x80", false},
    {"RightQuote", "’", "\x92", false},
    {"Oe", "œ", "\x9C", false},
    {"NoBreakSpace", "\u00A0", "\xA0", false},
    {"YDiaeresis", "ÿ", "\xFF", false},
    {"Message", "Division par zéro en virgule flottante", "Division par z\xE9ro en virgule flottante", false},
    {"NulKept", "a\0b"sv, "a\0b"sv, false},
    // The five bytes Windows-1252 leaves undefined travel as the C1 controls of the same number.
    {"Undefined81", "\u0081", "\x81", false},
    {"Undefined8D", "\u008D", "\x8D", false},
    {"Undefined8F", "\u008F", "\x8F", false},
    {"Undefined90", "\u0090", "\x90", false},
    {"Undefined9D", "\u009D", "\x9D", false},
    // The spaces French text groups digits with read as the no-break space.
    {"NarrowNoBreakSpace", "1\u202F234,5", "1\xA0" "234,5", true},
    {"ThinSpace", "1\u2009234,5", "1\xA0" "234,5", true},
    // One "?" per character without a byte.
    {"NoByte", "中", "?", true},
    {"FigureSpace", "1\u2007000", "1?000", true},
    // U+0080 is a C1 control; byte 0x80 is the euro sign.
    {"C1WithDefinedByte", "\u0080", "?", true},
    {"SurrogatePairIsOneCharacter", "1😀2", "1?2", true},
    {"Mixed", "é中€😀\u0090", "\xE9?\x80?\x90", true},
};

class Cp1252Test : public testing::TestWithParam<Cp1252Case> {};

TEST_P(Cp1252Test, Converts)
{
    const Cp1252Case& c = GetParam();
    const QString text = QString::fromUtf8(c.utf8.data(), static_cast<qsizetype>(c.utf8.size()));
    EXPECT_EQ(toCp1252(text), c.bytes);
    if (!c.oneWay) {
        EXPECT_EQ(fromCp1252(std::string(c.bytes)).toStdU16String(), text.toStdU16String());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Cp1252Test, testing::ValuesIn(kCp1252Cases), rowname::of<Cp1252Case>);

TEST(Cp1252ConverterTest, LoneSurrogatesAreOneCharacterEach)
{
    const char16_t units[] = {u'a', 0xD800, u'b', 0xDC00, 0xDBFF, 0xD800};
    const QString text(reinterpret_cast<const QChar*>(units), std::size(units));
    EXPECT_EQ(toCp1252(text), "a?b???");
}

TEST(Cp1252ConverterTest, EveryByteRoundTripsToItsOwnCharacter)
{
    std::string all(256, '\0');
    for (int b = 0; b < 256; ++b)
        all[static_cast<std::size_t>(b)] = static_cast<char>(b);
    const QString text = fromCp1252(all);
    ASSERT_EQ(text.size(), 256);
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        // Outside 0x80-0x9F every byte is the Latin-1 character of the same number.
        if (b < 0x80 || b > 0x9F) {
            EXPECT_EQ(text[b].unicode(), b);
        }
        EXPECT_EQ(text.indexOf(text[b]), b) << "two bytes decode to the same character";
    }
    EXPECT_EQ(toCp1252(text), all);
}

TEST(Cp1252ConverterTest, MegabyteTextsRoundTrip)
{
    constexpr std::size_t kSize = std::size_t{1} << 20;
    std::string bytes(kSize, '\0');
    for (std::size_t i = 0; i < kSize; ++i)
        bytes[i] = static_cast<char>(i * 7 % 256);
    const QString text = fromCp1252(bytes);
    ASSERT_EQ(text.size(), static_cast<qsizetype>(kSize));
    EXPECT_EQ(toCp1252(text), bytes);

    // Every character without a byte stops iconv once; the text still comes out whole.
    QString unmapped;
    for (std::size_t i = 0; i < kSize / 4; ++i)
        unmapped += i % 2 ? QStringLiteral("中") : QStringLiteral("é");
    const std::string encoded = toCp1252(unmapped);
    ASSERT_EQ(encoded.size(), kSize / 4);
    EXPECT_EQ(encoded.find_first_not_of("?\xE9"), std::string::npos);
    EXPECT_EQ(encoded.substr(0, 4), "\xE9?\xE9?");
}

struct ByteCase {
    const char* name;
    char32_t point;
    std::optional<char> byte;
};

// The byte of one code point, as the locale separators need it.
const ByteCase kByteCases[] = {
    {"Nul", U'\0', '\0'},
    {"Digit", U'7', '7'},
    {"NoBreakSpace", U'\u00A0', '\xA0'},
    {"Euro", U'€', '\x80'},
    {"RightQuote", U'’', '\x92'},
    {"YDiaeresisCapital", U'Ÿ', '\x9F'},
    {"C1Control", U'\u0080', std::nullopt},
    {"UndefinedByteHasNoCharacter", U'\u0081', std::nullopt},
    {"NarrowNoBreakSpace", U'\u202F', std::nullopt},
    {"BeyondTheBmp", U'😀', std::nullopt},
};

class Cp1252ByteTest : public testing::TestWithParam<ByteCase> {};

TEST_P(Cp1252ByteTest, OfOneCodePoint)
{
    EXPECT_EQ(cp1252Byte(GetParam().point), GetParam().byte);
}

INSTANTIATE_TEST_SUITE_P(Table, Cp1252ByteTest, testing::ValuesIn(kByteCases), rowname::of<ByteCase>);

}  // namespace
