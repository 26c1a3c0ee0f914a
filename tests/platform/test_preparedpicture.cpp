// SPDX-License-Identifier: MIT
// The prepared-picture layout: what the build writes reads back over the data, with alpha where
// the picture has it, and any other data is refused without reading past it.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QResource>
#include <QtEndian>

#include <string>
#include <vector>

#include "platform/preparedpicture.h"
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
    };
}

INSTANTIATE_TEST_SUITE_P(Table, PreparedPictureRefused, testing::ValuesIn(refusedCases()),
                         rowname::of<RefusedCase>);
