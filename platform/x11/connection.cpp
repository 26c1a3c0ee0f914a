// SPDX-License-Identifier: MIT
// The toolkit's connection and display name from its native interface; the name read from its
// Xlib display without linking Xlib (a macro).
#include "platform/x11/connection.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>

namespace x11 {

namespace {

QNativeInterface::QX11Application* toolkit()
{
    return qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

} // namespace

xcb_connection_t* toolkitConnection()
{
    QNativeInterface::QX11Application* x11 = toolkit();
    return x11 ? x11->connection() : nullptr;
}

std::string toolkitDisplayName()
{
    QNativeInterface::QX11Application* x11 = toolkit();
    Display* display = x11 ? x11->display() : nullptr;
    return display ? DisplayString(display) : std::string();
}

} // namespace x11
