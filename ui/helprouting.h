// SPDX-License-Identifier: MIT
// F1 routing: the help context of the focused control, its window or the open menu,
// handed to the application's one help handler, which main gives the router it builds.
#pragma once

#include <functional>

#include <QObject>

#include "platform/help/helpcontext.h"

class QMenu;
class QWidget;

// Widgets, menus and actions carry their help context (a HelpContext) in the
// dynamic property "helpContext"; 0 or none offers no help.
inline constexpr const char* kHelpContextProperty = "helpContext";

// The application's help handler: asked for the topic of a context number.
using HelpHandler = std::function<void(HelpContext context)>;

class HelpRouter : public QObject {
    Q_OBJECT

public:
    // Watches the application's F1 presses while it lives and hands each context to onHelp.
    // Needs the application object.
    explicit HelpRouter(HelpHandler onHelp);

    // The first non-zero context going outward from widget to its window.
    static HelpContext contextOfWidget(const QWidget* widget);
    // The highlighted item's, else the menu's, else the active window's.
    static HelpContext contextOfMenu(const QMenu* menu);

    // Routes one F1 press; returns whether a handler was asked.
    bool requestHelp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HelpHandler m_onHelp;
};
