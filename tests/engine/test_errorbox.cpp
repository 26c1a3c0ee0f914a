// SPDX-License-Identifier: MIT
// The general error box: the final stop rule and the caption, and the guard that shows it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/errorbox.h"
#include "engine/errors.h"
#include "engine/guard.h"
#include "support/recordingboxes.h"

namespace {

struct StopCase {
    const char* name;
    std::string message;
    std::string shown;
};

const StopCase kStopCases[] = {
    {"Letter", "Division par z\xE9ro en virgule flottante", "Division par z\xE9ro en virgule flottante."},
    {"AlreadyStop", "Fin.", "Fin."},
    {"Parenthesis", "Voir (x)", "Voir (x)"},
    {"Quote", "'abc' n'est pas", "'abc' n'est pas."},
    {"Space", "abc ", "abc "},
    {"Hyphen", "a-", "a-"},
    {"Slash", "a/", "a/."},
    {"HighByte", "caf\xE9", "caf\xE9."},
    {"Empty", "", ""},
};

TEST(GeneralErrorTest, FinalStopRule)
{
    for (const StopCase& c : kStopCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withFinalStop(c.message), c.shown);
    }
}

TEST(GeneralErrorTest, ShownUnderTheApplicationTitleWithTheErrorIcon)
{
    RecordingBoxes boxes;
    ShowGeneralError(boxes, EOverflow().message());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "D\xE9" "bordement en virgule flottante.");
    EXPECT_EQ(boxes.shown[0].caption, "Calc Velmo");
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Error);
}

// What leaves a handler reaches the report: an error of ours by its message,
// any other standard exception by its what(); nothing when the handler returns.
TEST(GuardTest, ReportsWhatLeavesTheHandler)
{
    std::vector<std::string> reported;
    const auto report = [&](const std::string& message) { reported.push_back(message); };
    guardedWith([] {}, report);
    guardedWith([] { throw EZeroDivide(); }, report);
    guardedWith([] { throw EConvertError("'x' n'est pas une valeur en virgule flottante correcte"); }, report);
    guardedWith([] { throw std::length_error("trop long"); }, report);
    const std::vector<std::string> expected = {"Division par z\xE9ro en virgule flottante",
                                               "'x' n'est pas une valeur en virgule flottante correcte",
                                               "trop long"};
    EXPECT_EQ(reported, expected);
}

}  // namespace
