// SPDX-License-Identifier: MIT
// The transparent and opaque speed buttons, painted by one shared proxy of the application style.
#include "ui/speedbuttonstyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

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

// A style sheet would be parsed once per button and re-resolved at every
// paint; this paints the same faces with the base style's label drawing.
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

        // A 1 px border on the rectangle's edge: its centre line lies half a pixel inside.
        // Qt's raster engine hands a fill of 96 spans or more to its thread pool and waits
        // for it (three threads started at the first paint, a hand-off for every face after);
        // bands of kBandRows rows stay under that, and clipping leaves every pixel as it is.
        const QRect& rect = button->rect;
        for (int top = rect.top(); top <= rect.bottom(); top += kBandRows) {
            painter->save();
            painter->setClipRect(QRect(rect.left(), top, rect.width(), kBandRows), Qt::IntersectClip);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(down ? look.downBorder : look.border, 1));
            painter->setBrush(down ? look.downFace : hover ? look.hoverFace : look.face);
            painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 0.5, kRadius - 0.5);
            painter->restore();
        }

        // Inside the border; a pressed face lowers its label by one pixel.
        QStyleOptionToolButton label = *button;
        label.rect = button->rect.adjusted(1, down ? 2 : 1, -1, -1);
        label.palette.setColor(QPalette::ButtonText, kText);
        label.state &= ~(State_Sunken | State_On);
        QProxyStyle::drawControl(CE_ToolButtonLabel, &label, painter, widget);
    }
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
