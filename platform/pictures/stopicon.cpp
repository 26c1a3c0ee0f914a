// SPDX-License-Identifier: MIT
// The stop icon drawn with QPainter on the geometry of the toolkit's 32-pixel bitmap.
#include "platform/pictures/stopicon.h"

#include <QLabel>
#include <QMessageBox>
#include <QPainter>

#include "platform/pictures/picturefactor.h"

namespace {

// The bitmap's geometry, in its 32 pixels: a disc of diameter 30 at (0, 0),
// its shadow the same disc 2 pixels lower right, and two bars 3.5 wide with
// flat ends along the diagonals, between 8.25 and 21.75.
constexpr int kGrid = 32;
const QRectF kDisc(0, 0, 30, 30);
const QPointF kShadowOffset(2, 2);
constexpr qreal kBarWidth = 3.5;
constexpr qreal kBarStart = 8.25, kBarEnd = 21.75;

} // namespace

QImage drawStopIcon(qreal ratio, int size)
{
    const int pixels = qRound(size * ratio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(qreal(pixels) / kGrid, qreal(pixels) / kGrid);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x99, 0x99, 0x99));
    painter.drawEllipse(kDisc.translated(kShadowOffset));
    painter.setBrush(QColor(0xff, 0x00, 0x00));
    painter.drawEllipse(kDisc);
    QPen bar(Qt::white, kBarWidth);
    bar.setCapStyle(Qt::FlatCap);
    painter.setPen(bar);
    painter.drawLine(QPointF(kBarStart, kBarStart), QPointF(kBarEnd, kBarEnd));
    painter.drawLine(QPointF(kBarEnd, kBarStart), QPointF(kBarStart, kBarEnd));
    painter.end();
    image.setDevicePixelRatio(ratio);
    return image;
}

void showStopIcon(QMessageBox* box)
{
    // The box keeps its icon kind (accessibility, tests) and the icon its
    // size (the bitmap's 32 pixels as logical pixels, whatever the style's
    // metric): only the label's picture is replaced.
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
    // The toolkit's bitmap is drawn for 1x.
    const qreal ratio = box->devicePixelRatio();
    if (box->icon() != QMessageBox::Critical || !label || picturefactor::drawnAsPrepared(1.0, ratio))
        return;
    const int size = qRound(label->pixmap().deviceIndependentSize().width());
    if (size <= 0)
        return;
    label->setPixmap(QPixmap::fromImage(drawStopIcon(ratio, size)));
}
