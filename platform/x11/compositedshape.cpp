// SPDX-License-Identifier: MIT
// Bounding and input shapes of a shaped translucent window, following _NET_WM_CM_S<screen> through XFixes.
#include "platform/x11/compositedshape.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/x11/atoms.h"
#include "platform/x11/connection.h"
#include "platform/x11/xcbreply.h"

namespace x11 {

namespace {

// The default screen's root and its compositing manager selection.
struct Screen {
    xcb_window_t root = XCB_NONE;
    xcb_atom_t selection = XCB_NONE;
};

Screen defaultScreen(xcb_connection_t* c)
{
    // The toolkit puts its windows on the screen the display name chooses.
    char* host = nullptr;
    int display = 0, number = 0;
    if (xcb_parse_display(nullptr, &host, &display, &number))
        std::free(host);
    else
        number = 0;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < number && it.rem > 1; ++i)
        xcb_screen_next(&it);
    return {it.data->root, atom(c, "_NET_WM_CM_S" + std::to_string(number))};
}

bool ownerPresent(xcb_connection_t* c, xcb_atom_t selection)
{
    const auto owner = reply(c, xcb_get_selection_owner_reply, xcb_get_selection_owner(c, selection));
    return owner && owner->owner != XCB_NONE;
}

const QString kFollowerName = QStringLiteral("velmo-composited-shape");

// One window's shapes.
class Follower : public QObject {
public:
    explicit Follower(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        setObjectName(kFollowerName);
        window->installEventFilter(this);
    }

    // Puts the shapes in the state for composited (or not), once the native
    // window exists.
    void apply(bool composited)
    {
        xcb_connection_t* c = toolkitConnection();
        const QWindow* handle = m_window ? m_window->windowHandle() : nullptr;
        if (!c || !handle || !m_window->testAttribute(Qt::WA_WState_Created) || m_window->mask().isEmpty())
            return;
        const auto id = xcb_window_t(handle->winId());
        if (id != m_id) {
            // The toolkit has just made the mask, mapped to device pixels,
            // the new window's bounding shape: keep it as the outline.
            const auto shape =
                reply(c, xcb_shape_get_rectangles_reply, xcb_shape_get_rectangles(c, id, XCB_SHAPE_SK_BOUNDING));
            if (!shape)
                return;
            const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(shape.get());
            m_outline.assign(r, r + xcb_shape_get_rectangles_rectangles_length(shape.get()));
            // Only a window with an alpha channel can show the desktop where
            // no bounding shape cuts it.
            const auto geometry = reply(c, xcb_get_geometry_reply, xcb_get_geometry(c, id));
            m_alpha = geometry && geometry->depth == 32;
            m_id = id;
        }
        const auto count = uint32_t(m_outline.size());
        if (composited && m_alpha) {
            xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_YX_BANDED, id, 0, 0,
                                 count, m_outline.data());
            xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, 0, 0, XCB_NONE);
        } else {
            xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, id, 0, 0,
                                 count, m_outline.data());
            xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, 0, 0, XCB_NONE);
        }
        xcb_flush(c);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    xcb_window_t m_id = XCB_NONE;
    bool m_alpha = false;  // the window's visual has an alpha channel
    std::vector<xcb_rectangle_t> m_outline;  // device pixels
};

// The selection's owner for the toolkit's connection, and the windows that follow it. The
// application owns it: it goes with the application, and with it the connection it watches.
class Watch : public QObject, public QAbstractNativeEventFilter {
public:
    // The watch of the toolkit's connection c, made on first use; null without one.
    static Watch* of(xcb_connection_t* c)
    {
        static QPointer<Watch> watch;
        if (!c || !qGuiApp)
            return nullptr;
        if (!watch || watch->m_connection != c)
            watch = new Watch(c, qGuiApp);
        return watch;
    }

    bool composited() const { return m_composited; }

    void add(Follower* follower)
    {
        m_followers.push_back(follower);
        connect(follower, &QObject::destroyed, this, [this, follower] { std::erase(m_followers, follower); });
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        // A zero m_firstEvent means that XFixes or the selection atom was not available, so no
        // event can be matched.
        if (!m_firstEvent || eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != m_firstEvent + XCB_XFIXES_SELECTION_NOTIFY)
            return false;
        const auto* notify = static_cast<const xcb_xfixes_selection_notify_event_t*>(message);
        if (notify->selection != m_screen.selection)
            return false;
        m_composited = notify->owner != XCB_NONE;
        for (Follower* f : m_followers)
            f->apply(m_composited);
        return false;  // the toolkit may want selection events of its own
    }

private:
    Watch(xcb_connection_t* c, QObject* application)
        : QObject(application)
        , m_connection(c)
        , m_screen(defaultScreen(c))
    {
        const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
        if (xfixes && xfixes->present && m_screen.selection != XCB_NONE) {
            // XFixes takes no other request before its version has been asked.
            reply(c, xcb_xfixes_query_version_reply,
                  xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION));
            m_firstEvent = xfixes->first_event;
            xcb_xfixes_select_selection_input(c, m_screen.root, m_screen.selection,
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                                  XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                                  XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
        m_composited = m_screen.selection != XCB_NONE && ownerPresent(c, m_screen.selection);
    }

    xcb_connection_t* const m_connection;
    Screen m_screen;
    uint8_t m_firstEvent = 0;
    bool m_composited = false;
    std::vector<Follower*> m_followers;
};

bool Follower::eventFilter(QObject* watched, QEvent* event)
{
    // After the toolkit has made (or made anew) the native window and its
    // bounding shape.
    if (watched == m_window && (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show))
        QTimer::singleShot(0, this, [this] {
            if (Watch* watch = Watch::of(toolkitConnection()))
                apply(watch->composited());
        });
    return false;
}

} // namespace

void followCompositor(QWidget* window)
{
    xcb_connection_t* c = toolkitConnection();
    if (!c || !window || !window->isWindow() ||
        window->findChild<QObject*>(kFollowerName, Qt::FindDirectChildrenOnly))
        return;
    Watch* watch = Watch::of(c);
    if (!watch)
        return;
    auto* follower = new Follower(window);
    watch->add(follower);
    follower->apply(watch->composited());
}

} // namespace x11
