// SPDX-License-Identifier: MIT
// The clipboard's text over an X connection of the reader's own, on a thread, with the
// incremental transfer, the owner's disappearance, a silence limit and a size bound; the
// toolkit elsewhere.
#include "platform/x11/clipboardread.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>  // xcb_poll_for_reply

#include <QClipboard>
#include <QGuiApplication>

#include "platform/x11/atoms.h"
#include "platform/x11/connection.h"
#include "platform/x11/xcbreply.h"

namespace x11 {

namespace {

using Clock = std::chrono::steady_clock;
using Outcome = ClipboardTextRead::Outcome;

// What a transfer ends with: its outcome and, for text, its bytes and whether they are UTF-8.
struct Received {
    Outcome status = Outcome::Failed;
    std::string bytes;
    bool utf8 = true;
};

// One X11 selection transfer (ICCCM 2.4, 2.7.2): ask the owner to convert
// CLIPBOARD to UTF8_STRING (else STRING) into a property of our window, read
// the property the owner's notification names, or its increments when the
// owner sends the INCR type. Ends when the owner refuses (no text), when it
// answers with a property that is missing or not text, when its window is
// destroyed or the transfer makes no progress for silenceMs (failed), when the
// text passes limit (too long), or when wake is signalled (abandoned). Every
// wait, for events and for replies alike, sees wake and the deadline.
class SelectionTransfer {
public:
    SelectionTransfer(const char* display, int wake, int silenceMs, std::size_t limit)
        : m_wake(wake), m_silence(silenceMs), m_limit(limit)
    {
        // libxcb offers no connect that can be interrupted: the wake is seen once it returns,
        // and the window does not wait for this thread meanwhile.
        m_connection.reset(xcb_connect(display, nullptr));
        m_c = m_connection.get();
        progress();
    }
    SelectionTransfer(const SelectionTransfer&) = delete;
    SelectionTransfer& operator=(const SelectionTransfer&) = delete;

    Received run()
    {
        Received answer;
        answer.status = transfer(answer);
        if (answer.status != Outcome::Text)
            std::string().swap(answer.bytes);
        return answer;
    }

private:
    Outcome transfer(Received& answer)
    {
        if (woken())
            return Outcome::Abandoned;
        if (xcb_connection_has_error(m_c) || !setUp())
            return m_ending == Outcome::Text ? Outcome::Failed : m_ending;
        const xcb_window_t owner = ownerWindow();
        if (m_ending != Outcome::Text)
            return m_ending;
        if (owner == XCB_WINDOW_NONE)
            return Outcome::Text;  // nobody holds a clipboard: no text
        // The owner's window going away ends the transfer at once.
        const std::uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, owner, XCB_CW_EVENT_MASK, &structure);
        m_target = m_utf8;
        request();
        for (;;) {
            // Events that bring no progress (the owner's window moving, say) neither
            // restart the deadline nor hide the wake.
            if (woken())
                return Outcome::Abandoned;
            if (Clock::now() >= m_deadline)
                return Outcome::Failed;
            const Reply<xcb_generic_event_t> event(xcb_poll_for_event(m_c));
            if (!event) {
                if (xcb_connection_has_error(m_c))
                    return Outcome::Failed;
                if (!waitForData())
                    return m_ending;
                continue;
            }
            if (const std::optional<Outcome> end = handle(event.get(), owner, answer))
                return *end;
        }
    }

    void progress() { m_deadline = Clock::now() + m_silence; }

    bool woken() const
    {
        pollfd wake{m_wake, POLLIN, 0};
        return poll(&wake, 1, 0) > 0;
    }

