// SPDX-License-Identifier: MIT
// decodeJpeg: the about box's background, grey pictures, and data libjpeg must refuse.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>

#include <cstdlib>

#include "platform/jpegimage.h"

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
