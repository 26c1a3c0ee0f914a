// SPDX-License-Identifier: MIT
// Platform plug-in choice from the session's environment; the X server is probed with one xcb connection.
#include "platform/qtplatform.h"

#include <QByteArray>
#include <QString>

#include <xcb/xcb.h>

namespace {

bool isWaylandSession(const SessionEnvironment& env)
{
    return !env.waylandDisplay.empty() || env.sessionType == "wayland";
}

bool xServerAnswers()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool ok = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);  // also required for a connection in error
    return ok;
}

} // namespace

const char* chosenQtPlatform(const SessionEnvironment& env) noexcept
{
    if (env.qpaPlatformSet || !isWaylandSession(env))
        return nullptr;
    return env.xServerReachable ? "xcb" : "wayland";
}

void selectQtPlatform()
{
    SessionEnvironment env;
    env.qpaPlatformSet = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    env.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY").toStdString();
    env.sessionType = qEnvironmentVariable("XDG_SESSION_TYPE").toStdString();
    // The X server is probed only when the choice depends on it.
    env.xServerReachable = !env.qpaPlatformSet && isWaylandSession(env) && xServerAnswers();
    if (const char* platform = chosenQtPlatform(env))
        qputenv("QT_QPA_PLATFORM", platform);
}
