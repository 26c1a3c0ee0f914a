// SPDX-License-Identifier: MIT
// The window move started by a press on a handle: the window manager's interactive move, or the handle's own.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

// Moves the top-level window of a handle widget with the pointer. start()
// asks the window system for its interactive move (QWindow::startSystemMove);
// where it offers none (no window manager, offscreen), the handle follows the
// pointer itself: the window keeps the offset it had to the pointer at the
// press until the left button is released.
class SystemMove : public QObject {
    Q_OBJECT

public:
    explicit SystemMove(QWidget* handle);

    // Called on a left press on the handle, at the pointer's global position.
    void start(const QPoint& globalPress);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_handle;
    bool m_following = false;  // from a start() that fell back until the left button is released
    QPoint m_offset;  // window position minus pointer position at the press
};
