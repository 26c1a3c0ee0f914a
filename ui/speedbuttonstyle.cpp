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
#include <utility>

#include "platform/pictures/preparedpicture.h"
#include "ui/buttonface.h"

namespace {

constexpr const char* kPicturesProperty = "Pictures";
const QColor kText(0x10, 0x18, 0x2a);

// A style sheet would be parsed once per button and re-resolved at every
// paint; this paints the same faces with the base style's label drawing.
// Each face is taken once per size, colours and ratio: the build prepared the
// window's own faces at the skin's screen factors, and any other (another
// ratio, another button) is drawn, since an antialiased outline costs far
// more than blending a drawn one.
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
        const ButtonLook& look = buttonLook(widget);
        const bool down = (button->state & State_Sunken) || (look.checkedIsDown && (button->state & State_On));
        const bool hover = (button->state & State_MouseOver) && (button->state & State_Enabled);

        const FaceColours colours = look.colours(down ? FaceState::Down : hover ? FaceState::Hover : FaceState::Rest);
        painter->drawImage(button->rect.topLeft(), faceImage(button->rect.size(), colours.face, colours.border,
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
        if (found == m_faces.end()) {
            QImage image = preparedFace(size, face, border, ratio);
            if (image.isNull())
                image = drawFace(size, face, border, ratio);
            found = m_faces.emplace(key, std::move(image)).first;
        }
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

bool hasSpeedButtonStyle(const QWidget* widget)
{
    return widget->style() == speedButtonStyle();
}

void styleSpeedButton(QToolButton* button)
{
    button->setAttribute(Qt::WA_Hover);
    button->setStyle(speedButtonStyle());
    const QStringList pictures = button->property(kPicturesProperty).toStringList();
    if (!pictures.isEmpty())
        button->setIcon(preparedpicture::icon(pictures));
}
