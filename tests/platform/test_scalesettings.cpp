// SPDX-License-Identifier: MIT
// The scale settings kept to the supported factors: what is changed, to what, and what is said.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/display/scalesettings.h"
#include "support/rowname.h"

namespace {

using rowname::PrintTo;

// Runs scaleCorrections on an environment supplied by a lookup function, so the process's real
// variables are never read or set. Each table row sets one variable and leaves the others unset,
// then checks the correction returned and the French message that goes with it. A last test sets
// several variables together and checks which are corrected and in what order.
struct ScaleCase {
    const char* name;
    const char* variable;
    const char* value;
    const char* corrected; // nullptr: removed
    bool changed;
};

// In a list each entry is corrected alone: "0;100;2" gives "1;3;2", 0 raised to 1, 100 lowered to
// 3 and 2 kept. An unreadable entry becomes 1 there, as eDP-1=abc does, while an unreadable single
// value such as "grand" removes the variable. For rows with changed false, corrected is not
// compared.
const ScaleCase kScaleCases[] = {
    {"FactorOne", "QT_SCALE_FACTOR", "1", "1", false},
    {"FactorThree", "QT_SCALE_FACTOR", "3", "3", false},
    {"FractionalFactor", "QT_SCALE_FACTOR", "1.25", "1.25", false},
    {"SpacesAndPlus", "QT_SCALE_FACTOR", " +2 ", " +2 ", false},
    {"Zero", "QT_SCALE_FACTOR", "0", "1", true},
    {"Negative", "QT_SCALE_FACTOR", "-1", "1", true},
    {"BelowOne", "QT_SCALE_FACTOR", "0.5", "1", true},
    {"JustAboveThree", "QT_SCALE_FACTOR", "3.0001", "3", true},
    {"Hundred", "QT_SCALE_FACTOR", "100", "3", true},
    {"Huge", "QT_SCALE_FACTOR", "1e9", "3", true},
    {"Infinity", "QT_SCALE_FACTOR", "inf", "3", true},
    {"NotANumber", "QT_SCALE_FACTOR", "nan", nullptr, true},
    {"Word", "QT_SCALE_FACTOR", "grand", nullptr, true},
    {"FrenchComma", "QT_SCALE_FACTOR", "1,5", nullptr, true},
    {"Empty", "QT_SCALE_FACTOR", "", "", false},
    {"ScreensInRange", "QT_SCREEN_SCALE_FACTORS", "1;2.5", "1;2.5", false},
    {"ScreensByPosition", "QT_SCREEN_SCALE_FACTORS", "0;100;2", "1;3;2", true},
    {"ScreensByName", "QT_SCREEN_SCALE_FACTORS", "HDMI-1=10;DP-1=1.5;eDP-1=abc", "HDMI-1=3;DP-1=1.5;eDP-1=1", true},
    {"FontDpiInRange", "QT_FONT_DPI", "192", "192", false},
    {"FontDpiHigh", "QT_FONT_DPI", "1000", "288", true},
    {"FontDpiLow", "QT_FONT_DPI", "10", "96", true},
    {"FontDpiZero", "QT_FONT_DPI", "0", "96", true},
    {"FontDpiFraction", "QT_FONT_DPI", "96.5", nullptr, true},
    {"WaylandDpiHigh", "QT_WAYLAND_FORCE_DPI", "5000", "288", true},
    {"WaylandDpiPhysical", "QT_WAYLAND_FORCE_DPI", "physical", nullptr, true},
};

class ScaleCorrectionTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleCorrectionTest, NearestSupported)
{
    const ScaleCase& c = GetParam();
    // Comparing as std::string matches the text, not the pointers; nullptr stands for an unset
    // variable.
    const auto corrections = scaleCorrections(
        [&](const char* variable) { return std::string(variable) == c.variable ? c.value : nullptr; });
    if (!c.changed) {
        EXPECT_TRUE(corrections.empty());
        return;
    }
    // Must stop the test here on a mismatch, since front() on an empty result is undefined.
    ASSERT_EQ(corrections.size(), 1u);
    const ScaleCorrection& got = corrections.front();
    EXPECT_EQ(got.variable, c.variable);
    EXPECT_EQ(got.value.has_value(), c.corrected != nullptr);
    if (c.corrected) {
        EXPECT_EQ(got.value, c.corrected);
    }
    const std::string said = "Calc Velmo : " + std::string(c.variable) + "=« " + c.value + " » n'est pas pris en charge (";
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(got.message.rfind(said, 0), 0u) << got.message;
    // The first newline being the last character rules out any earlier one.
    EXPECT_EQ(got.message.find('\n'), got.message.size() - 1) << "one line";
    const std::string ending = c.corrected ? "« " + std::string(c.corrected) + " » est utilisé à la place.\n"
                                           : std::string("la variable est ignorée.\n");
    EXPECT_TRUE(got.message.ends_with(ending)) << got.message;
}

INSTANTIATE_TEST_SUITE_P(Table, ScaleCorrectionTest, testing::ValuesIn(kScaleCases), rowname::of<ScaleCase>);

// Every knob is looked at, each on its own line, in a fixed order.
TEST(ScaleCorrectionTest, AllKnobsAtOnce)
{
    // The map sorts its keys, QT_FONT_DPI first, so the order expected below cannot come from it.
    const std::map<std::string, const char*> environment{
        {"QT_SCALE_FACTOR", "100"}, {"QT_SCREEN_SCALE_FACTORS", "0"}, {"QT_FONT_DPI", "1000"},
        {"QT_WAYLAND_FORCE_DPI", "1"}, {"QT_SCALE_FACTOR_ROUNDING_POLICY", "Round"}};
    const auto corrections = scaleCorrections([&](const char* variable) {
        const auto it = environment.find(variable);
        return it == environment.end() ? nullptr : it->second;
    });
    // Five variables are set but four corrected: the rounding policy is left alone.
    ASSERT_EQ(corrections.size(), 4u);
    EXPECT_EQ(corrections[0].variable, "QT_SCALE_FACTOR");
    EXPECT_EQ(corrections[1].variable, "QT_SCREEN_SCALE_FACTORS");
    EXPECT_EQ(corrections[2].variable, "QT_FONT_DPI");
    EXPECT_EQ(corrections[3].variable, "QT_WAYLAND_FORCE_DPI");
}

} // namespace
