// SPDX-License-Identifier: MIT
// A top-level window whose X window another client destroys: the toolkit goes on as if it were there.
#pragma once

#include <QAbstractNativeEventFilter>

#include <functional>

class QWidget;

namespace x11 {

// Watches the X window of a top-level widget, whatever native window the
// toolkit gives it over time, for its destruction behind the toolkit's back
// (DestroyNotify while the toolkit still holds the window). The toolkit would
// go on showing and raising a window that no longer exists. Nothing off X11.
class WindowLossWatch : public QAbstractNativeEventFilter {
public:
    // onLost runs once, from the event loop, when the window is lost.
    explicit WindowLossWatch(const QWidget* window, std::function<void()> onLost = {});
    ~WindowLossWatch() override;
    WindowLossWatch(const WindowLossWatch&) = delete;
    WindowLossWatch& operator=(const WindowLossWatch&) = delete;

    bool lost() const { return m_lost; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    const QWidget* m_window;
    std::function<void()> m_onLost;
    bool m_lost = false;
};

} // namespace x11
