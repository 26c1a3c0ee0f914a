// SPDX-License-Identifier: MIT
// Pixel font sizes from the forms' dynamic properties, applied as the form is built.
#include "ui/formfonts.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QWidget>

namespace {

constexpr const char* kPixelSizeProperty = "fontPixelSize";

void applyPixelSize(QWidget* widget)
{
    const QVariant size = widget->property(kPixelSizeProperty);
    if (!size.isValid())
        return;
    QFont font = widget->font();
    font.setPixelSize(size.toInt());
    widget->setFont(font);
}

// Watches the properties a form's set-up gives, for as long as it lives.
class PixelSizeWatch : public QObject {
public:
    PixelSizeWatch(QWidget* form, const std::optional<QFont>& controlsFont)
        : m_form(form), m_controlsFont(controlsFont), m_applicationFont(QApplication::font())
    {
        if (m_controlsFont)
            QApplication::setFont(*m_controlsFont);
        qApp->installEventFilter(this);
    }

    ~PixelSizeWatch() override
    {
        qApp->removeEventFilter(this);
        if (m_formFont)
            m_form->setFont(*m_formFont);
        if (m_controlsFont || m_applicationFontChanged)
            QApplication::setFont(m_applicationFont);
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::DynamicPropertyChange || !object->isWidgetType() ||
            static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() != kPixelSizeProperty)
            return false;
        auto* widget = static_cast<QWidget*>(object);
        if (widget != m_form && !m_form->isAncestorOf(widget))
            return false;
        applyPixelSize(widget);
        if (widget == m_form) {
            if (m_controlsFont) {
                m_formFont = widget->font();
                widget->setFont(*m_controlsFont);
            } else {
                QApplication::setFont(widget->font());
                m_applicationFontChanged = true;
            }
        }
        return false;
    }

private:
    QWidget* m_form;
    std::optional<QFont> m_controlsFont;
    std::optional<QFont> m_formFont; // the form's own, given back when setup ends
    QFont m_applicationFont;
    bool m_applicationFontChanged = false;
};

} // namespace

void setUpForm(QWidget* form, const std::function<void()>& setup, const std::optional<QFont>& controlsFont)
{
    {
        const PixelSizeWatch watch(form, controlsFont);
        setup();
    }
    // A font set after its size (or a size set before the watch) takes the size now.
    QList<QWidget*> widgets = form->findChildren<QWidget*>();
    widgets.prepend(form);
    for (QWidget* widget : widgets)
        applyPixelSize(widget);
}
