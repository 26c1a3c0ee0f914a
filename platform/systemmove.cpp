// SPDX-License-Identifier: MIT
// System move through QWindow::startSystemMove, with the handle following the pointer where that is refused.
#include "platform/systemmove.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "platform/x11/pointerbutton.h"

SystemMove::SystemMove(QWidget* handle)
    : QObject(handle)
    , m_handle(handle)
{
    handle->installEventFilter(this);
}

void SystemMove::start(const QPoint& globalPress)
{
    // A press read together with its release (a tap, a click sent in one go)
    // is a click: the toolkit has already read the release, and the window
    // manager, asked now, would take the pointer after it and move the window
    // with no button held. A release the toolkit reads after asking, it
    // answers itself with _NET_WM_MOVERESIZE_CANCEL. On Wayland the compositor
    // refuses a move whose press has ended.
    if (x11::leftButtonDown() == false)
        return;
    QWidget* window = m_handle->window();
    // The window manager moves the window until the button is released; Qt
    // then delivers the release at once and the new position later.
    QWindow* handle = window->windowHandle();
    // A window made native and then moved before it is shown keeps, in its
    // QWindow, the position it was created at: the move would then start from
    // there and throw the window by its own position. The widget knows where
    // the window is.
    if (handle && handle->position() != window->pos())
        handle->setPosition(window->pos());
    m_following = !(handle && handle->startSystemMove());
    m_offset = window->pos() - globalPress;
}

bool SystemMove::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_following || watched != m_handle)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (e->buttons() & Qt::LeftButton)
            m_handle->window()->move(e->globalPosition().toPoint() + m_offset);
        else
            m_following = false;
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_following = false;
        return false;
    default:
        return false;
    }
}
