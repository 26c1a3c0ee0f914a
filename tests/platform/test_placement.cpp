// SPDX-License-Identifier: MIT
// Tests of where a window's frame goes: centred and kept inside an area, or beside another window.
#include <gtest/gtest.h>

#include <climits>

#include "platform/placement.h"
#include "support/rowname.h"

void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
}

namespace {

using rowname::PrintTo;

struct CentringCase {
    const char* name;
    QSize frame;
    QRect over;
    QRect area;
    QPoint placed;
};

const CentringCase kCentringCases[] = {
    // The calculator on the virtual desktop: ((1024 - 648) div 2, (768 - 400) div 2).
    {"CalculatorOnItsDesktop", {648, 400}, {0, 0, 1024, 768}, {0, 0, 1024, 768}, {188, 184}},
    // A desktop smaller than the window: raised to 0, not centred into the negative.
    {"DesktopSmallerThanTheWindow", {648, 400}, {0, 0, 600, 300}, {0, 0, 600, 300}, {0, 0}},
    // One pixel larger: the odd pixel goes after the window.
    {"OddDifferenceLeavesThePixelAfter", {648, 400}, {0, 0, 649, 401}, {0, 0, 649, 401}, {0, 0}},
    // A box over its owner, on a work area that does not start at the origin.
    {"BoxOverItsOwner", {299, 105}, {316, 312, 648, 400}, {0, 30, 1280, 994}, {490, 459}},
    // Centred over an owner in a corner, the box would leave the area: kept inside.
    {"KeptInsideNearACorner", {299, 105}, {0, 30, 120, 80}, {0, 30, 1280, 994}, {0, 30}},
    {"KeptInsideNearTheFarCorner", {299, 105}, {1200, 980, 80, 44}, {0, 0, 1280, 1024}, {981, 919}},
    // Taller than the area: its top (the title bar) stays in view.
    {"TallerThanTheAreaKeepsItsTop", {300, 1200}, {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {490, 0}},
};

class CentredFrameTest : public testing::TestWithParam<CentringCase> {};

TEST_P(CentredFrameTest, GivesTheFramePosition)
{
    const CentringCase& c = GetParam();
    const QRect placed = centredFrame(c.frame, c.over, c.area);
    EXPECT_EQ(placed, QRect(c.placed, c.frame));
}

INSTANTIATE_TEST_SUITE_P(Table, CentredFrameTest, testing::ValuesIn(kCentringCases), rowname::of<CentringCase>);

struct BesideCase {
    const char* name;
    QRegion reference;
    QSize wanted;
    QSize minimum;
    QRect screen;
    QRect placed;
};

constexpr QSize kSmall(300, 200);

const BesideCase kBesideCases[] = {
    // Room on the right: beside it, centred on it, 8 px away.
    {"RightWhenThereIsRoom", {100, 300, 648, 400}, {900, 620}, kSmall, {0, 0, 1920, 1080}, {756, 189, 900, 620}},
    // Only the left has room.
    {"LeftWhenTheRightIsFull", {1200, 300, 648, 400}, {900, 620}, kSmall, {0, 0, 1920, 1080}, {292, 189, 900, 620}},
    // No side holds the full window: the largest room (below), shrunk to it.
    {"ShrunkBelowOnASmallScreen", {316, 312, 648, 400}, {900, 620}, kSmall, {0, 0, 1280, 1024}, {189, 720, 900, 304}},
    // The calculator centred on 1920 x 1080: the right-hand strip is narrower than wanted.
    {"ShrunkToTheRightOnAWideScreen", {636, 340, 648, 400}, {902, 650}, {602, 470}, {0, 0, 1920, 1080},
     {1292, 214, 628, 650}},
    // Kept inside the screen where centring would leave it.
    {"KeptInsideTheTopOfTheScreen", {0, 0, 400, 300}, {600, 800}, kSmall, {0, 0, 1920, 1080}, {408, 0, 600, 800}},
    // A second screen to the right of the first: its own coordinates.
    {"OnASecondScreen", {2000, 100, 400, 300}, {900, 620}, kSmall, {1920, 0, 1920, 1080}, {2408, 0, 900, 620}},
    // The calculator centred on 1280 x 1024 leaves no side room enough to read
    // in: the smallest readable size, in the corner that covers the least.
    {"CornerWhenNoSideIsReadable", {316, 312, 648, 400}, {902, 650}, {602, 470}, {0, 0, 1280, 1024},
     {678, 554, 602, 470}},
    // A shaped window (a peak on a wide base) leaves its upper corners free.
    {"ShapeLeavesAnUpperCornerFree", QRegion(316, 512, 648, 200) + QRegion(600, 312, 48, 200), {902, 650},
     {602, 470}, {0, 0, 1280, 1024}, {678, 0, 602, 470}},
    // Beside, centred along it, where that covers no more than a corner would.
    {"SideOnATieWithACorner", {100, 0, 400, 700}, {500, 700}, {450, 500}, {0, 0, 900, 700}, {450, 99, 450, 500}},
    // Nowhere to go without covering: the lower corners win a tie.
    {"LowerCornerOnATie", {10, 10, 780, 580}, {500, 400}, kSmall, {0, 0, 800, 600}, {500, 400, 300, 200}},
    // A minimum larger than the screen: as large as the screen.
    {"NoLargerThanTheScreen", {0, 0, 200, 100}, {900, 620}, {900, 620}, {0, 0, 640, 480}, {0, 0, 640, 480}},
    {"CentredWithoutReference", {}, {900, 620}, kSmall, {0, 0, 1280, 1024}, {190, 202, 900, 620}},
};

class PlaceBesideTest : public testing::TestWithParam<BesideCase> {};

TEST_P(PlaceBesideTest, GivesTheFrameRectangle)
{
    const BesideCase& c = GetParam();
    const QRect placed = placeBeside(c.reference, c.wanted, c.minimum, c.screen);
    EXPECT_EQ(placed, c.placed);
    EXPECT_TRUE(c.screen.contains(placed));
}

INSTANTIATE_TEST_SUITE_P(Table, PlaceBesideTest, testing::ValuesIn(kBesideCases), rowname::of<BesideCase>);

} // namespace

namespace {

// A window manager's frame extents come as any 32-bit number: kept within 0 and the screen.
TEST(SaneFrameMargins, KeptWithinTheScreen)
{
    const QSize screen(1280, 1024);
    EXPECT_EQ(saneFrameMargins(QMargins(1, 22, 1, 4), screen), QMargins(1, 22, 1, 4));
    EXPECT_EQ(saneFrameMargins(QMargins(1000, 0, 200, 0), screen), QMargins(1000, 0, 200, 0));
    EXPECT_EQ(saneFrameMargins(QMargins(0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff), screen), QMargins());
    EXPECT_EQ(saneFrameMargins(QMargins(0x7fffffff, 0, 0, 0), screen), QMargins());
    EXPECT_EQ(saneFrameMargins(QMargins(640, 0, 640, 0), screen), QMargins()) << "no room left across";
    EXPECT_EQ(saneFrameMargins(QMargins(-1, -5, INT_MIN, -2), screen), QMargins());
    EXPECT_EQ(saneFrameMargins(QMargins(3, 3, 3, 3), QSize()), QMargins());
}

} // namespace
