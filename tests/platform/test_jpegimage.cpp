// SPDX-License-Identifier: MIT
// decodeJpeg: the about box's background, grey pictures, and data libjpeg must refuse or stop reading.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>

#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "platform/pictures/jpegimage.h"

namespace {

QByteArray background()
{
    QFile file(VELMO_ASSETS_DIR "/about/background.jpg");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Within a few levels: the encoder's rounding moves the gradient slightly.
void expectNear(QRgb pixel, int r, int g, int b)
{
    EXPECT_LE(std::abs(qRed(pixel) - r), 4) << "red " << qRed(pixel);
    EXPECT_LE(std::abs(qGreen(pixel) - g), 4) << "green " << qGreen(pixel);
    EXPECT_LE(std::abs(qBlue(pixel) - b), 4) << "blue " << qBlue(pixel);
}

} // namespace

TEST(DecodeJpegTest, BackgroundIsTheVerticalGradient)
{
    const QByteArray data = background();
    ASSERT_FALSE(data.isEmpty());
    const QImage image = decodeJpeg(data);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1, 425));
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    {
        SCOPED_TRACE("top edge");
        expectNear(image.pixel(0, 0), 116, 164, 238);
    }
    {
        SCOPED_TRACE("mid-height");
        expectNear(image.pixel(0, 212), 185, 213, 225);
    }
    {
        SCOPED_TRACE("bottom edge");
        expectNear(image.pixel(0, 424), 116, 164, 238);
    }
}

TEST(DecodeJpegTest, GreyPictureIsExpandedToRgb)
{
    QImage grey(8, 8, QImage::Format_Grayscale8);
    grey.fill(100);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(grey.save(&buffer, "JPG", 100));

    const QImage image = decodeJpeg(data);
    ASSERT_EQ(image.format(), QImage::Format_RGB888);
    const QRgb pixel = image.pixel(3, 3);
    EXPECT_EQ(qRed(pixel), qGreen(pixel));
    EXPECT_EQ(qGreen(pixel), qBlue(pixel));
    EXPECT_NEAR(qRed(pixel), 100, 2);
}

TEST(DecodeJpegTest, DamagedDataGivesNullImage)
{
    const QByteArray data = background();
    ASSERT_GT(data.size(), 200);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"garbage", QByteArray("not a picture at all, only words", 32)},
        {"start marker only", data.left(2)},
        {"header without scans", data.left(120)},
        // libjpeg only warns here and would fill the missing rows with grey.
        {"truncated in the scans", data.left(data.size() / 2)},
        {"last byte missing", data.left(data.size() - 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(decodeJpeg(c.bytes).isNull());
    }
}

namespace {

// A colour JPEG of width x height, as Qt's writer makes it.
QByteArray colourJpeg(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(QColor(10, 120, 200));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 90);
    return data;
}

// data with the size in its frame header (SOF0 or SOF2) replaced: a picture
// that claims far more pixels than its scans hold.
QByteArray declaringSize(QByteArray data, int width, int height)
{
    for (qsizetype i = 0; i + 9 < data.size(); ++i) {
        const auto marker = static_cast<unsigned char>(data[i + 1]);
        if (static_cast<unsigned char>(data[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            // FF Cn, length (2), precision (1), height (2), width (2), big-endian.
            data[i + 5] = char(height >> 8);
            data[i + 6] = char(height & 0xFF);
            data[i + 7] = char(width >> 8);
            data[i + 8] = char(width & 0xFF);
            return data;
        }
    }
    return {};
}

struct SizeBoundCase {
    const char* name;
    QByteArray bytes;
    QSize largest;
    bool decodes;
};

} // namespace

TEST(DecodeJpegTest, PictureLargerThanAskedIsRefusedFromItsHeader)
{
    const QByteArray eight = colourJpeg(8, 6);
    const SizeBoundCase cases[] = {
        {"exactly the largest size", eight, QSize(8, 6), true},
        {"one column too wide", eight, QSize(7, 6), false},
        {"one row too tall", eight, QSize(8, 5), false},
        {"no room at all", eight, QSize(0, 0), false},
        // 65000 x 65000 x 3 bytes would be 12.6 GB: refused at once under the default bound.
        {"header claims 65000 x 65000", declaringSize(eight, 65000, 65000), kLargestJpeg, false},
        {"background claims 65000 x 65000", declaringSize(background(), 65000, 65000), kLargestJpeg, false},
        {"background under its box's bound", background(), QSize(858, 850), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        EXPECT_EQ(!decodeJpeg(c.bytes, c.largest).isNull(), c.decodes);
    }
}

namespace {

// A progressive colour JPEG of four scans: the DC coefficients of all three
// components at full precision, then each component's AC coefficients.
QByteArray progressiveJpeg()
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = 32;
    cinfo.image_height = 16;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    static const jpeg_scan_info kScans[] = {
        {3, {0, 1, 2, 0}, 0, 0, 0, 0},
        {1, {0, 0, 0, 0}, 1, 63, 0, 0},
        {1, {1, 0, 0, 0}, 1, 63, 0, 0},
        {1, {2, 0, 0, 0}, 1, 63, 0, 0},
    };
    cinfo.scan_info = kScans;
    cinfo.num_scans = 4;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(32 * 3, 0x80);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray data(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return data;
}

// data with its first scan (from its SOS marker to the next marker) repeated
// so that the file holds scans scans. Repeating a first scan at full precision
// is a valid progression: libjpeg decodes each copy without a warning.
QByteArray withScans(const QByteArray& data, int scans)
{
    const qsizetype start = data.indexOf("\xFF\xDA");
    qsizetype end = start + 2;
    while (end + 1 < data.size()) {
        const auto next = static_cast<unsigned char>(data[end + 1]);
        if (static_cast<unsigned char>(data[end]) == 0xFF && next != 0x00 && (next < 0xD0 || next > 0xD7))
            break;
        ++end;
    }
    const QByteArray scan = data.mid(start, end - start);
    return data.left(end) + scan.repeated(scans - 4) + data.mid(end);
}

} // namespace

TEST(DecodeJpegTest, ScansBeyondTheLimitAreRefused)
{
    const QByteArray four = progressiveJpeg();
    ASSERT_EQ(four.count("\xFF\xDA"), 4);
    const struct {
        int scans;
        bool decodes;
    } cases[] = {{4, true}, {kMaxJpegScans, true}, {kMaxJpegScans + 1, false}, {20000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scans);
        const QByteArray data = withScans(four, c.scans);
        ASSERT_EQ(data.count("\xFF\xDA"), c.scans);
        const QImage image = decodeJpeg(data);
        EXPECT_EQ(!image.isNull(), c.decodes);
        if (c.decodes) {
            EXPECT_EQ(image.size(), QSize(32, 16));
        }
    }
}
