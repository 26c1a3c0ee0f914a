// SPDX-License-Identifier: MIT
// Tests of the placement of a window beside another on one screen.
#include <gtest/gtest.h>

#include "platform/besideplacement.h"
#include "support/rowname.h"

void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
}

namespace {

using rowname::PrintTo;

struct PlacementCase {
    const char* name;
    QRect reference;
    QSize wanted;
    QRect screen;
    QRect placed;
};

void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr QSize kMinimum(300, 200);

const PlacementCase kPlacementCases[] = {
    // Room on the right: beside it, centred on it, 8 px away.
    {"RightWhenThereIsRoom", {100, 300, 648, 400}, {900, 620}, {0, 0, 1920, 1080}, {756, 189, 900, 620}},
    // Only the left has room.
    {"LeftWhenTheRightIsFull", {1200, 300, 648, 400}, {900, 620}, {0, 0, 1920, 1080}, {292, 189, 900, 620}},
    // No side holds the full window: the largest room (below), shrunk to it.
    {"ShrunkBelowOnASmallScreen", {316, 312, 648, 400}, {900, 620}, {0, 0, 1280, 1024}, {189, 720, 900, 304}},
    // Kept inside the screen where centring would leave it.
    {"KeptInsideTheTopOfTheScreen", {0, 0, 400, 300}, {600, 800}, {0, 0, 1920, 1080}, {408, 0, 600, 800}},
    // A second screen to the right of the first: its own coordinates.
    {"OnASecondScreen", {2000, 100, 400, 300}, {900, 620}, {1920, 0, 1920, 1080}, {2408, 0, 900, 620}},
    // Nowhere to go without covering: the full size, covering the least (below).
    {"CoversTheLeastWhenThereIsNoRoom", {10, 10, 780, 580}, {500, 400}, {0, 0, 800, 600}, {149, 200, 500, 400}},
    {"CentredWithoutReference", {}, {900, 620}, {0, 0, 1280, 1024}, {190, 202, 900, 620}},
};

class PlaceBesideTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlaceBesideTest, GivesTheFrameRectangle)
{
    const PlacementCase& c = GetParam();
    const QRect placed = placeBeside(c.reference, c.wanted, kMinimum, c.screen);
    EXPECT_EQ(placed, c.placed);
    EXPECT_TRUE(c.screen.contains(placed));
}

INSTANTIATE_TEST_SUITE_P(Table, PlaceBesideTest, testing::ValuesIn(kPlacementCases),
                         rowname::of<PlacementCase>);

} // namespace
