// SPDX-License-Identifier: MIT
// The prepared-picture layouts: what the build writes reads back (the DIB over the data, the run
// and packed layouts unpacked) pixel for pixel, with alpha where the picture has it, and any
// other data is refused without reading past it.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QResource>
#include <QtEndian>

#include <cstring>
#include <string>
#include <vector>

#include "platform/pictures/preparedpicture.h"
#include "support/rowname.h"

namespace {

// 3 x 2 pixels: opaque colours, or with a half-transparent and a transparent pixel.
QImage picture(bool alpha)
{
    QImage image(3, 2, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const QRgb pixels[] = {qRgba(255, 0, 0, 255), qRgba(0, 200, 0, 255), qRgba(0, 0, 100, 255),
                           qRgba(10, 20, 30, alpha ? 128 : 255), qRgba(255, 255, 255, alpha ? 0 : 255),
                           qRgba(1, 2, 3, 255)};
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, pixels[i]);
    return image;
}

// data copied to an allocation of exactly its size at address modulo 4, so that a read past
// the data is one past the allocation (which AddressSanitizer reports).
QImage readAt(const QByteArray& data, int address)
{
    std::vector<char> exact(std::size_t(address), '\0');
    exact.insert(exact.end(), data.begin(), data.end());
    return preparedpicture::read(QByteArrayView(exact.data() + address, qsizetype(exact.size()) - address)).copy();
}

// 300 x 200 pixels with every kind of run, and runs longer than a run head holds: a flat band of
// 30 000 pixels, a band of 18 000 pixels no two neighbours alike, pairs (too short to fill),
// then transparent pixels to the end (opaque black without alpha).
QImage runsPicture(bool alpha)
{
    QImage image(300, 200, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int i = y * image.width() + x;
            QRgb pixel = qRgba(0, 0, 0, alpha ? 0 : 255);
            if (i < 30000)
                pixel = qRgba(40, 90, 200, 255);
            else if (i < 48000)
                pixel = qRgba(i % 251, i / 251 % 256, 7, alpha ? 64 + i % 192 : 255);
            else if (i < 50000)
                pixel = qRgba(i / 2 % 256, 1, 2, 255);
            image.setPixel(x, y, pixel);
        }
    return image;
}

QByteArray with(QByteArray data, qsizetype at, quint32 value)
{
    qToLittleEndian(value, data.data() + at);
    return data;
}

using rowname::PrintTo;

struct RoundTripCase {
    const char* name;
    bool alpha;
    int address;
};

struct LayoutCase {
    const char* name;
    QByteArray (*layOut)(const QImage&);
    bool alpha;
};

struct RefusedCase {
    const char* name;
    QByteArray data;
};

} // namespace

class PreparedPictureRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(PreparedPictureRoundTrip, ReadsWhatWasLaidOut)
{
    const RoundTripCase& c = GetParam();
    const QImage image = picture(c.alpha);
    const QByteArray data = preparedpicture::layOut(image);
    const QImage read = readAt(data, c.address);
    ASSERT_FALSE(read.isNull());
    const QImage::Format format = c.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    EXPECT_EQ(read.format(), format);
    EXPECT_EQ(read, image.convertToFormat(format));
}

INSTANTIATE_TEST_SUITE_P(Table, PreparedPictureRoundTrip,
                         testing::Values(RoundTripCase{"Opaque", false, 0}, RoundTripCase{"Alpha", true, 0},
                                         RoundTripCase{"OpaqueRowsAtAnOddAddress", false, 1},
                                         RoundTripCase{"AlphaRowsAtAnOddAddress", true, 3}),
                         rowname::of<RoundTripCase>);

// The run and packed layouts unpack to the very pixels, into memory the image owns, at any
// address of the data.
class PreparedPictureLayouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(PreparedPictureLayouts, UnpackToThePixels)
{
    const LayoutCase& c = GetParam();
    const QImage image = runsPicture(c.alpha);
    const QByteArray data = c.layOut(image);
    const QImage::Format format = c.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QByteArray dib = preparedpicture::layOut(image);
    const QImage expected = preparedpicture::read(dib);
    for (int address : {0, 1, 3}) {
        const QImage read = readAt(data, address);
        ASSERT_FALSE(read.isNull()) << "at address " << address;
        EXPECT_EQ(read.format(), format);
        ASSERT_EQ(read.sizeInBytes(), expected.sizeInBytes());
        EXPECT_EQ(std::memcmp(read.constBits(), expected.constBits(), std::size_t(read.sizeInBytes())), 0)
            << "at address " << address;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PreparedPictureLayouts,
                         testing::Values(LayoutCase{"RunsOpaque", preparedpicture::layOutRuns, false},
                                         LayoutCase{"RunsAlpha", preparedpicture::layOutRuns, true},
                                         LayoutCase{"PackedOpaque", preparedpicture::layOutPacked, false},
                                         LayoutCase{"PackedAlpha", preparedpicture::layOutPacked, true}),
                         rowname::of<LayoutCase>);

// The skin is mostly flat and half of it lies outside the outline: its runs are far fewer bytes
// than its pixels, so that they unpack with little work.
TEST(PreparedPictureTest, RunsOfAFlatPictureAreSmall)
{
    const QImage image = runsPicture(true);
    const qsizetype runs = preparedpicture::layOutRuns(image).size();
    EXPECT_LT(runs, 18000 * 4 + 2000 * 4 + 4096);
    EXPECT_LT(preparedpicture::layOutPacked(image).size(), runs);
}

// Aligned rows are drawn where they lie: the picture costs no copy.
TEST(PreparedPictureTest, AlignedRowsAreNotCopied)
{
    const QByteArray data = preparedpicture::layOut(picture(true));
    const QImage read = preparedpicture::read(data);
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(reinterpret_cast<const char*>(read.constBits()) - data.constData(), 128);
    EXPECT_EQ(reinterpret_cast<quintptr>(read.constBits()) % 16, 0U);
}

// A resource stored compressed is unpacked into memory its image owns: the picture reads as its
// unpacked bytes do, and a copy of the image outlives the first.
TEST(PreparedPictureTest, PackedResourceIsUnpackedIntoItsImage)
{
    const QString path = QStringLiteral(":/packed/plus@2x.bmp");
    const QResource resource(path);
    ASSERT_EQ(resource.compressionAlgorithm(), QResource::ZstdCompression);
    const QByteArray unpacked = resource.uncompressedData();
    QImage kept;
    {
        const QImage image = preparedpicture::fromResource(path);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image, preparedpicture::read(unpacked));
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        kept = image;
    }
    EXPECT_EQ(kept, preparedpicture::read(unpacked));
    EXPECT_EQ(preparedpicture::sizeOf(path), kept.size());
}

