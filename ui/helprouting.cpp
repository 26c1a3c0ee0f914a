// SPDX-License-Identifier: MIT
// F1 routing over Qt's focus and popup state.
#include "ui/helprouting.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWindow>

namespace {

HelpContext contextOf(const QObject* object)
{
    // An unset property reads as an invalid QVariant and converts to 0, the same as an explicit 0;
    // null is accepted because a menu may have no active action.
    return object ? object->property(kHelpContextProperty).value<HelpContext>() : 0;
}

} // namespace

HelpRouter::HelpRouter(HelpHandler onHelp) : m_onHelp(std::move(onHelp))
{
    // The filter goes with the router when it is destroyed.
    qApp->installEventFilter(this);
}

HelpContext HelpRouter::contextOfWidget(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const HelpContext context = contextOf(w))
            return context;
        // Tested after the window's own context is read, so that one still counts, but a dialog's
        // search stops short of its parent window.
        if (w->isWindow())
            break;
    }
    return 0;
}

HelpContext HelpRouter::contextOfMenu(const QMenu* menu)
{
    if (const HelpContext context = contextOf(menu->activeAction()))
        return context;
    if (const HelpContext context = contextOf(menu))
        return context;
    return contextOfWidget(QApplication::activeWindow());
}

bool HelpRouter::requestHelp()
{
    HelpContext context = 0;
    // A popup that is not a QMenu takes the focus branch.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        context = contextOfMenu(menu);
        if (context != 0)
            menu->close();
    } else {
        const QWidget* focus = QApplication::focusWidget();
        context = contextOfWidget(focus ? focus : QApplication::activeWindow());
    }
    if (context == 0 || !m_onHelp)
        return false;
    m_onHelp(context);
    return true;
}

bool HelpRouter::eventFilter(QObject* watched, QEvent* event)
{
    // A key reaches its QWindow first and exactly once.
    if (event->type() == QEvent::KeyPress && qobject_cast<QWindow*>(watched)
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        // The result is ignored: F1, with or without modifiers, is consumed even when there is no
        // topic, so no widget receives it.
        requestHelp();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
