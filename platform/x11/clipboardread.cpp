// SPDX-License-Identifier: MIT
// The clipboard's text over an X connection of the reader's own, on a thread, with the
// incremental transfer, the owner's disappearance and a silence limit; the toolkit elsewhere.
#include "platform/x11/clipboardread.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <QClipboard>
#include <QGuiApplication>

#include "platform/x11/toolkitdisplay.h"

namespace {

// Fetches the clipboard's text without blocking the caller and reports it through finished. start
// answers from the toolkit where it can; otherwise it spawns a thread that runs a
// SelectionTransfer, decodes the bytes and queues the outcome back to the object's own thread.
// m_transfer stands for the current read and is used only on that thread, where a queued outcome
// counts only while it still matches. Dropping m_transfer signals the eventfd, joins the thread
// and closes the descriptor, in that order.
enum class Ending { Text, Failed, Abandoned };

// Starts as a failure, so run can return it untouched from an early exit. The bytes stay raw, and
// utf8 tells which decoding they need.
struct Answer {
    Ending status = Ending::Failed;
    std::string bytes;
    bool utf8 = true;
};

// Frees a reply or event that xcb allocated with malloc; null is fine. Copying is deleted because
// two holders would free the same block.
template <typename T>
struct Freed {
    T* p;
    explicit Freed(T* q) : p(q) {}
    ~Freed() { std::free(p); }
    Freed(const Freed&) = delete;
    Freed& operator=(const Freed&) = delete;
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const Freed<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// One X11 selection transfer (ICCCM 2.4, 2.7.2): ask the owner to convert
// CLIPBOARD to UTF8_STRING (else STRING) into a property of our window, read
// it, or its increments when the owner sends the INCR type. Ends when the
// owner refuses (no text), when the owner's window is destroyed or nothing
// arrives for silenceMs (failed), or when wake is signalled (abandoned).
class SelectionTransfer {
public:
    SelectionTransfer(const char* display, int wake, int silenceMs) : m_wake(wake), m_silenceMs(silenceMs)
    {
        // xcb_connect never returns null: a failed connection is an object in an error state,
        // which run checks for and the destructor must still disconnect.
        m_c = xcb_connect(display, nullptr);
    }
    ~SelectionTransfer() { xcb_disconnect(m_c); }

    Answer run()
    {
        Answer answer;
        if (xcb_connection_has_error(m_c) || !setUp())
            return answer;
        const xcb_window_t owner = ownerWindow();
        if (owner == XCB_WINDOW_NONE) {
            answer.status = Ending::Text;  // nobody holds a clipboard: no text
            return answer;
        }
        // The owner's window going away ends the transfer at once.
        const std::uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // An event mask belongs to the client that sets it, so the owner's own choice of events on
        // its window is left alone. The flush in request() sends this too.
        xcb_change_window_attributes(m_c, owner, XCB_CW_EVENT_MASK, &structure);
        m_target = m_utf8;
        request();
        for (;;) {
            pollfd fds[2] = {{xcb_get_file_descriptor(m_c), POLLIN, 0}, {m_wake, POLLIN, 0}};
            // xcb may have read events into its own queue while waiting for a reply, and those no
            // longer make the socket readable. Polling before the queue is empty could sleep on an
            // event already received.
            xcb_generic_event_t* event = xcb_poll_for_event(m_c);
            if (!event) {
                // Each wait starts over with the full limit, so it measures silence and not the
                // total. With 3000 ms, pieces arriving 2 seconds apart keep the transfer going
                // however long it takes.
                const int ready = poll(fds, 2, m_silenceMs);
                if (ready < 0 && errno == EINTR)
                    continue;
                // Tested before the connection error, so a cancelled read ends as abandoned even
                // if the connection broke at the same moment.
                if (fds[1].revents) {
                    answer.status = Ending::Abandoned;
                    return answer;
                }
                if (ready <= 0 || xcb_connection_has_error(m_c))
                    return answer;
                continue;
            }
            const Freed<xcb_generic_event_t> held(event);
            const Step step = handle(event, owner, answer);
            if (step == Step::Done)
                return answer;
        }
    }

private:
    enum class Step { More, Done };

