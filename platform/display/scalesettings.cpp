// SPDX-License-Identifier: MIT
// Scale settings: numbers read as the toolkit reads them (C locale), clamped to the supported range.
#include "platform/display/scalesettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Finds the scale variables whose values the program does not support and works out a replacement
// and a French message for each. scaleCorrections runs a table of variables through their check
// functions, which parse with numberOf, and only reports; keepScaleSupported then changes the
// process environment and prints. An empty optional has two meanings: returned by a check, nothing
// needs changing; inside a correction, the variable is to be removed.
constexpr int kHighestDpi = int(kBaseDpi * kHighestScale);

// The whole text as a number, whatever the locale, spaces around it and a leading "+" allowed
// as the toolkit allows them; none for anything else.
template <typename Number>
std::optional<Number> numberOf(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    // from_chars takes a leading "-" but not a "+".
    if (text.starts_with('+'))
        text.remove_prefix(1);
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Parsing must reach the end of the text: "1.5x" stops at the "x" and "1,5" at the comma, so
    // both are refused. Empty text fails as well.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // from_chars accepts "nan". Refusing it here is what lets factorCorrection remove the variable
    // instead of writing "1".
    if constexpr (std::is_floating_point_v<Number>) {
        if (std::isnan(number))
            return std::nullopt;
    }
    return number;
}

// A factor inside the range keeps its own spelling; bounds are written as whole numbers.
std::string keptFactor(std::string_view text, bool& changed)
{
    const std::optional<double> factor = numberOf<double>(text);
    if (factor && *factor >= kLowestScale && *factor <= kHighestScale)
        return std::string(text);
    // Set but never cleared, so one flag can gather the result of several calls.
    changed = true;
    // "4" gives "3"; "0.5" and unreadable text both give "1". These literals must follow
    // kLowestScale and kHighestScale if the range changes.
    return factor && *factor > kHighestScale ? "3" : "1";
}

std::string line(std::string_view variable, std::string_view was, std::string_view range,
                 const std::optional<std::string>& now)
{
    std::string text = "Calc Velmo : " + std::string(variable) + "=« " + std::string(was)
                       + " » n'est pas pris en charge (" + std::string(range) + ") ; ";
    text += now ? "« " + *now + " » est utilisé à la place.\n" : "la variable est ignorée.\n";
    return text;
}

constexpr std::string_view kFactors = "facteurs de 1 à 3";
constexpr std::string_view kResolutions = "de 96 à 288 points par pouce";

std::optional<ScaleCorrection> factorCorrection(const char* variable, std::string_view was)
{
    bool changed = false;
    std::optional<std::string> now = keptFactor(was, changed);
    if (!changed)
        return std::nullopt;
    // keptFactor answers "1" both for a factor that is too low and for text that is no number;
    // parsing again tells them apart. "0.5" keeps the "1", "abc" loses it and the variable is
    // removed.
    if (!numberOf<double>(was))
        now.reset();
    return ScaleCorrection{variable, now, line(variable, was, kFactors, now)};
}

// "1;2" or "HDMI-1=2;DP-1=1.5": each factor kept in range, names and order unchanged.
std::optional<ScaleCorrection> screenFactorsCorrection(const char* variable, std::string_view was)
{
    bool changed = false;
    std::string now;
    std::string_view rest = was;
    for (bool first = true; first || !rest.empty(); first = false) {
        const std::size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!first)
            now += ';';
        const std::size_t equals = entry.find('=');
        // The name keeps its "=", so its length is also where the factor starts; an unnamed entry
        // has length 0 and is all factor. "HDMI-1=4;2" becomes "HDMI-1=3;2".
        const std::string_view name = equals == std::string_view::npos ? std::string_view() : entry.substr(0, equals + 1);
        // An unreadable factor becomes "1" here rather than being dropped, so the entries after it
        // keep their positions.
        now += std::string(name) + keptFactor(entry.substr(name.size()), changed);
    }
    if (!changed)
        return std::nullopt;
    return ScaleCorrection{variable, now, line(variable, was, kFactors, now)};
}

std::optional<ScaleCorrection> dpiCorrection(const char* variable, std::string_view was)
{
    const std::optional<long long> dpi = numberOf<long long>(was);
    if (dpi && *dpi >= kBaseDpi && *dpi <= kHighestDpi)
        return std::nullopt;
    std::optional<std::string> now;
    // 72 becomes 96 and 400 becomes 288; text that is not a whole number leaves now empty.
    if (dpi)
        now = std::to_string(std::clamp<long long>(*dpi, kBaseDpi, kHighestDpi));
    return ScaleCorrection{variable, now, line(variable, was, kResolutions, now)};
}

} // namespace

std::vector<ScaleCorrection> scaleCorrections(const std::function<const char*(const char* variable)>& value)
{
    using Check = std::optional<ScaleCorrection> (*)(const char*, std::string_view);
    // The rows' order is the order of the corrections and of their messages. Both resolution
    // variables share one check.
    static constexpr std::pair<const char*, Check> kSettings[] = {
        {"QT_SCALE_FACTOR", factorCorrection},
        {"QT_SCREEN_SCALE_FACTORS", screenFactorsCorrection},
        {"QT_FONT_DPI", dpiCorrection},
        {"QT_WAYLAND_FORCE_DPI", dpiCorrection},
    };
    std::vector<ScaleCorrection> corrections;
    for (const auto& [variable, check] : kSettings) {
        const char* was = value(variable);
        if (was == nullptr || *was == '\0')
            continue;
        if (std::optional<ScaleCorrection> correction = check(variable, was))
            corrections.push_back(std::move(*correction));
    }
    return corrections;
}

void keepScaleSupported()
{
    // The list is complete before the loop starts and holds its own strings, so setenv and
    // unsetenv cannot disturb a value still to be read.
    for (const ScaleCorrection& c : scaleCorrections([](const char* variable) { return std::getenv(variable); })) {
        if (c.value)
            setenv(c.variable.c_str(), c.value->c_str(), 1);
        else
            unsetenv(c.variable.c_str());
        std::fputs(c.message.c_str(), stderr);
    }
}
