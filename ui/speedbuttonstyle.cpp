// SPDX-License-Identifier: MIT
// The transparent and opaque speed buttons, painted by one shared proxy of the application style.
#include "ui/speedbuttonstyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <iterator>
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

        const FaceState state = down ? FaceState::Down : hover ? FaceState::Hover : FaceState::Rest;
        const FaceColours colours = look.colours(state);
        const qreal ratio = painter->device()->devicePixelRatio();
        const QSize size = button->rect.size();
        // At the factors of prepared labels, a text label is drawn over its face once, as the build
        // draws it; at the fractional ones, where a button lies off the device grid, a resting one
        // is the build's patch for its place on the device, if it drew one; otherwise over the device.
        const bool textLabel = button->icon.isNull() && !button->text.isEmpty() && button->arrowType == Qt::NoArrow;
        if (textLabel && state == FaceState::Rest &&
            std::find(std::begin(kLabelPatchRatios), std::end(kLabelPatchRatios), ratio) !=
                std::end(kLabelPatchRatios)) {
            const FaceLabel label{button->text, button->font, bool(button->state & State_Enabled)};
            if (drawLabelPatch(painter, button->rect, colours, label, ratio))
                return;
        }
        if (textLabel && std::find(std::begin(kLabelRatios), std::end(kLabelRatios), ratio) != std::end(kLabelRatios)) {
            const FaceLabel label{button->text, button->font, bool(button->state & State_Enabled)};
            drawFaceImage(painter, button->rect.topLeft(), labelledFaceImage(size, colours, label, state, ratio),
                          ratio);
            return;
        }
        drawFaceImage(painter, button->rect.topLeft(), faceImage(size, colours.face, colours.border, ratio), ratio);

        // Inside the border; a pressed face lowers its label by one pixel.
        QStyleOptionToolButton label = *button;
        label.rect = button->rect.adjusted(1, down ? 2 : 1, -1, -1);
        label.palette.setColor(QPalette::ButtonText, kText);
        label.state &= ~(State_Sunken | State_On);
        QProxyStyle::drawControl(CE_ToolButtonLabel, &label, painter, widget);
    }

private:
    // At a whole ratio above 1 a face lands on whole device pixels: drawn there, under a painter
    // scaled back to them, it is the same blend without the toolkit's scaling path (which it
    // takes under a scale other than 1 even where the image's own ratio cancels it).
    static void drawFaceImage(QPainter* painter, QPoint topLeft, const QImage& image, qreal ratio)
    {
        if (ratio <= 1.0 || ratio != std::floor(ratio) || image.devicePixelRatio() != ratio) {
            painter->drawImage(topLeft, image);
            return;
        }
        painter->save();
        painter->scale(1 / ratio, 1 / ratio);
        const QRectF pixels(QPointF(0, 0), QSizeF(image.size()));
        painter->drawImage(pixels.translated(QPointF(topLeft) * ratio), image, pixels);
        painter->restore();
    }

    // The patch the build prepared for this button's sub-pixel offset on the device, drawn in device
    // pixels at the whole pixels it covers; false where there is none (a painter that is not the
    // device's plain scale, a label or an offset the build did not see), for the live path.
    bool drawLabelPatch(QPainter* painter, QRect rect, const FaceColours& colours, const FaceLabel& label,
                        qreal ratio) const
    {
        const QTransform device = painter->deviceTransform();
        if (device.type() > QTransform::TxScale || device.m11() != ratio || device.m22() != ratio)
            return false;
        const QPointF corner = device.map(QPointF(rect.topLeft()));
        const QPointF offset(corner.x() - std::floor(corner.x()), corner.y() - std::floor(corner.y()));
        const PatchKey key{LabelKey{FaceKey{rect.size(), colours.face.rgba(), colours.border.rgba(), ratio}, label.text,
                                    label.font.key(), label.enabled, false},
                           offset.x(), offset.y()};
        auto found = m_patches.find(key);
        if (found == m_patches.end())
            found = m_patches
                        .emplace(key, preparedLabelPatch(rect.size(), colours.face, colours.border, label, ratio,
                                                         offset, baseStyle()))
                        .first;
        const QImage& patch = found->second;
        if (patch.isNull())
            return false;
        painter->save();
        // Back to the device's own pixels: the patch is blended there as it is.
        painter->setWorldTransform(device.inverted() * painter->worldTransform());
        painter->drawImage(labelPatchRect(corner, rect.size(), ratio).topLeft(), patch);
        painter->restore();
        return true;
    }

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

    // A text label drawn once over its face, both kept together: the build prepared those of the
    // window's first frame, which then loads no font engine for them.
    const QImage& labelledFaceImage(QSize size, const FaceColours& colours, const FaceLabel& label, FaceState state,
                                    qreal ratio) const
    {
        const LabelKey key{FaceKey{size, colours.face.rgba(), colours.border.rgba(), ratio}, label.text,
                           label.font.key(), label.enabled, state == FaceState::Down};
        auto found = m_labelled.find(key);
        if (found == m_labelled.end()) {
            QImage image;
            if (state != FaceState::Hover)
                image = preparedLabelledFace(size, colours.face, colours.border, label, ratio, baseStyle(),
                                             state == FaceState::Down);
            if (image.isNull())
                image = drawLabelledFace(faceImage(size, colours.face, colours.border, ratio), size, label,
                                         state == FaceState::Down, this);
            found = m_labelled.emplace(key, std::move(image)).first;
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
    struct LabelKey {
        FaceKey face;
        QString text, font;
        bool enabled, down;
        bool operator<(const LabelKey& other) const
        {
            if (face < other.face || other.face < face)
                return face < other.face;
            return std::tie(text, font, enabled, down) < std::tie(other.text, other.font, other.enabled, other.down);
        }
    };
    struct PatchKey {
        LabelKey label;
        qreal x, y;  // the corner's sub-pixel offset on the device
        bool operator<(const PatchKey& other) const
        {
            if (label < other.label || other.label < label)
                return label < other.label;
            return std::tie(x, y) < std::tie(other.x, other.y);
        }
    };
    mutable std::map<FaceKey, QImage> m_faces;
    mutable std::map<PatchKey, QImage> m_patches;
    mutable std::map<LabelKey, QImage> m_labelled;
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