    bool setUp()
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        if (!screen)
            return false;
        m_window = xcb_generate_id(m_c);
        // Needed for the incremental case, where each piece is announced only by a PropertyNotify
        // on this window.
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        m_clipboard = atom(m_c, "CLIPBOARD");
        m_utf8 = atom(m_c, "UTF8_STRING");
        m_incr = atom(m_c, "INCR");
        m_property = atom(m_c, "VELMO_CLIPBOARD");
        return m_clipboard && m_utf8 && m_incr && m_property;
    }

    xcb_window_t ownerWindow()
    {
        const Freed<xcb_get_selection_owner_reply_t> reply(
            xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_clipboard), nullptr));
        return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
    }

    void request()
    {
        xcb_convert_selection(m_c, m_window, m_clipboard, m_target, m_property, XCB_CURRENT_TIME);
        xcb_flush(m_c);
    }

    // Reads and deletes the property; the deletion asks an incremental owner for more.
    bool take(xcb_atom_t& type, std::string& bytes)
    {
        // The length counts 4-byte units, so UINT32_MAX / 4 asks for the whole property in one
        // read. The delete flag depends on that: the server deletes a property only when the read
        // leaves no bytes behind.
        const Freed<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
            nullptr));
        xcb_flush(m_c);
        if (!reply)
            return false;
        type = reply->type;
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.p));
        bytes.assign(static_cast<const char*>(xcb_get_property_value(reply.p)), length);
        return true;
    }

    Step handle(const xcb_generic_event_t* event, xcb_window_t owner, Answer& answer)
    {
        // The top bit marks events sent with SendEvent, as an owner's reply is: 31 | 0x80 = 159 is
        // masked back to 31, XCB_SELECTION_NOTIFY.
        switch (event->response_type & 0x7F) {
        case XCB_SELECTION_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
            if (notify->requestor != m_window || m_incremental)
                return Step::More;
            if (notify->property == XCB_ATOM_NONE) {
                // Refused: try Latin-1 text, then there is no text.
                if (m_target == m_utf8) {
                    m_target = XCB_ATOM_STRING;
                    request();
                    return Step::More;
                }
                answer.status = Ending::Text;
                return Step::Done;
            }
            xcb_atom_t type = XCB_ATOM_NONE;
            std::string bytes;
            if (!take(type, bytes))
                return Step::Done;
            // An INCR property carries a size hint, not text, so its bytes are dropped. take has
            // already deleted it, which tells the owner to send the first piece.
            if (type == m_incr) {
                m_incremental = true;
                return Step::More;
            }
            answer.bytes = std::move(bytes);
            answer.utf8 = m_target == m_utf8;
            answer.status = Ending::Text;
            return Step::Done;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            // The deletion done by take raises a PropertyNotify too, with the deleted state, and
            // is skipped here. So is the value written ahead of SelectionNotify, because
            // m_incremental is still false then; taking it here would delete it before that event
            // is handled.
            if (!m_incremental || notify->window != m_window || notify->atom != m_property ||
                notify->state != XCB_PROPERTY_NEW_VALUE)
                return Step::More;
            xcb_atom_t type = XCB_ATOM_NONE;
            std::string bytes;
            if (!take(type, bytes))
                return Step::Done;
            if (bytes.empty()) {  // the zero-length piece ends the transfer
                answer.utf8 = m_target == m_utf8;
                answer.status = Ending::Text;
                return Step::Done;
            }
            // A piece may end in the middle of a UTF-8 character, so pieces are joined as bytes
            // and decoded only at the end.
            answer.bytes += bytes;
            return Step::More;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            if (destroyed->window != owner)
                return Step::More;
            answer.bytes.clear();
            return Step::Done;
        }
        default: return Step::More;  // errors, such as an owner window already gone, end by silence
        }
    }

    xcb_connection_t* m_c = nullptr;
    int m_wake;
    int m_silenceMs;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE;
    xcb_atom_t m_incr = XCB_ATOM_NONE;
    xcb_atom_t m_property = XCB_ATOM_NONE;
    xcb_atom_t m_target = XCB_ATOM_NONE;
    bool m_incremental = false;
};

