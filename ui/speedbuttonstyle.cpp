// SPDX-License-Identifier: MIT
// The transparent and opaque speed buttons, painted by one shared proxy of the application style.
#include "ui/speedbuttonstyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include <map>
#include <tuple>

#include "platform/preparedpicture.h"

namespace {

constexpr const char* kTransparentProperty = "Transparent";
constexpr const char* kPicturesProperty = "Pictures";

// One look per kind of button: face and border colours at rest, under the
// mouse and pressed (or checked, for the transparent ones).
struct Look {
    QColor face, hoverFace, downFace;
    QColor border, downBorder;
    bool checkedIsDown;
};

const Look kTransparent{QColor(255, 255, 255, 165), QColor(255, 255, 255, 215), QColor(200, 214, 236, 235),
                        QColor(16, 32, 64, 150), QColor(8, 16, 40, 220), true};
const Look kOpaque{QColor(0xe4, 0xe1, 0xda), QColor(0xef, 0xed, 0xe8), QColor(0xc8, 0xc4, 0xbb),
                   QColor(16, 32, 64, 150), QColor(8, 16, 40, 220), false};
const QColor kText(0x10, 0x18, 0x2a);
constexpr qreal kRadius = 3;
// A band of a face: its fill and its border give the raster engine fewer than 96 spans.
constexpr int kBandRows = 16;

bool isTransparent(const QWidget* button)
{
    const QVariant transparent = button->property(kTransparentProperty);
    return !transparent.isValid() || transparent.toBool();
}

// A face of size (in device-independent pixels) drawn at ratio: a rounded
// rectangle of colour face with a 1 px border of colour border, on a
// transparent ground.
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

// A style sheet would be parsed once per button and re-resolved at every
// paint; this paints the same faces with the base style's label drawing.
// Each face is drawn once per size, colours and ratio: the window's buttons
// come in a few sizes, and an antialiased outline costs far more than
// blending a drawn one.
class SpeedButtonStyle : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
        if (control != CC_ToolButton || !button || !widget) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const Look& look = isTransparent(widget) ? kTransparent : kOpaque;
        const bool down = (button->state & State_Sunken) || (look.checkedIsDown && (button->state & State_On));
        const bool hover = (button->state & State_MouseOver) && (button->state & State_Enabled);

        const QColor& face = down ? look.downFace : hover ? look.hoverFace : look.face;
        const QColor& border = down ? look.downBorder : look.border;
        painter->drawImage(button->rect.topLeft(), faceImage(button->rect.size(), face, border,
                                                             painter->device()->devicePixelRatio()));

        // Inside the border; a pressed face lowers its label by one pixel.
        QStyleOptionToolButton label = *button;
        label.rect = button->rect.adjusted(1, down ? 2 : 1, -1, -1);
        label.palette.setColor(QPalette::ButtonText, kText);
        label.state &= ~(State_Sunken | State_On);
        QProxyStyle::drawControl(CE_ToolButtonLabel, &label, painter, widget);
    }

private:
    const QImage& faceImage(QSize size, const QColor& face, const QColor& border, qreal ratio) const
    {
        const FaceKey key{size, face.rgba(), border.rgba(), ratio};
        auto found = m_faces.find(key);
        if (found == m_faces.end())
            found = m_faces.emplace(key, drawFace(size, face, border, ratio)).first;
        return found->second;
    }

    struct FaceKey {
        QSize size;
        QRgb face, border;
        qreal ratio;
        bool operator<(const FaceKey& other) const
        {
            return std::make_tuple(size.width(), size.height(), face, border, ratio) <
                   std::make_tuple(other.size.width(), other.size.height(), other.face, other.border, other.ratio);
        }
    };
    mutable std::map<FaceKey, QImage> m_faces;
};

QStyle* speedButtonStyle()
{
    // Owned by the application; a button outliving it falls back to the application style.
    static QPointer<QStyle> style;
    if (!style) {
        style = new SpeedButtonStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

void styleSpeedButton(QToolButton* button)
{
    button->setAttribute(Qt::WA_Hover);
    button->setStyle(speedButtonStyle());
    const QStringList pictures = button->property(kPicturesProperty).toStringList();
    if (!pictures.isEmpty())
        button->setIcon(preparedpicture::icon(pictures));
}