    // Waits until the connection has data; false, with m_ending set, on the wake
    // signal (abandoned), the deadline or a failed poll (failed).
    bool waitForData()
    {
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - Clock::now()).count();
            if (left <= 0) {
                m_ending = Outcome::Failed;
                return false;
            }
            pollfd fds[2] = {{xcb_get_file_descriptor(m_c), POLLIN, 0}, {m_wake, POLLIN, 0}};
            const int ready = poll(fds, 2, static_cast<int>(left));
            if (ready < 0 && errno == EINTR)
                continue;
            if (fds[1].revents) {
                m_ending = Outcome::Abandoned;
                return false;
            }
            if (ready < 0) {
                m_ending = Outcome::Failed;
                return false;
            }
            if (ready > 0)
                return true;
        }
    }

    // The reply to the request of sequence number sequence, as it comes; nullptr on an
    // error reply, a broken connection, the wake signal or the deadline.
    template <typename T>
    Reply<T> reply(unsigned int sequence)
    {
        xcb_flush(m_c);
        for (;;) {
            void* got = nullptr;
            xcb_generic_error_t* error = nullptr;
            if (xcb_poll_for_reply(m_c, sequence, &got, &error)) {
                const Reply<xcb_generic_error_t> refused(error);
                if (!got && m_ending == Outcome::Text)
                    m_ending = Outcome::Failed;
                return Reply<T>(static_cast<T*>(got));
            }
            if (!waitForData())
                return nullptr;
        }
    }

    bool setUp()
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        if (!screen)
            return false;
        m_window = xcb_generate_id(m_c);
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        // All asked before the first answer is awaited, each awaited as every reply here is.
        const std::string_view names[] = {"CLIPBOARD", "UTF8_STRING", "INCR", "VELMO_CLIPBOARD"};
        xcb_intern_atom_cookie_t cookies[std::size(names)];
        for (std::size_t i = 0; i < std::size(names); ++i)
            cookies[i] = askAtom(m_c, names[i]);
        xcb_atom_t* const atoms[] = {&m_clipboard, &m_utf8, &m_incr, &m_property};
        for (std::size_t i = 0; i < std::size(names); ++i) {
            const Reply<xcb_intern_atom_reply_t> atom = reply<xcb_intern_atom_reply_t>(cookies[i].sequence);
            if (!atom)
                return false;
            *atoms[i] = atom->atom;
        }
        return true;
    }

    xcb_window_t ownerWindow()
    {
        const Reply<xcb_get_selection_owner_reply_t> owner =
            reply<xcb_get_selection_owner_reply_t>(xcb_get_selection_owner(m_c, m_clipboard).sequence);
        return owner ? owner->owner : xcb_window_t{XCB_WINDOW_NONE};
    }

    void request()
    {
        xcb_convert_selection(m_c, m_window, m_clipboard, m_target, m_property, XCB_CURRENT_TIME);
        xcb_flush(m_c);
        progress();
    }

    bool isText(xcb_atom_t type, std::uint8_t format) const
    {
        return format == 8 && (type == m_utf8 || type == XCB_ATOM_STRING);
    }

    // Reads and deletes the property, at most room bytes of it plus one (which
    // tells a longer one); the deletion asks an incremental owner for more.
    // nullptr where the read itself failed (m_ending says why).
    Reply<xcb_get_property_reply_t> take(std::size_t room)
    {
        const auto words = static_cast<std::uint32_t>(room / 4 + 1);
        return reply<xcb_get_property_reply_t>(
            xcb_get_property(m_c, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, words).sequence);
    }

    static std::size_t length(const xcb_get_property_reply_t* piece)
    {
        return static_cast<std::size_t>(xcb_get_property_value_length(piece)) + piece->bytes_after;
    }

    // The transfer's end, when event ends it.
    std::optional<Outcome> handle(const xcb_generic_event_t* event, xcb_window_t owner, Received& answer)
    {
        switch (event->response_type & 0x7F) {
        case XCB_SELECTION_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
            if (notify->requestor != m_window || notify->selection != m_clipboard || notify->target != m_target ||
                m_incremental)
                return std::nullopt;
            progress();
            if (notify->property == XCB_ATOM_NONE) {
                // Refused: try Latin-1 text, then there is no text.
                if (m_target == m_utf8) {
                    m_target = XCB_ATOM_STRING;
                    request();
                    return std::nullopt;
                }
                return Outcome::Text;
            }
            // The owner may have used another property than the one asked for.
            m_property = notify->property;
            const Reply<xcb_get_property_reply_t> piece = take(m_limit);
            if (!piece)
                return m_ending;
            if (piece->type == m_incr) {
                m_incremental = true;
                // Its value is a lower bound of the size.
                if (piece->format == 32 && xcb_get_property_value_length(piece.get()) >= 4) {
                    std::uint32_t size = 0;
                    std::memcpy(&size, xcb_get_property_value(piece.get()), sizeof size);
                    if (size > m_limit)
                        return Outcome::TooLong;
                    answer.bytes.reserve(size);
                }
                return std::nullopt;
            }
            // A property already gone (or never set on this window) has the type None.
            if (!isText(piece->type, piece->format))
                return Outcome::Failed;
            if (length(piece.get()) > m_limit)
                return Outcome::TooLong;
            answer.bytes.assign(static_cast<const char*>(xcb_get_property_value(piece.get())),
                                static_cast<std::size_t>(xcb_get_property_value_length(piece.get())));
            answer.utf8 = piece->type == m_utf8;
            return Outcome::Text;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (!m_incremental || notify->window != m_window || notify->atom != m_property ||
                notify->state != XCB_PROPERTY_NEW_VALUE)
                return std::nullopt;
            const Reply<xcb_get_property_reply_t> piece = take(m_limit - answer.bytes.size());
            if (!piece)
                return m_ending;
            progress();
            const std::size_t size = length(piece.get());
            if (size == 0 && piece->type != XCB_ATOM_NONE)  // the zero-length piece ends the transfer
                return Outcome::Text;
            if (!isText(piece->type, piece->format) || (m_pieces > 0 && (piece->type == m_utf8) != answer.utf8))
                return Outcome::Failed;
            if (size > m_limit - answer.bytes.size())
                return Outcome::TooLong;
            answer.utf8 = piece->type == m_utf8;
            ++m_pieces;
            answer.bytes.append(static_cast<const char*>(xcb_get_property_value(piece.get())),
                                static_cast<std::size_t>(xcb_get_property_value_length(piece.get())));
            return std::nullopt;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            if (destroyed->window != owner)
                return std::nullopt;
            return Outcome::Failed;
        }
        default: return std::nullopt;  // errors, such as an owner window already gone, end by silence
        }
    }

    OwnConnection m_connection;
    xcb_connection_t* m_c = nullptr;  // m_connection's
    int m_wake;
    std::chrono::milliseconds m_silence;
    std::size_t m_limit;
    Clock::time_point m_deadline;
    Outcome m_ending = Outcome::Text;  // why a wait or a reply failed
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE;
    xcb_atom_t m_incr = XCB_ATOM_NONE;
    xcb_atom_t m_property = XCB_ATOM_NONE;
    xcb_atom_t m_target = XCB_ATOM_NONE;
    bool m_incremental = false;
    std::size_t m_pieces = 0;  // increments taken
};