// The X display the toolkit uses (the -display argument or DISPLAY).
std::string toolkitDisplay();

} // namespace

struct ClipboardTextRead::Transfer {
    int wake = eventfd(0, EFD_CLOEXEC);
    std::thread thread;

    void cancel() const
    {
        // The counter is not read back, so the descriptor stays readable: a cancel sent before the
        // thread reaches poll is not lost.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wake, &one, sizeof one);
    }
    ~Transfer()
    {
        if (thread.joinable()) {
            cancel();
            // Joined before the close, or the thread could poll a descriptor number that is closed
            // or already reused.
            thread.join();
        }
        if (wake >= 0)
            close(wake);
    }
};

ClipboardTextRead::ClipboardTextRead(QObject* parent) : QObject(parent) {}

// Releasing m_transfer joins the thread while the QObject base still exists, which the thread's
// invokeMethod call relies on.
ClipboardTextRead::~ClipboardTextRead() = default;

bool ClipboardTextRead::start()
{
    if (m_reading)
        return false;
    m_reading = true;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || clipboard->ownsClipboard()) {
        // The toolkit's own answer: this program's text, or a platform whose
        // clipboard bounds its reads itself (Wayland).
        deliver(Outcome::Text, clipboard->text());
        return true;
    }
    auto transfer = std::make_shared<Transfer>();
    if (transfer->wake < 0) {
        deliver(Outcome::Failed, {});
        return true;
    }
    m_transfer = transfer;
    Transfer* const key = transfer.get();
    transfer->thread = std::thread([this, key, display = toolkitDisplay(), wake = transfer->wake] {
        const Answer answer = SelectionTransfer(display.empty() ? nullptr : display.c_str(), wake,
                                                kSilenceLimitMs).run();
        // The byte E9 is a whole character (é) in Latin-1 but malformed alone in UTF-8, so the
        // decoding must follow the target that was granted.
        const QString text = answer.utf8 ? QString::fromUtf8(answer.bytes.data(), qsizetype(answer.bytes.size()))
                                         : QString::fromLatin1(answer.bytes.data(), qsizetype(answer.bytes.size()));
        const Outcome outcome = answer.status == Ending::Text     ? Outcome::Text
                                : answer.status == Ending::Failed ? Outcome::Failed
                                                                  : Outcome::Abandoned;
        // Runs on this object's thread, unless the read was given up meanwhile.
        QMetaObject::invokeMethod(
            this,
            [this, key, outcome, text] {
                // abandon() empties m_transfer, so an outcome already queued by then is dropped
                // and does not emit finished a second time.
                if (m_transfer.get() != key)
                    return;
                m_transfer.reset();
                deliver(outcome, text);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void ClipboardTextRead::abandon()
{
    if (!m_reading)
        return;
    m_transfer.reset();  // wakes the thread and waits for it
    deliver(Outcome::Abandoned, {});
}

void ClipboardTextRead::deliver(Outcome outcome, const QString& text)
{
    // Cleared before the signal, so a slot connected to finished can call start again at once.
    m_reading = false;
    emit finished(outcome, text);
}

namespace {

std::string toolkitDisplay()
{
    std::string display = x11::toolkitDisplayName();
    if (display.empty()) {
        const char* env = std::getenv("DISPLAY");
        display = env ? env : "";
    }
    return display;
}

} // namespace
