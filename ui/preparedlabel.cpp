// SPDX-License-Identifier: MIT
// Labels prepared over the skin, and their drawing in place of the live label.
#include "ui/preparedlabel.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <iterator>
#include <map>

#include "platform/fonts.h"
#include "platform/pictures/preparedpicture.h"
#include "ui/buttonface.h"

namespace {

// Draws the prepared pixels in place of the label's own painting, while they are its.
class PreparedPainting : public QObject {
public:
    PreparedPainting(QLabel* label, QImage image, qreal ratio)
        : QObject(label)
        , m_label(label)
        , m_image(std::move(image))
        , m_ratio(ratio)
        , m_text(label->text())
        , m_font(label->font())
        , m_position(label->pos())
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_label || event->type() != QEvent::Paint)
            return false;
        if (m_label->devicePixelRatioF() != m_ratio || m_label->text() != m_text || m_label->font() != m_font ||
            m_label->pos() != m_position) {
            // Live from now on: sized to its text once this paint is over.
            QPointer<QLabel> label = m_label;
            QMetaObject::invokeMethod(
                label, [label] { if (label) label->adjustSize(); }, Qt::QueuedConnection);
            m_label->removeEventFilter(this);
            deleteLater();
            return false;
        }
        // Opaque device pixels, copied as they are.
        QPainter painter(m_label);
        painter.scale(1 / m_ratio, 1 / m_ratio);
        painter.drawImage(0, 0, m_image);
        return true;
    }

private:
    QLabel* m_label;
    QImage m_image;
    qreal m_ratio;
    QString m_text;
    QFont m_font;
    QPoint m_position;
};

// Whether labels drawn here at ratio are drawn as the build drew them: compared once for each
// ratio, as the program starts.
bool sameRendering(qreal ratio)
{
    static std::map<qreal, bool> same;
    auto found = same.find(ratio);
    if (found == same.end()) {
        QFile stamp(preparedLabelStampPath(ratio));
        const QByteArray build = stamp.open(QIODevice::ReadOnly) ? stamp.readAll() : QByteArray();
        found = same.emplace(ratio, !build.isEmpty() && build == labelStamp(QApplication::style(), stampedFonts(build)))
                    .first;
    }
    return found->second;
}

} // namespace

QString preparedLabelPath(const QString& text, const QFont& font, const QColor& colour, QPoint position, qreal ratio)
{
    const QByteArray described = text.toUtf8() + '\n' + font.key().toUtf8() + '\n' +
                                 QByteArray::number(colour.rgba(), 16) + '\n' + QByteArray::number(position.x()) +
                                 ',' + QByteArray::number(position.y());
    const QByteArray digest = QCryptographicHash::hash(described, QCryptographicHash::Md5).toHex().left(16);
    return QStringLiteral(":/faces/%1x/label-%2.bmp")
        .arg(QString::number(ratio, 'g', QLocale::FloatingPointShortest), QString::fromLatin1(digest));
}

QImage drawLabelOverSkin(QLabel& label, const QImage& skin, qreal ratio)
{
    label.adjustSize();
    const QRect pixels(label.pos() * ratio, label.size() * ratio);
    if (!skin.rect().contains(pixels))
        return {};
    QImage image = skin.copy(pixels).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 255)
                return {};
    image.setDevicePixelRatio(ratio);
    label.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    image.setDevicePixelRatio(1);
    return image;
}

bool showPreparedLabel(QLabel* label)
{
    const qreal ratio = label->devicePixelRatioF();
    if (std::find(std::begin(kLabelRatios), std::end(kLabelRatios), ratio) == std::end(kLabelRatios) ||
        !sameRendering(ratio))
        return false;
    const QColor colour = label->palette().color(label->foregroundRole());
    QImage image = preparedpicture::fromResource(preparedLabelPath(label->text(), label->font(), colour, label->pos(), ratio));
    if (image.isNull())
        return false;
    label->resize(image.size() / ratio);
    new PreparedPainting(label, std::move(image), ratio);
    return true;
}
