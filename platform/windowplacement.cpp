// SPDX-License-Identifier: MIT
// The placement rules applied to real windows, with the frame the window manager gives them.
#include "platform/windowplacement.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/placement.h"
#include "platform/x11/frameextents.h"

namespace {

// setGeometry places the client area, inside the frame.
void setFrameGeometry(QWidget* window, const QRect& frame, const QMargins& margins)
{
    window->setGeometry(frame.marginsRemoved(margins));
}

// The frame of a shown window, from its client area and the toolkit's margins kept sane
// (QWidget::frameGeometry adds them as they come).
QRect frameOf(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    if (!handle)
        return window->geometry();
    const QSize screen = handle->screen() ? handle->screen()->geometry().size() : QSize();
    return window->geometry().marginsAdded(saneFrameMargins(handle->frameMargins(), screen));
}

// What the eye sees of a window on the screen: its shape, else its frame.
QRegion seenOf(const QWidget* window)
{
    if (!window)
        return {};
    const QRegion shape = window->mask();
    return shape.isEmpty() ? QRegion(frameOf(window)) : shape.translated(window->geometry().topLeft());
}

} // namespace

QMargins expectedFrameMargins(QWidget* window)
{
    window->winId();  // the native window, with the flags the frame depends on
    QWindow* handle = window->windowHandle();
    if (!handle || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    const QSize screen = handle->screen() ? handle->screen()->geometry().size() : QSize();
    if (handle->isExposed() || !handle->frameMargins().isNull())
        return saneFrameMargins(handle->frameMargins(), screen);
    return saneFrameMargins(x11::askedFrameExtents(handle).value_or(QMargins()), screen);
}

void centreWindowOn(QWidget* window, const QRect& area)
{
    const QMargins margins = expectedFrameMargins(window);
    setFrameGeometry(window, centredFrame(window->size().grownBy(margins), area, area), margins);
}

void centreWindow(QWidget* window, const QWidget* owner)
{
    const QWidget* over = owner && owner->window()->isVisible() ? owner->window() : nullptr;
    const QScreen* screen = over ? over->screen() : window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins margins = expectedFrameMargins(window);
    const QRect frame = centredFrame(window->size().grownBy(margins), over ? frameOf(over) : area, area);
    setFrameGeometry(window, frame, margins);
}

void placeWindowBeside(QWidget* window, const QWidget* reference, QSize wanted, QSize minimum)
{
    const QScreen* screen = reference ? reference->screen() : window->screen();
    if (!screen)
        return;
    const QMargins margins = expectedFrameMargins(window);
    const QRect frame = placeBeside(seenOf(reference), wanted.grownBy(margins), minimum.grownBy(margins),
                                    screen->availableGeometry());
    setFrameGeometry(window, frame, margins);
}
