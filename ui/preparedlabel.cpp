// SPDX-License-Identifier: MIT
// Labels prepared over the skin, and their drawing in place of the live label.
#include "ui/preparedlabel.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QLocale>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <iterator>

#include "platform/pictures/preparedpicture.h"
#include "ui/buttonface.h"

namespace {

// Draws the prepared pixels in place of the label's own painting, while they are its.
class PreparedPainting : public QObject {
public:
    // The label is the parent, so it owns this filter and m_label cannot outlive its target. The
    // text is copied now to detect a later change at paint time.
    PreparedPainting(QLabel* label, QImage image, qreal ratio)
        : QObject(label)
        , m_label(label)
        , m_image(std::move(image))
        , m_ratio(ratio)
        , m_text(label->text())
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_label || event->type() != QEvent::Paint)
            return false;
        if (m_label->devicePixelRatioF() != m_ratio || m_label->text() != m_text) {
            // Live from now on: sized to its text once this paint is over.
            QPointer<QLabel> label = m_label;
            // Queued because resizing here would change the widget in the middle of its own paint
            // event.
            QMetaObject::invokeMethod(
                label, [label] { if (label) label->adjustSize(); }, Qt::QueuedConnection);
            // Removed at once, since deleteLater acts only back in the event loop and another
            // paint before then would queue a second resize. Returning false lets QLabel paint
            // this very event.
            m_label->removeEventFilter(this);
            deleteLater();
            return false;
        }
        // Opaque device pixels, copied as they are.
        QPainter painter(m_label);
        // Cancels the painter's device scale: at ratio 2, a 200 by 40 image fills 100 by 20 units,
        // one image pixel to each device pixel.
        painter.scale(1 / m_ratio, 1 / m_ratio);
        painter.drawImage(0, 0, m_image);
        return true;
    }

private:
    QLabel* m_label;
    QImage m_image;
    qreal m_ratio;
    QString m_text;
};

} // namespace

QString preparedLabelPath(const QString& text, const QFont& font, const QColor& colour, QPoint position, qreal ratio)
{
    // The position is part of the name because the pixels include the skin beneath: the same text
    // elsewhere is another image. Any change to this layout changes every name, so the build and
    // the lookup must share it.
    QByteArray described = text.toUtf8();
    described.append('\n').append(font.key().toUtf8()).append('\n').append(QByteArray::number(colour.rgba(), 16));
    described.append('\n').append(QByteArray::number(position.x())).append(',').append(QByteArray::number(position.y()));
    const QByteArray digest = QCryptographicHash::hash(described, QCryptographicHash::Md5).toHex().left(16);
    QString path = QStringLiteral(":/faces/");
    // The ratio stays out of the digest and picks the folder: 2.0 gives ":/faces/2x/label-" and
    // then 16 hex digits.
    path.append(QString::number(ratio, 'g', QLocale::FloatingPointShortest)).append(QLatin1String("x/label-"));
    return path.append(QLatin1String(digest)).append(QLatin1String(".bmp"));
}

bool showPreparedLabel(QLabel* label)
{
    const qreal ratio = label->devicePixelRatioF();
    const auto* found = std::find(std::begin(kLabelRatios), std::end(kLabelRatios), ratio);
    // The ratio is matched exactly and first, so 1.25 returns here without comparing stamps.
    if (found == std::end(kLabelRatios) || !labelsRenderAsBuilt(ratio, QApplication::style()))
        return false;
    const QColor colour = label->palette().color(label->foregroundRole());
    // Text, font, colour and position must be final by now, as they form the name; painting later
    // rechecks just the text and ratio.
    QImage image = preparedpicture::fromResource(preparedLabelPath(label->text(), label->font(), colour, label->pos(), ratio));
    if (image.isNull())
        return false;
    label->resize(image.size() / ratio);
    new PreparedPainting(label, std::move(image), ratio);
    return true;
}
