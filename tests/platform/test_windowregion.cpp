// SPDX-License-Identifier: MIT
// The skin's outline block: derived again from the picture, its stored figures, and damaged blocks.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTransform>

#include <array>
#include <cstring>
#include <string>

#include "outlinerule.h"
#include "platform/windowregion.h"
#include "support/rowname.h"

namespace {

using rowname::PrintTo;

// A file that cannot be opened gives an empty array, so callers compare sizes before they index
// into the bytes.
QByteArray readAsset(const char* name)
{
    QFile file(QStringLiteral(VELMO_ASSETS_DIR "/skin/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Starts from the most significant byte. The cast to unsigned char matters: in 80 20 00 00 (8320),
// a signed 0x80 would be extended and set all the higher bits. The caller makes sure that four
// bytes exist at offset.
std::uint32_t le32At(const QByteArray& bytes, qsizetype offset)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return v;
}

// The inverse of le32At: lowest byte first, overwriting four bytes that must already exist.
void putLe32At(QByteArray& bytes, qsizetype offset, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(v >> (8 * i));
}

// A refused block comes back as an empty list, which is why the tests using it also check for 518
// rectangles.
QList<QRect> storedRects()
{
    const std::optional<QList<QRect>> rects = windowregion::readOutlineBlock(readAsset("mask2.bin"));
    return rects.value_or(QList<QRect>{});
}

// The runs of one row, as (first, last + 1) pairs.
std::vector<std::pair<int, int>> runsOfRow(const QList<QRect>& rects, int row)
{
    // QRect::right() is the last column inside, so 1 is added for an exclusive end: row 230 gives
    // (68, 89), (136, 511), (563, 585). The runs keep the order of rects, left to right when the
    // list is sorted.
    std::vector<std::pair<int, int>> runs;
    for (const QRect& r : rects)
        if (r.top() <= row && row <= r.bottom())
            runs.emplace_back(r.left(), r.right() + 1);
    return runs;
}

TEST(SkinOutline, DerivedFromPictureEqualsStoredBlock)
{
    QImage image(QStringLiteral(VELMO_ASSETS_DIR "/skin/skin.bmp"), "BMP");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(647, 400));
    EXPECT_EQ(image.depth(), 32);  // 24-bit files are read as RGB32
    image = image.convertToFormat(QImage::Format_RGB888);

    skin::RgbPicture picture{image.width(), image.height(), {}};
    // Rows are copied one at a time because QImage pads each to a multiple of 4 bytes: 647 pixels
    // take 1941 bytes but the scan line is 1944. The picture must hold the pixels without that
    // padding.
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = image.constScanLine(y);
        picture.rgb.insert(picture.rgb.end(), row, row + 3 * image.width());
    }
    const std::vector<std::uint8_t> derived = skin::encodeOutlineBlock(skin::deriveOutline(picture));
    const QByteArray stored = readAsset("mask2.bin");
    // Must stop the test on a mismatch, since memcmp below reads derived.size() bytes from both.
    ASSERT_EQ(qsizetype(derived.size()), stored.size());
    EXPECT_EQ(std::memcmp(derived.data(), stored.constData(), derived.size()), 0);
}

struct FactorCase {
    const char* name;
    const char* file;
    double factor;
    QSize size;
};

// The sizes are 647 x 400 times the factor, a half pixel rounded up: 647 * 1.5 = 970.5 gives 971.
const FactorCase kFactorCases[] = {
    {"OneAndAHalf", "skin@1.5x.bmp", 1.5, {971, 600}},
    {"Two", "skin@2x.bmp", 2.0, {1294, 800}},
};

class SkinOutlineAtFactor : public testing::TestWithParam<FactorCase> {};

// The outline rule applied to the picture of a screen factor gives the stored
// outline as Qt maps it to device pixels at that factor.
TEST_P(SkinOutlineAtFactor, DerivedFromPictureEqualsMappedOutline)
{
    const FactorCase& c = GetParam();
    QImage image(QStringLiteral(VELMO_ASSETS_DIR "/skin/") + QLatin1String(c.file), "BMP");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), c.size);
    image = image.convertToFormat(QImage::Format_RGB888);
    skin::RgbPicture picture{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = image.constScanLine(y);
        picture.rgb.insert(picture.rgb.end(), row, row + 3 * image.width());
    }
    QList<QRect> derived;
    // RegionRect ends are exclusive while QRect's two-point constructor takes the last pixel
    // inside, so 1 is taken off right and bottom.
    for (const skin::RegionRect& r : skin::deriveOutline(picture))
        derived.append(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)));

    const QRegion mapped =
        QTransform::fromScale(c.factor, c.factor).map(windowregion::regionFromRects(storedRects()));
    // As many as in the stored block: scaling up neither merges nor drops a band.
    EXPECT_EQ(mapped.rectCount(), 518);
    EXPECT_EQ(derived, QList<QRect>(mapped.begin(), mapped.end()));
}

