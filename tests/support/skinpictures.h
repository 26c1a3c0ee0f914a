// SPDX-License-Identifier: MIT
// The skin's stored outline, and checks of a skin picture against a window region.
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRegion>
#include <QResource>
#include <QTest>
#include <QTransform>

#include "platform/pictures/preparedpicture.h"
#include "platform/windowregion.h"
#include "ui/CoolForm.h"

namespace skintest {

// The outline block compiled into the program, and its rectangles.
inline QByteArray storedBlock()
{
    QFile file(QStringLiteral(":/skin/mask2.bin"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QList<QRect> storedRects() { return windowregion::readOutlineBlock(storedBlock()).value_or(QList<QRect>{}); }

inline QList<QRect> rectsOf(const QRegion& region) { return QList<QRect>(region.begin(), region.end()); }

// The first pixel of the picture that breaks the outline rule against the
// region: a pixel lies in the region if and only if it is not pure white and
// not the first such pixel of its row. (-1, -1) when none does.
inline QPoint breaksOutlineRule(const QImage& picture, const QRegion& region)
{
    for (int y = 0; y < picture.height(); ++y) {
        bool seen = false;
        for (int x = 0; x < picture.width(); ++x) {
            const bool white = picture.pixel(x, y) == qRgb(255, 255, 255);
            const bool shown = !white && seen;
            seen = seen || !white;
            if (shown != region.contains(QPoint(x, y)))
                return {x, y};
        }
    }
    return {-1, -1};
}

// The stored outline as Qt maps it to the device pixels of a ratio.
inline QRegion deviceOutline(qreal ratio)
{
    return QTransform::fromScale(ratio, ratio).map(windowregion::regionFromRects(storedRects()));
}

// The committed picture of a skin resource (":/skin/skin@2x.bmp"), white
// beyond the outline, and its committed edge coverage.
inline QImage committedPicture(const QString& resource)
{
    QImage image = QImage(QFINDTESTDATA("../../assets/skin/" + QFileInfo(resource).fileName()))
                       .convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);  // the reader takes 2 from a name in @2x
    return image;
}
inline QImage committedEdge(const QString& resource)
{
    const QString name = QFileInfo(resource).completeBaseName().replace(QLatin1String("skin"), QLatin1String("skin-edge"));
    QImage image = QImage(QFINDTESTDATA("../../assets/skin/" + name + ".png")).convertToFormat(QImage::Format_ARGB32);
    image.setDevicePixelRatio(1);
    return image;
}

// A skin resource as the program draws it: premultiplied, its alpha the edge coverage.
inline QImage preparedPicture(const QString& resource)
{
    QImage image = preparedpicture::fromResource(resource).copy();
    image.setDevicePixelRatio(1);
    return image;
}

// The region of the opaque pixels of an image.
inline QRegion opaquePixels(const QImage& image)
{
    QRegion region;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width();) {
            int end = x;
            while (end < image.width() && qAlpha(image.pixel(end, y)) == 255)
                ++end;
            if (end > x)
                region += QRect(x, y, end - x, 1);
            x = end + 1;
        }
    return region;
}

} // namespace skintest
