// SPDX-License-Identifier: MIT
// xcb_query_pointer and _NET_WM_MOVERESIZE_CANCEL on the toolkit's connection, the release watched in its events.
#include "platform/x11/windowmanagermove.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace x11 {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The toolkit's own connection: its requests (the move asked by
// QWindow::startSystemMove) and ours reach the server in the order made.
xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t window)
{
    const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr),
                                                   &std::free);
    return geometry ? geometry->root : xcb_window_t(XCB_NONE);
}

void cancelMove(xcb_connection_t* c, xcb_window_t window)
{
    static constexpr char kName[] = "_NET_WM_MOVERESIZE";
    const Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kName - 1, kName), nullptr), &std::free);
    const xcb_window_t root = rootOf(c, window);
    if (!atom || root == XCB_NONE)
        return;
    constexpr std::uint32_t kCancel = 11;  // _NET_WM_MOVERESIZE_CANCEL
    constexpr std::uint32_t kSourceApplication = 1;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom->atom;
    message.data.data32[2] = kCancel;
    message.data.data32[3] = XCB_BUTTON_INDEX_1;
    message.data.data32[4] = kSourceApplication;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

// The major opcode of XInput, whose events the toolkit reads the pointer
// through where the server has version 2; 0 when the server has none.
std::uint8_t xinputOpcode(xcb_connection_t* c)
{
    static constexpr char kName[] = "XInputExtension";
    const Reply<xcb_query_extension_reply_t> extension(
        xcb_query_extension_reply(c, xcb_query_extension(c, sizeof kName - 1, kName), nullptr), &std::free);
    return extension && extension->present ? extension->major_opcode : 0;
}

// Watches the toolkit's events, from a move asked until the next left press
// or release that reaches the program. One for the application, its child.
class ReleaseWatch : public QObject, public QAbstractNativeEventFilter {
public:
    explicit ReleaseWatch(xcb_connection_t* c)
        : QObject(QCoreApplication::instance())
        , m_xinput(xinputOpcode(c))
    {
        setObjectName(kName);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    static ReleaseWatch* of(xcb_connection_t* c)
    {
        auto* watch = QCoreApplication::instance()->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly);
        return watch ? static_cast<ReleaseWatch*>(watch) : new ReleaseWatch(c);
    }

    void watch(xcb_window_t window) { m_window = window; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (m_window == XCB_NONE || type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const std::uint8_t kind = event->response_type & ~0x80;
        std::uint32_t button = 0;
        bool released = false;
        if (kind == XCB_BUTTON_PRESS || kind == XCB_BUTTON_RELEASE) {
            button = static_cast<const xcb_button_press_event_t*>(message)->detail;
            released = kind == XCB_BUTTON_RELEASE;
        } else if (kind == XCB_GE_GENERIC && m_xinput != 0) {
            const auto* ge = static_cast<const xcb_ge_generic_event_t*>(message);
            constexpr std::uint16_t kXIButtonPress = 4, kXIButtonRelease = 5;
            if (ge->extension != m_xinput || (ge->event_type != kXIButtonPress && ge->event_type != kXIButtonRelease))
                return false;
            // XIDeviceEvent: the button ("detail") follows the event type,
            // device and time.
            std::memcpy(&button, reinterpret_cast<const char*>(message) + 12, sizeof button);
            released = ge->event_type == kXIButtonRelease;
        }
        if (button != XCB_BUTTON_INDEX_1)
            return false;
        if (released)
            if (xcb_connection_t* c = connection())
                cancelMove(c, m_window);
        m_window = XCB_NONE;
        return false;
    }

private:
    static inline const QString kName = QStringLiteral("velmo-move-release-watch");
    std::uint8_t m_xinput;
    xcb_window_t m_window = XCB_NONE;
};

} // namespace

std::optional<bool> leftButtonDown()
{
    xcb_connection_t* c = connection();
    if (!c)
        return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const Reply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr), &std::free);
    if (!pointer)
        return std::nullopt;
    return (pointer->mask & XCB_BUTTON_MASK_1) != 0;
}

void cancelMoveOnEarlyRelease(const QWindow* window)
{
    xcb_connection_t* c = connection();
    if (!c || !window)
        return;
    const auto id = xcb_window_t(window->winId());
    // Asked after the move request, the answer tells of a release that came
    // before the window manager could take the pointer.
    if (leftButtonDown() == false) {
        cancelMove(c, id);
        return;
    }
    ReleaseWatch::of(c)->watch(id);
}

} // namespace x11
