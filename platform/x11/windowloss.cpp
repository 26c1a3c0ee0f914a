// SPDX-License-Identifier: MIT
// The window-loss watch: DestroyNotify of the watched window's current X window.
#include "platform/x11/windowloss.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xproto.h>

namespace x11 {

WindowLossWatch::WindowLossWatch(const QWidget* window, std::function<void()> onLost)
    : m_window(window), m_onLost(std::move(onLost))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowLossWatch::~WindowLossWatch()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool WindowLossWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (m_lost || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY)
        return false;
    // A window the toolkit destroyed itself is no longer its handle's:
    // handle() is gone, or holds the window made to replace it.
    const QWindow* window = m_window->windowHandle();
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (!window || !window->handle() || destroyed->window != xcb_window_t(window->winId()))
        return false;
    m_lost = true;
    if (m_onLost)
        m_onLost();
    return true;
}

} // namespace x11