// A picture the tool packed unpacks to the pixels of the same picture compressed by rcc, and its
// size is read from its header alone.
TEST(PreparedPictureTest, ToolPackedResourceUnpacksToTheSamePixels)
{
    const QString path = QStringLiteral(":/tool_packed/plus@2x.bmp");
    const QResource resource(path);
    ASSERT_EQ(resource.compressionAlgorithm(), QResource::NoCompression);
    const QImage image = preparedpicture::fromResource(path);
    const QImage dib = preparedpicture::fromResource(QStringLiteral(":/packed/plus@2x.bmp"));
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.sizeInBytes(), dib.sizeInBytes());
    EXPECT_EQ(std::memcmp(image.constBits(), dib.constBits(), std::size_t(image.sizeInBytes())), 0);
    EXPECT_EQ(preparedpicture::sizeOf(path), QSize(48, 48));
    EXPECT_EQ(preparedpicture::sizeOf(QStringLiteral(":/tool_packed/none.bmp")), QSize());
}

class PreparedPictureRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(PreparedPictureRefused, GivesNoPicture)
{
    EXPECT_TRUE(readAt(GetParam().data, 0).isNull());
}

std::vector<RefusedCase> refusedCases()
{
    const QByteArray opaque = preparedpicture::layOut(picture(false));
    const QByteArray alpha = preparedpicture::layOut(picture(true));
    const QByteArray runs = preparedpicture::layOutRuns(runsPicture(true));
    const QByteArray packed = preparedpicture::layOutPacked(runsPicture(true));
    const qsizetype firstHead = 20;  // after the magic, width, height, format and run count
    const auto head = [&](quint16 word) {
        QByteArray data = runs;
        qToLittleEndian(word, data.data() + firstHead);
        return data;
    };
    QFile committed(VELMO_ASSETS_DIR "/skin/skin.bmp");
    const QByteArray committedSkin = committed.open(QIODevice::ReadOnly) ? committed.readAll() : QByteArray();
    return {
        {"Empty", {}},
        {"LastByteMissing", opaque.chopped(1)},
        {"AlphaLastByteMissing", alpha.chopped(1)},
        {"HeadersCut", opaque.left(40)},
        {"NotABitmap", QByteArray(opaque).replace(0, 2, "PK")},
        {"RowsFromTheBottom", with(opaque, 22, 2)},
        {"TwentyFourBits", with(opaque, 28, 24)},
        {"RunLengthCompressed", with(opaque, 30, 1)},
        {"BitFieldsWithoutTheirHeader", with(opaque, 30, 3)},
        {"NoAlphaMask", with(alpha, 14 + 40 + 12, 0)},
        {"OtherColourMasks", with(alpha, 14 + 40, 0x000000FF)},
        {"PixelsBeyondTheData", with(opaque, 10, quint32(opaque.size()) + 4)},
        {"PixelsInsideTheHeaders", with(alpha, 10, 14 + 40)},
        {"WidthTooLarge", with(opaque, 18, 0x40000000)},
        {"HeightTooLarge", with(opaque, 22, 0x80000000)},
        {"CommittedTwentyFourBitFile", committedSkin},
        {"RunsHeaderCut", runs.left(19)},
        {"RunsLastByteMissing", runs.chopped(1)},
        {"RunsWithPixelsLeftOver", runs + QByteArray(4, '\x7F')},
        {"RunsOfAnotherFormat", with(runs, 12, 2)},
        {"RunsOfNoWidth", with(runs, 4, 0)},
        {"RunsEndingBeforeThePicture", with(runs, 8, 201)},
        {"RunPastThePicture", with(runs, 8, 1)},
        {"RunsMoreThanTheHeads", with(runs, 16, 0x7FFFFFFF)},
        {"RunOfNoPixels", head(1 << 14)},
        {"RunOfAnUnknownKind", head(3 << 14 | 10)},
        {"ClearRunInAnOpaquePicture", with(runs, 12, 0)},
        {"PackedHeaderCut", packed.left(7)},
        {"PackedLastByteMissing", packed.chopped(1)},
        {"PackedSizeLarger", with(packed, 4, quint32(runs.size()) + 1)},
        {"PackedSizeSmaller", with(packed, 4, quint32(runs.size()) - 1)},
        {"PackedSizeHuge", with(packed, 4, 0xFFFFFFFF)},
        {"PackedBlockDamaged", with(packed, 16, 0xFFFFFFFF)},
        {"PackedSizeOfAnotherPicture", with(packed, 8, 299)},
    };
}

INSTANTIATE_TEST_SUITE_P(Table, PreparedPictureRefused, testing::ValuesIn(refusedCases()),
                         rowname::of<RefusedCase>);
