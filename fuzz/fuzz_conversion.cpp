// SPDX-License-Identifier: MIT
// ParseNumber, FormatFixed and the size texts over arbitrary bytes and 80-bit patterns.
//
// Input: a 15-byte header (missing bytes count as 0), then the text to parse.
//   byte 0       bit 0: ',' or '.' as the decimal separator
//   bytes 1-10   an 80-bit pattern: significand, then sign and exponent (little-endian)
//   bytes 11-12  precision and decimals for FormatFixed
//   bytes 13-14  the control word the caller of ParseNumber has loaded
// Invariants: FormatFixed leaves the control word as it was and raises no
// invalid, zero-divide or overflow flag; ParseNumber restores the caller's
// control word with clear flags, and either gives a finite value or throws
// EConvertError with the whole text in its message; a text of
// FormatFixed(x, 18, 18) that ParseNumber reads formats back to itself. The
// text also serves as a pattern for FormatPattern, which refuses only patterns
// longer than 224 characters and leaves the unit as FormatFixed does, and as a
// template for FormatTemplate, which never fails and copies a text without '%'.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/conversion.h"
#include "engine/errors.h"
#include "engine/fpenv.h"
#include "fuzz/check.h"
#include "support/scopedseparators.h"

namespace {

constexpr std::size_t kHeaderSize = 15;
constexpr std::uint16_t kControlWordMask = fpu::kControlWordCompared;
constexpr std::uint16_t kErrorFlags = fpu::kInvalid | fpu::kZeroDivide | fpu::kOverflow;

bool isFinite(Extended x) { return kindOf(x) == ExtendedKind::Zero || kindOf(x) == ExtendedKind::Finite; }

std::string formatChecked(Extended x, int precision, int decimals)
{
    fpu::initialise();
    const std::string text = FormatFixed(x, precision, decimals);
    FUZZ_CHECK((fpu::controlWord() & kControlWordMask) == (fpu::kControlWord & kControlWordMask));
    FUZZ_CHECK((fpu::statusWord() & kErrorFlags) == 0);
    FUZZ_CHECK(!text.empty());
    fpu::initialise();
    return text;
}

// ParseNumber under the caller's control word cw; false when it throws.
bool parseChecked(std::string_view text, std::uint16_t cw, Extended& value)
{
    fpu::clearFlags();
    fpu::setControlWord(cw);
    const std::uint16_t loaded = fpu::controlWord();
    bool accepted = true;
    try {
        value = ParseNumber(text);
    } catch (const EConvertError& e) {
        accepted = false;
        const std::string expected =
            "'" + std::string(text) + "' n'est pas une valeur en virgule flottante correcte";
        FUZZ_CHECK(e.message() == expected);
    }
    FUZZ_CHECK((fpu::controlWord() & kControlWordMask) == (loaded & kControlWordMask));
    FUZZ_CHECK((fpu::statusWord() & 0x3F) == 0);
    fpu::initialise();
    FUZZ_CHECK(!accepted || isFinite(value));
    return accepted;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    unsigned char header[kHeaderSize] = {};
    std::memcpy(header, data, size < kHeaderSize ? size : kHeaderSize);
    const std::string_view text = size > kHeaderSize
                                      ? std::string_view(reinterpret_cast<const char*>(data) + kHeaderSize,
                                                         size - kHeaderSize)
                                      : std::string_view();

    const ScopedSeparators separators((header[0] & 1) ? '.' : ',', ' ');
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, header + 1, 8);
    std::memcpy(&signExponent, header + 9, 2);
    const Extended x = fromBits(signExponent, significand);
    const int precision = header[11] % 43 - 2;  // -2 ... 40, clamped by FormatFixed
    const int decimals = header[12] % 31;       // 0 ... 30
    std::uint16_t cw;
    std::memcpy(&cw, header + 13, 2);
    // Precision control 1 is reserved; the unit then computes at 64 bits.
    if ((cw & 0x0300) == 0x0100)
        cw |= 0x0300;

    formatChecked(x, precision, decimals);

    Extended value = 0;
    parseChecked(text, cw, value);

    fpu::initialise();
    try {
        (void)FormatPattern(text, x);
        FUZZ_CHECK(text.size() <= 224);
    } catch (const EConvertError& e) {
        FUZZ_CHECK(text.size() > 224 && e.message() == "Cha\xEEne de format trop longue");
    }
    FUZZ_CHECK((fpu::controlWord() & kControlWordMask) == (fpu::kControlWord & kControlWordMask));
    FUZZ_CHECK((fpu::statusWord() & kErrorFlags) == 0);
    std::int64_t n;
    std::memcpy(&n, header + 1, sizeof n);
    const std::string filled = FormatTemplate(text, n);
    FUZZ_CHECK(text.find('%') != std::string_view::npos || filled == text);

    const std::string shown = formatChecked(x, 18, 18);
    if (shown != "INF" && shown != "-INF" && shown != "NAN") {
        Extended back = 0;
        FUZZ_CHECK(parseChecked(shown, fpu::kControlWord, back));
        FUZZ_CHECK(formatChecked(back, 18, 18) == shown);
    }
    return 0;
}