// The X display the toolkit uses (the -display argument or DISPLAY).
std::string toolkitDisplay();

} // namespace

// What the window and the reading thread share. The thread holds it until it
// ends; the window lets go of it when the read is given up, without waiting.
struct ClipboardTextRead::Transfer {
    const std::uint64_t serial;
    const int wake = eventfd(0, EFD_CLOEXEC);
    std::mutex mutex;
    ClipboardTextRead* reader;  // null once the read is given up

    Transfer(std::uint64_t s, ClipboardTextRead* r) : serial(s), reader(r) {}
    ~Transfer()
    {
        if (wake >= 0)
            close(wake);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    void giveUp()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            reader = nullptr;
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wake, &one, sizeof one);
    }
    bool givenUp()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return reader == nullptr;
    }
    // Hands the outcome to the reader's thread, unless the read was given up;
    // the lock keeps the reader alive meanwhile (it gives up before it goes).
    void post(Outcome outcome, const QString& text)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!reader)
            return;
        QMetaObject::invokeMethod(
            reader, [reader = reader, serial = serial, outcome, text] { reader->arrived(serial, outcome, text); },
            Qt::QueuedConnection);
    }

    // The reading thread's work: the transfer, then its text decoded (not when the
    // read was given up meanwhile), then the outcome posted. Memory running out
    // anywhere is an outcome too.
    void read(const std::string& display)
    {
        Outcome outcome = Outcome::OutOfMemory;
        QString text;
        try {
            Received answer = SelectionTransfer(display.empty() ? nullptr : display.c_str(), wake,
                                                kSilenceLimitMs, kMaxTextBytes)
                                  .run();
            outcome = answer.status;
            if (outcome == Outcome::Text && !givenUp())
                text = answer.utf8 ? QString::fromUtf8(answer.bytes.data(), qsizetype(answer.bytes.size()))
                                   : QString::fromLatin1(answer.bytes.data(), qsizetype(answer.bytes.size()));
        } catch (const std::bad_alloc&) {
            outcome = Outcome::OutOfMemory;
            text = QString();
        }
        try {
            post(outcome, text);
        } catch (const std::bad_alloc&) {
            // Not even the small event could be made. Nothing may leave the thread;
            // the read stays under way, and Escape gives it up.
        }
    }
};

ClipboardTextRead::ClipboardTextRead(QObject* parent) : QObject(parent) {}

ClipboardTextRead::~ClipboardTextRead()
{
    if (m_transfer)
        m_transfer->giveUp();
}

bool ClipboardTextRead::start()
{
    if (m_reading)
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || clipboard->ownsClipboard()) {
        // The toolkit's own answer: this program's text, or a platform whose
        // clipboard bounds its reads itself (Wayland).
        m_reading = true;
        // The toolkit reads the whole text first: the bound keeps a longer one from
        // the calculator, not from memory.
        QString text = clipboard->text();
        if (static_cast<std::size_t>(text.size()) > kMaxTextBytes)
            deliver(Outcome::TooLong, {});
        else
            deliver(Outcome::Text, text);
        return true;
    }
    auto transfer = std::make_shared<Transfer>(++m_serial, this);
    if (transfer->wake < 0) {
        m_reading = true;
        deliver(Outcome::Failed, {});
        return true;
    }
    try {
        // Detached: giving the read up never waits for it.
        std::thread([transfer, display = toolkitDisplay()] { transfer->read(display); }).detach();
    } catch (const std::system_error&) {
        m_reading = true;
        deliver(Outcome::Failed, {});  // no thread could be started
        return true;
    }
    m_transfer = std::move(transfer);
    m_reading = true;
    return true;
}

void ClipboardTextRead::abandon()
{
    if (!m_reading)
        return;
    if (m_transfer) {
        m_transfer->giveUp();  // wakes the thread; it ends on its own
        m_transfer.reset();
    }
    deliver(Outcome::Abandoned, {});
}

void ClipboardTextRead::arrived(std::uint64_t serial, Outcome outcome, const QString& text)
{
    if (!m_transfer || m_transfer->serial != serial)
        return;
    m_transfer.reset();
    deliver(outcome, text);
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
    std::string display = toolkitDisplayName();
    if (display.empty()) {
        const char* env = std::getenv("DISPLAY");
        display = env ? env : "";
    }
    return display;
}

} // namespace

} // namespace x11
