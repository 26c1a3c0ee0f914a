// SPDX-License-Identifier: MIT
// The skin's stored outline, and checks of a skin picture against a window region.
#pragma once

#include <QFile>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRegion>

#include "platform/windowregion.h"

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

} // namespace skintest
