// SPDX-License-Identifier: MIT
// The toolkit's X display name, read from its Xlib display without linking Xlib (a macro).
#include "platform/x11/toolkitdisplay.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>

std::string x11::toolkitDisplayName()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    return display ? DisplayString(display) : std::string();
}