INSTANTIATE_TEST_SUITE_P(Table, SkinOutlineAtFactor, testing::ValuesIn(kFactorCases),
                         rowname::of<FactorCase>);

TEST(SkinOutline, PictureIsTwentyFourBitDib)
{
    const QByteArray bmp = readAsset("skin.bmp");
    // A 14-byte file header and a 40-byte information header; this also covers the reads at 28 and
    // 29. The depth is taken from the raw bytes because a loaded QImage reports 32.
    ASSERT_GE(bmp.size(), 54);
    EXPECT_EQ(bmp.left(2), "BM");
    EXPECT_EQ(bmp[28] | bmp[29] << 8, 24);  // biBitCount
}

TEST(SkinOutline, StoredHeaderFigures)
{
    const QByteArray block = readAsset("mask2.bin");
    // 4 bytes of length, a 32-byte header and 518 rectangles of 16 bytes: 4 + 32 + 8288 = 8324. N
    // leaves out its own 4 bytes, hence 8320.
    ASSERT_EQ(block.size(), 8324);
    EXPECT_EQ(le32At(block, 0), 8320u);   // N
    EXPECT_EQ(le32At(block, 4), 32u);     // dwSize
    EXPECT_EQ(le32At(block, 8), 1u);      // iType RDH_RECTANGLES
    EXPECT_EQ(le32At(block, 12), 518u);   // nCount
    EXPECT_EQ(le32At(block, 16), 8288u);  // nRgnSize
    // Left, top, right and bottom, the last two exclusive: the last pixel inside is (644, 397).
    const std::array<std::uint32_t, 4> bound{le32At(block, 20), le32At(block, 24), le32At(block, 28),
                                             le32At(block, 32)};
    EXPECT_EQ(bound, (std::array<std::uint32_t, 4>{1, 1, 645, 398}));
    EXPECT_EQ(storedRects().size(), 518);
}

struct BandCase {
    const char* name;
    int top;
    int bottom;  // exclusive
    // Left, top, right, bottom, with right and bottom exclusive, listed from left to right.
    std::vector<std::array<int, 4>> rects;
};

// The rows are picked where the outline changes. At 292 the run that began at 112 begins at 73,
// the left tab having joined the side, so three runs become two; at 299 the right tab joins and
// one is left.
const BandCase kBandCases[] = {
    {"Apex", 1, 2, {{324, 1, 326, 2}}},
    {"BelowApex", 2, 4, {{323, 2, 327, 4}}},
    {"Row100", 100, 101, {{243, 100, 406, 101}}},
    {"Row200", 200, 202, {{161, 200, 487, 202}}},
    {"TabTops", 221, 222, {{75, 221, 83, 222}, {143, 221, 504, 222}, {569, 221, 579, 222}}},
    {"KnobsWidest", 230, 231, {{68, 230, 89, 231}, {136, 230, 511, 231}, {563, 230, 585, 231}}},
    {"ShaftsBegin", 259, 260, {{73, 259, 85, 260}, {112, 259, 534, 260}, {568, 259, 580, 260}}},
    {"LeftShaftMeetsSide", 292, 293, {{73, 292, 561, 293}, {567, 292, 581, 293}}},
    {"RightShaftMeetsSide", 299, 301, {{73, 299, 581, 301}}},
    {"LeftSidePassesTab", 312, 313, {{70, 312, 581, 313}}},
    {"RightSidePassesTab", 318, 319, {{65, 318, 582, 319}}},
    {"Base", 396, 398, {{1, 396, 645, 398}}},
};

