// SPDX-License-Identifier: MIT
// The main window as a window, the buttons of an exclusive group as radio buttons.
#include "ui/accessibleroles.h"

#include <mutex>

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QButtonGroup>

namespace {

// One choice among the buttons of its group: pressing it is its action.
class RadioButtonAccessible : public QAccessibleWidget {
public:
    explicit RadioButtonAccessible(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::RadioButton)
    {
        // Objects connected to the button's toggled signal are reported as controlled by it.
        addControllingSignal(QStringLiteral("toggled(bool)"));
    }

    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    QString text(QAccessible::Text type) const override
    {
        QString text = QAccessibleWidget::text(type);
        // A name from the base class wins; the caption is the fallback for an empty one, and other
        // text types pass through unchanged.
        if (type == QAccessible::Name && text.isEmpty())
            text = button()->text();
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // Set without asking the button, because rolesFactory builds this interface for checkable
        // buttons only.
        state.checkable = true;
        state.checked = button()->isChecked();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        // The click emits clicked and lets the exclusive group uncheck the previous choice, as a
        // mouse press would; a disabled button ignores it.
        if (name == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* rolesFactory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // Qt tries the object's own class name first and then those of its base classes, so a subclass
    // can match here too.
    if (className == QLatin1String("TCalculetteMain"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("QToolButton")) {
        auto* button = static_cast<QAbstractButton*>(widget);
        if (button->group() && button->group()->exclusive() && button->isCheckable())
            return new RadioButtonAccessible(button);
    }
    // Null leaves the object to the other factories: a tool button that is ungrouped, in a
    // non-exclusive group or not checkable keeps its usual role.
    return nullptr;
}

} // namespace

void installAccessibleRoles()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(rolesFactory); });
}
