// SPDX-License-Identifier: MIT
// The one converter between the engine's Windows-1252 text and the system's Unicode text.
#pragma once

#include <optional>
#include <string>

#include <QString>

// Decodes Windows-1252 bytes, one character per byte, NUL bytes included. The
// five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// become the C1 controls of the same number, so no byte is ever lost.
QString fromCp1252(const std::string& bytes);

// The narrow and thin spaces that French text groups digits with (U+202F,
// U+2009) have no Windows-1252 byte: they are read as the no-break space
// 0xA0, in a pasted text as in the locale's separators.
constexpr bool isGroupingSpace(char32_t c) noexcept { return c == U'\u202F' || c == U'\u2009'; }
inline constexpr char kNoBreakSpaceByte = '\xA0';

// Encodes text as Windows-1252, one byte per character: a grouping space
// becomes 0xA0; any other character with no Windows-1252 byte (a surrogate
// pair counts as one, a lone surrogate too) becomes "?"; U+0081, U+008D,
// U+008F, U+0090 and U+009D give back their byte.
std::string toCp1252(const QString& text);

// The Windows-1252 byte of the code point c; nullopt when there is none (the
// C1 controls U+0080 to U+009F have none, the five undefined ones included).
std::optional<char> cp1252Byte(char32_t c) noexcept;