class SkinOutlineBand : public testing::TestWithParam<BandCase> {};

TEST_P(SkinOutlineBand, StoredAsOneWholeBand)
{
    const BandCase& c = GetParam();
    std::vector<std::array<int, 4>> band;
    // Matches on the first row only, so a case must name the row where a band starts; a row
    // further down the band would find nothing.
    for (const QRect& r : storedRects())
        if (r.top() == c.top)
            band.push_back({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    EXPECT_EQ(band, c.rects);
}

INSTANTIATE_TEST_SUITE_P(Table, SkinOutlineBand, testing::ValuesIn(kBandCases),
                         rowname::of<BandCase>);

TEST(SkinOutline, RunsPerRowAndBanding)
{
    const QList<QRect> rects = storedRects();
    ASSERT_EQ(rects.size(), 518);
    // Goes past the outline on both ends: row 0 and rows 398 and 399 must be empty.
    for (int row = 0; row < 400; ++row) {
        SCOPED_TRACE(row);
        const std::size_t want = row == 0 || row > 397             ? 0
                                 : row >= 221 && row <= 291      ? 3  // left tab, triangle, right tab
                                 : row >= 292 && row <= 298      ? 2  // the left tab has met the side
                                                                 : 1;
        EXPECT_EQ(runsOfRow(rects, row).size(), want);
    }
    EXPECT_EQ(runsOfRow(rects, 230).size(), 3u);
    EXPECT_EQ(runsOfRow(rects, 295).size(), 2u);
    EXPECT_EQ(runsOfRow(rects, 310).size(), 1u);

    // Sorted by top then left; the rectangles of a band share top and bottom,
    // do not touch, and two consecutive bands are never alike.
    for (qsizetype i = 1; i < rects.size(); ++i) {
        const QRect& a = rects[i - 1];
        const QRect& b = rects[i];
        SCOPED_TRACE(i);
        if (a.top() == b.top()) {
            EXPECT_EQ(a.bottom(), b.bottom());
            // Strictly greater leaves at least one free pixel between neighbours; rectangles that
            // touched would be a single run.
            EXPECT_GT(b.left(), a.right() + 1);
        } else {
            // Each band starts right below the one before, so no empty row lies inside the
            // outline.
            EXPECT_EQ(b.top(), a.bottom() + 1);
        }
    }
    // Starts at 2 because each row is compared with the one above, and row 1 is the first with any
    // run.
    for (int row = 2; row <= 397; ++row) {
        const bool startsBand = std::any_of(rects.begin(), rects.end(),
                                            [row](const QRect& r) { return r.top() == row; });
        if (startsBand) {
            EXPECT_NE(runsOfRow(rects, row), runsOfRow(rects, row - 1)) << "row " << row;
        }
    }
}

TEST(SkinOutline, SidesStepMostlyOnePixel)
{
    const QList<QRect> rects = storedRects();
    // The apex in row 1 covers columns 324 and 325, both inclusive here.
    int prevLeft = 324, prevRight = 325, bigSteps = 0;
    for (int row = 2; row <= 396; ++row) {
        const auto runs = runsOfRow(rects, row);
        // The outer edges of the whole row: the start of its first run and the last pixel of its
        // last.
        const int left = runs.front().first, right = runs.back().second - 1;
        if (row < 221 || row > 318) {  // where no tab hides a side
            bigSteps += (prevLeft - left > 1) + (right - prevRight > 1);
            EXPECT_GE(prevLeft - left, 0);
            EXPECT_GE(right - prevRight, 0);
        }
        // Updated in the skipped rows too, so that row 319 is compared with row 318 and not with
        // row 220.
        prevLeft = left;
        prevRight = right;
    }
    EXPECT_EQ(prevLeft, 1);
    EXPECT_EQ(prevRight, 644);
    EXPECT_EQ(bigSteps, 0);
}

// A small valid block: two rectangles of one band.
QByteArray smallBlock()
{
    // Two 16-byte rectangles after the 32-byte header make N = 64 and a block of 68 bytes.
    const std::vector<std::uint8_t> bytes =
        skin::encodeOutlineBlock({{1, 1, 3, 2}, {5, 1, 7, 2}});
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

struct DamageCase {
    const char* name;
    QByteArray block;
    int rects;  // -1: refused
};

// Takes the block by value, so each case damages its own copy and calls can be nested to change
// several fields.
QByteArray with(QByteArray block, qsizetype offset, std::uint32_t v)
{
    putLe32At(block, offset, v);
    return block;
}

std::vector<DamageCase> damageCases()
{
    // Fields sit at 0 (N), 4 (header size), 8 (type), 12 (count) and 16 (rectangle bytes);
    // rectangles start at 36, each left, top, right, bottom. So 36 + 8 is the first right edge:
    // set to 0 it lies before left = 1 and the block is refused, set to 1 the rectangle is merely
    // empty and dropped. N must equal the bytes that follow it, and a count of 0x10000001 times 16
    // no longer fits in 32 bits.
    const QByteArray ok = smallBlock();  // N = 64
    const QByteArray stored = readAsset("mask2.bin");
    return {
        {"Small", ok, 2},
        {"Stored", stored, 518},
        {"ZeroLength", QByteArray(4, '\0'), 0},
        {"ZeroLengthFollowedByData", QByteArray(8, '\0'), -1},
        {"NoLengthField", QByteArray(3, '\0'), -1},
        {"StoredCutShort", stored.left(stored.size() - 1), -1},
        {"StoredWithTrailingByte", stored + '\0', -1},
        {"LengthBeyondData", with(ok, 0, 80), -1},
        {"LengthHuge", with(ok, 0, 0xFFFFFFFFu), -1},
        {"LengthShorterThanHeader", QByteArray::fromHex("10000000") + QByteArray(16, '\0'), -1},
        {"HeaderSizeWrong", with(ok, 4, 40), -1},
        {"TypeWrong", with(ok, 8, 2), -1},
        {"CountTooLarge", with(ok, 12, 3), -1},
        {"CountHuge", with(ok, 12, 0x10000001u), -1},
        {"CountTooSmall", with(ok, 12, 1), -1},
        {"RgnSizeWrong", with(ok, 16, 48), -1},
        {"RgnSizeUnknown", with(ok, 16, 0), 2},
        {"NegativeWidth", with(ok, 36 + 8, 0), -1},
        {"NegativeHeight", with(with(ok, 36 + 4, 5), 36 + 12, 4), -1},
        {"AbsurdCoordinate", with(ok, 36 + 8, 0x40000000u), -1},
        {"EmptyRectangles", with(with(ok, 36 + 8, 1), 36 + 16 + 8, 5), 0},
        {"NoRectangles", with(with(with(QByteArray(36, '\0'), 0, 32), 4, 32), 8, 1), 0},
    };
}

TEST(SkinOutline, DamagedBlocks)
{
    for (const DamageCase& c : damageCases()) {
        SCOPED_TRACE(c.name);
        // A copy of exact size, so that reading past it is reading past the block.
        const std::vector<char> exact(c.block.begin(), c.block.end());
        const std::optional<QList<QRect>> rects =
            windowregion::readOutlineBlock(QByteArrayView(exact.data(), qsizetype(exact.size())));
        if (c.rects < 0) {
            EXPECT_FALSE(rects.has_value());
        } else {
            // Guards the dereference below; a failure here ends the test, leaving the later cases
            // unrun.
            ASSERT_TRUE(rects.has_value());
            EXPECT_EQ(rects->size(), c.rects);
        }
    }
}

TEST(SkinOutline, RegionKeepsTheStoredRectangles)
{
    const QList<QRect> rects = storedRects();
    const QRegion region = windowregion::regionFromRects(rects);
    // The stored list is already in the banded order QRegion iterates in, so building the region
    // must neither merge, split nor reorder anything.
    EXPECT_EQ(QList<QRect>(region.begin(), region.end()), rects);
    EXPECT_EQ(region.boundingRect(), QRect(QPoint(1, 1), QPoint(644, 397)));
    EXPECT_FALSE(region.contains(QPoint(0, 0)));
    EXPECT_FALSE(region.contains(QPoint(323, 1)));  // white corner beside the apex
    EXPECT_TRUE(region.contains(QPoint(324, 1)));
}

} // namespace
