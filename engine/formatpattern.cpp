// SPDX-License-Identifier: MIT
// The about box's size texts: a rounded integer through a '#' pattern, and a "%d" template.
#include "engine/conversion.h"

#include <cstddef>

#include "engine/errors.h"
#include "engine/separators.h"

namespace {

constexpr std::size_t kMaxPatternLength = 224;

bool isQuote(char c) noexcept { return c == '"' || c == '\''; }

// Index of the quote closing the one at `open`, or the pattern's end.
std::size_t closingQuote(std::string_view pattern, std::size_t open) noexcept
{
    const std::size_t close = pattern.find(pattern[open], open + 1);
    return close == std::string_view::npos ? pattern.size() : close;
}

} // namespace

std::string FormatPattern(std::string_view pattern, Extended x)
{
    if (pattern.size() > kMaxPatternLength)
        throw EConvertError("Cha\xEEne de format trop longue");

    // The number of digit places, and whether a ',' asks for grouping.
    int places = 0;
    bool grouping = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (isQuote(pattern[i]))
            i = closingQuote(pattern, i);
        else if (pattern[i] == '#')
            ++places;
        else if (pattern[i] == ',')
            grouping = true;
    }

    // x rounded to an integer, half up at the units after the 18-digit rounding.
    const DecimalForm form = ToDecimalForm(x, 18, 0);
    if (const char* special = specialValueText(form))
        return special;

    // Its digits; a zero has none. Past 18 digits the places are filled with "0".
    std::string integer(form.digits);
    if (form.exponent <= 0)
        integer.clear();
    else
        integer.resize(static_cast<std::size_t>(form.exponent), '0');
    const int length = static_cast<int>(integer.size());
    const bool separate = grouping && LocaleThousandSeparator != '\0';

    std::string text;
    if (form.negative)
        text += '-';
    // Place 1 is the units digit; a separator follows places 4, 7, 10, ...
    auto writePlace = [&](int place) {
        text += integer[static_cast<std::size_t>(length - place)];
        if (separate && place > 1 && place % 3 == 1)
            text += LocaleThousandSeparator;
    };

    int place = places;
    bool firstPlace = true;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (isQuote(c)) {
            const std::size_t close = closingQuote(pattern, i);
            text.append(pattern.substr(i + 1, close - i - 1));
            i = close;
        } else if (c == '#') {
            if (firstPlace) {
                // The digits above the pattern's places go before its first '#'.
                for (int high = length; high > places; --high)
                    writePlace(high);
                firstPlace = false;
            }
            if (place <= length)
                writePlace(place);
            --place;
        } else if (c != ',') {
            text += c;
        }
    }
    return text;
}

std::string FormatTemplate(std::string_view tmpl, std::int64_t n)
{
    // Each '%' opens a two-character directive. Only "%d" is known; any other,
    // "%%" included, is copied unchanged, as is a '%' that ends the template.
    const std::string number = std::to_string(n);
    std::string text;
    for (std::size_t i = 0; i < tmpl.size(); ++i) {
        if (tmpl[i] != '%' || i + 1 == tmpl.size()) {
            text += tmpl[i];
        } else if (tmpl[i + 1] == 'd') {
            text += number;
            ++i;
        } else {
            text.append(tmpl.substr(i, 2));
            ++i;
        }
    }
    return text;
}
