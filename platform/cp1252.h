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

// Encodes text as Windows-1252, one byte per character: a character with no
// Windows-1252 byte (a surrogate pair counts as one, a lone surrogate too)
// becomes "?"; U+0081, U+008D, U+008F, U+0090 and U+009D give back their byte.
std::string toCp1252(const QString& text);

// The Windows-1252 byte of the code point c; nullopt when there is none (the
// C1 controls U+0080 to U+009F have none, the five undefined ones included).
std::optional<char> cp1252Byte(char32_t c) noexcept;
