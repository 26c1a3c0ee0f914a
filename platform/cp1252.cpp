// SPDX-License-Identifier: MIT
// Windows-1252 to and from Qt's text: Qt's ISO-8859-1 codec, glibc iconv for the 32 bytes where they differ.
#include "platform/cp1252.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include <iconv.h>

#include <QByteArray>

namespace {

// Windows-1252 is ISO-8859-1 (each byte the code point of the same number)
// except for the 32 bytes 0x80-0x9F. Their characters come from glibc, once;
// a text then goes through Qt's ISO-8859-1 codec, with one lookup for each
// character of those 32, in time linear in its length. (Through iconv itself
// a text costs about 3 ns per character and a restart at every character
// without a byte, and the display's text crosses the converter several times
// per key.)
constexpr unsigned kHighFirst = 0x80;
constexpr unsigned kHighCount = 32;

struct HighBytes {
    // The character of byte 0x80 + i; 0 for the five that Windows-1252 leaves undefined.
    std::array<char16_t, kHighCount> character{};
    // The defined ones as (character, byte), sorted by character.
    std::array<std::pair<char16_t, unsigned char>, kHighCount> byCharacter{};
    std::size_t definedCount = 0;

    HighBytes()
    {
        const iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1252");
        // glibc ships both encodings; without them the installation is broken.
        if (cd == reinterpret_cast<iconv_t>(-1))
            qFatal("iconv cannot convert from WINDOWS-1252: %s", std::strerror(errno));
        for (unsigned i = 0; i < kHighCount; ++i) {
            char byte = static_cast<char>(kHighFirst + i);
            unsigned char unit[2] = {};
            char* in = &byte;
            std::size_t inLeft = 1;
            char* out = reinterpret_cast<char*>(unit);
            std::size_t outLeft = sizeof unit;
            if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) && outLeft == 0)
                character[i] = static_cast<char16_t>(unit[0] | unit[1] << 8);
        }
        iconv_close(cd);
        for (unsigned i = 0; i < kHighCount; ++i) {
            if (character[i] != 0)
                byCharacter[definedCount++] = {character[i], static_cast<unsigned char>(kHighFirst + i)};
        }
        std::sort(byCharacter.begin(), byCharacter.begin() + static_cast<std::ptrdiff_t>(definedCount));
    }

    // The byte among 0x80-0x9F whose character is c; 0 for none.
    unsigned char byteOf(char32_t c) const noexcept
    {
        const auto end = byCharacter.begin() + static_cast<std::ptrdiff_t>(definedCount);
        const auto found = std::lower_bound(byCharacter.begin(), end, c,
                                            [](const auto& entry, char32_t key) { return entry.first < key; });
        return found != end && found->first == c ? found->second : 0;
    }
};

const HighBytes& highBytes()
{
    static const HighBytes table;
    return table;
}

bool isHighByte(char32_t code) noexcept { return code - kHighFirst < kHighCount; }

// Characters of the same number as their byte: ASCII and 0xA0-0xFF.
bool isLatin1Byte(char32_t c) noexcept { return c <= 0xFF && !isHighByte(c); }

// Whether every byte, or every UTF-16 unit, is its own ISO-8859-1 character.
// Eight bytes or four units are tested at a time: in a 64-bit word, a byte of
// 0x80-0x9F has bit 7 set and bits 6 and 5 clear, which the word shifted left
// by one and two places brings to bit 7 (no bit crosses into the bit 7 of the
// next byte); a unit above 0xFF has a bit of its high byte set.
constexpr std::uint64_t kBit7OfEachByte = 0x8080808080808080;
constexpr std::uint64_t kBit7OfEachUnit = 0x0080008000800080;
constexpr std::uint64_t kHighByteOfEachUnit = 0xFF00FF00FF00FF00;

std::uint64_t highBytesIn(std::uint64_t word, std::uint64_t bit7) noexcept
{
    return word & ~(word << 1) & ~(word << 2) & bit7;
}

bool allLatin1(const std::string& bytes) noexcept
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 8; p += 8, left -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (highBytesIn(word, kBit7OfEachByte) != 0)
            return false;
    }
    for (; left > 0; ++p, --left) {
        if (isHighByte(static_cast<unsigned char>(*p)))
            return false;
    }
    return true;
}

bool allLatin1(const QString& text) noexcept
{
    const QChar* p = text.constData();
    std::size_t left = static_cast<std::size_t>(text.size());
    for (; left >= 4; p += 4, left -= 4) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if ((word & kHighByteOfEachUnit) != 0 || highBytesIn(word, kBit7OfEachUnit) != 0)
            return false;
    }
    for (; left > 0; ++p, --left) {
        if (!isLatin1Byte(p->unicode()))
            return false;
    }
    return true;
}

} // namespace

QString fromCp1252(const std::string& bytes)
{
    QString text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (allLatin1(bytes))
        return text;
    // The characters of 0x80-0x9F put in; an undefined byte stays the C1
    // control of its number, as ISO-8859-1 decoded it.
    const HighBytes& high = highBytes();
    QChar* out = text.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (isHighByte(byte) && high.character[byte - kHighFirst] != 0)
            out[i] = QChar(high.character[byte - kHighFirst]);
    }
    return text;
}

std::string toCp1252(const QString& text)
{
    if (allLatin1(text)) {
        const QByteArray latin1 = text.toLatin1();
        return std::string(latin1.constData(), static_cast<std::size_t>(latin1.size()));
    }
    const HighBytes& high = highBytes();
    std::string bytes(static_cast<std::size_t>(text.size()), '\0');
    const QChar* in = text.constData();
    const QChar* const end = in + text.size();
    char* out = bytes.data();
    while (in != end) {
        const char16_t unit = in->unicode();
        ++in;
        if (isLatin1Byte(unit)) {
            *out++ = static_cast<char>(unit);
        } else if (QChar::isHighSurrogate(unit) && in != end && in->isLowSurrogate()) {
            // A surrogate pair is one character, and no such character has a byte.
            *out++ = '?';
            ++in;
        } else if (const unsigned char byte = high.byteOf(unit)) {
            *out++ = static_cast<char>(byte);
        } else if (isGroupingSpace(unit)) {
            *out++ = kNoBreakSpaceByte;
        } else if (isHighByte(unit) && high.character[unit - kHighFirst] == 0) {
            // An undefined byte travels as the C1 control of its number.
            *out++ = static_cast<char>(unit);
        } else {
            *out++ = '?';
        }
    }
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    return bytes;
}

std::optional<char> cp1252Byte(char32_t c) noexcept
{
    if (isLatin1Byte(c))
        return static_cast<char>(c);
    if (const unsigned char byte = highBytes().byteOf(c))
        return static_cast<char>(byte);
    return std::nullopt;
}
