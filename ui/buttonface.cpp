// SPDX-License-Identifier: MIT
// The speed buttons' faces, drawn here both by the build (which prepares them) and by the style.
#include "ui/buttonface.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QVariant>
#include <QWidget>

#include <cmath>
#include <map>

#include "platform/fonts.h"
#include "platform/pictures/preparedpicture.h"

namespace {

const ButtonLook kTransparent{QColor(255, 255, 255, 165), QColor(255, 255, 255, 215), QColor(200, 214, 236, 235),
                              QColor(16, 32, 64, 150), QColor(8, 16, 40, 220), true};
const ButtonLook kOpaque{QColor(0xe4, 0xe1, 0xda), QColor(0xef, 0xed, 0xe8), QColor(0xc8, 0xc4, 0xbb),
                         QColor(16, 32, 64, 150), QColor(8, 16, 40, 220), false};
constexpr qreal kRadius = 3;
const QColor kLabelText(0x10, 0x18, 0x2a);
// A band of a face: its fill and its border give the raster engine fewer than 96 spans.
constexpr int kBandRows = 16;

QString hex(const QColor& colour)
{
    return QStringLiteral("%1").arg(colour.rgba(), 8, 16, QLatin1Char('0'));
}

// The ratio as the shortest decimal that reads back as the same qreal.
QString ratioName(qreal ratio)
{
    return QString::number(ratio, 'g', QLocale::FloatingPointShortest);
}

} // namespace

FaceColours ButtonLook::colours(FaceState state) const
{
    switch (state) {
    case FaceState::Hover: return {hoverFace, border};
    case FaceState::Down: return {downFace, downBorder};
    case FaceState::Rest: break;
    }
    return {face, border};
}

const ButtonLook& buttonLook(const QWidget* button)
{
    const QVariant transparent = button->property(kTransparentProperty);
    return buttonLook(!transparent.isValid() || transparent.toBool());
}

const ButtonLook& buttonLook(bool transparent)
{
    return transparent ? kTransparent : kOpaque;
}

QImage drawFace(QSize size, const QColor& face, const QColor& border, qreal ratio)
{
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The border's centre line lies half a pixel inside the rectangle's edge.
    // Qt's raster engine hands a fill of 96 spans or more to its thread pool
    // and waits for it (three threads started at the first paint); bands of
    // kBandRows rows stay under that, and clipping leaves every pixel as it is.
    const QRect rect(QPoint(0, 0), size);
    for (int top = 0; top < size.height(); top += kBandRows) {
        painter.save();
        painter.setClipRect(QRect(0, top, size.width(), kBandRows));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(border, 1));
        painter.setBrush(face);
        painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 0.5, kRadius - 0.5);
        painter.restore();
    }
    return image;
}

QString preparedFacePath(QSize size, const QColor& face, const QColor& border, qreal ratio)
{
    return QStringLiteral(":/faces/%1x/%2x%3-%4-%5.bmp")
        .arg(ratioName(ratio))
        .arg(size.width())
        .arg(size.height())
        .arg(hex(face), hex(border));
}

QImage preparedFace(QSize size, const QColor& face, const QColor& border, qreal ratio)
{
    QImage image = preparedpicture::fromResource(preparedFacePath(size, face, border, ratio));
    image.setDevicePixelRatio(ratio);
    return image;
}

namespace {

// label drawn by style inside the border of a button of size at the painter's origin.
void drawLabel(QPainter& painter, QSize size, const FaceLabel& label, bool down, const QStyle* style)
{
    QStyleOptionToolButton option;
    option.rect = QRect(QPoint(0, 0), size).adjusted(1, down ? 2 : 1, -1, -1);
    option.text = label.text;
    option.font = label.font;
    option.fontMetrics = QFontMetrics(label.font);
    option.state = label.enabled ? QStyle::State_Enabled : QStyle::State_None;
    option.toolButtonStyle = Qt::ToolButtonTextOnly;
    option.palette.setColor(QPalette::ButtonText, kLabelText);
    style->drawControl(QStyle::CE_ToolButtonLabel, &option, &painter, nullptr);
}

QString labelDigest(const FaceLabel& label)
{
    const QByteArray described = label.text.toUtf8() + '\n' + label.font.key().toUtf8() + '\n' +
                                 (label.enabled ? "enabled" : "disabled");
    return QString::fromLatin1(QCryptographicHash::hash(described, QCryptographicHash::Md5).toHex().left(16));
}

// A labelled face's resource: beside the faces of its ratio, named by its size, colours and label,
// then what sets it apart from the others of those (a state, a patch's offset).
QString labelledPath(QSize size, const QColor& face, const QColor& border, const FaceLabel& label, qreal ratio,
                     const QString& apart)
{
    return QStringLiteral(":/faces/%1x/%2x%3-%4-%5-%6%7.bmp")
        .arg(ratioName(ratio))
        .arg(size.width())
        .arg(size.height())
        .arg(hex(face), hex(border), labelDigest(label), apart);
}

} // namespace

QImage drawLabelledFace(QImage face, QSize size, const FaceLabel& label, bool down, const QStyle* style)
{
    face.detach();
    QPainter painter(&face);
    drawLabel(painter, size, label, down, style);
    painter.end();
    return face;
}

QString preparedLabelledFacePath(QSize size, const QColor& face, const QColor& border, const FaceLabel& label,
                                 qreal ratio, bool down)
{
    return labelledPath(size, face, border, label, ratio, down ? QStringLiteral("-down") : QString());
}

QRect labelPatchRect(QPointF corner, QSize size, qreal ratio)
{
    const QPointF end = corner + QPointF(size.width() * ratio, size.height() * ratio);
    return QRect(QPoint(int(std::floor(corner.x())), int(std::floor(corner.y()))),
                 QPoint(int(std::ceil(end.x())) - 1, int(std::ceil(end.y())) - 1));
}

QImage drawLabelPatch(const QImage& face, QPoint position, QSize size, const FaceLabel& label, const QStyle* style)
{
    // Drawn as the window draws it, over a device that reaches the button: a painter translated
    // to the button under the device's scale, the face placed at its origin, the label over the
    // device. The same operations on the same numbers give the same pixels.
    const qreal ratio = face.devicePixelRatio();
    const QRect patch = labelPatchRect(QPointF(position) * ratio, size, ratio);
    QImage device(patch.right() + 1, patch.bottom() + 1, QImage::Format_ARGB32_Premultiplied);
    device.setDevicePixelRatio(ratio);
    device.fill(Qt::transparent);
    QPainter painter(&device);
    painter.translate(position);
    painter.drawImage(QPoint(0, 0), face);
    drawLabel(painter, size, label, false, style);
    painter.end();
    QImage cut = device.copy(patch);
    cut.setDevicePixelRatio(1);
    return cut;
}

QString preparedLabelPatchPath(QSize size, const QColor& face, const QColor& border, const FaceLabel& label,
                               qreal ratio, QPointF offset)
{
    return labelledPath(size, face, border, label, ratio,
                        QLatin1Char('+') + ratioName(offset.x()) + QLatin1Char('+') + ratioName(offset.y()));
}

QImage preparedLabelPatch(QSize size, const QColor& face, const QColor& border, const FaceLabel& label, qreal ratio,
                          QPointF offset, const QStyle* style)
{
    if (!labelsRenderAsBuilt(ratio, style))
        return {};
    return preparedpicture::fromResource(preparedLabelPatchPath(size, face, border, label, ratio, offset));
}

QByteArray labelStamp(const QStyle* style, const QList<QFont>& fonts, const char* programName,
                      const QByteArrayList& languages)
{
    return "style " + style->name().toUtf8() + '\n' + fontRenderingStamp(fonts, programName, languages);
}

bool rendersAsLabelStamp(const QByteArray& stamp, const QStyle* style)
{
    const QByteArray styleLine = "style " + style->name().toUtf8() + '\n';
    return stamp.startsWith(styleLine) && rendersAsStamped(stamp.mid(styleLine.size()));
}

QString preparedLabelStampPath(qreal ratio)
{
    return QStringLiteral(":/faces/%1x/labels.stamp").arg(ratioName(ratio));
}

bool labelsRenderAsBuilt(qreal ratio, const QStyle* style)
{
    static std::map<qreal, bool> sameRendering;
    auto same = sameRendering.find(ratio);
    if (same == sameRendering.end()) {
        QFile stamp(preparedLabelStampPath(ratio));
        const QByteArray build = stamp.open(QIODevice::ReadOnly) ? stamp.readAll() : QByteArray();
        same = sameRendering.emplace(ratio, rendersAsLabelStamp(build, style)).first;
    }
    return same->second;
}

QImage preparedLabelledFace(QSize size, const QColor& face, const QColor& border, const FaceLabel& label,
                            qreal ratio, const QStyle* style, bool down)
{
    if (!labelsRenderAsBuilt(ratio, style))
        return {};
    QImage image = preparedpicture::fromResource(preparedLabelledFacePath(size, face, border, label, ratio, down));
    image.setDevicePixelRatio(ratio);
    return image;
}
