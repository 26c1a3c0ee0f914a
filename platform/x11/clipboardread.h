// SPDX-License-Identifier: MIT
// Reading the clipboard's text without holding up the event loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <QObject>
#include <QString>

namespace x11 {

// One read of the clipboard's text at a time. On X11, when another program
// owns the clipboard, the transfer runs on a thread with a connection of its
// own: the window goes on painting and answering while the owner is slow,
// mute or gone. A read during which the transfer makes no progress for
// kSilenceLimitMs fails; a slow transfer that keeps coming is waited for. An
// answer that is not text of 8-bit units (UTF8_STRING or STRING), or names a
// property that does not hold it, fails too. Elsewhere, and when this program
// owns the clipboard, the toolkit's clipboard answers at once (on Wayland it
// bounds a read itself, by a second without data).
class ClipboardTextRead : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        Text,         // the clipboard's text, empty when it holds none
        Failed,       // the owner did not answer, answered badly or went away
        TooLong,      // the text has more than kMaxTextBytes
        OutOfMemory,  // memory ran out while reading
        Abandoned,    // abandon() was called
    };
    Q_ENUM(Outcome)

    static constexpr int kSilenceLimitMs = 3000;
    // The most a paste takes: bytes of the owner's text as it sends them
    // (characters where the toolkit answers). Numbers are typed with tens of
    // digits; 32 MiB is a million times more, above the 20 MB of digits the
    // stress test pastes, and its forms during a paste (the bytes read, the
    // decoded text, the calculator's and the display's copies, some seven
    // times its length) fit in a few hundred megabytes. An owner that sends
    // more, or sends without end, is stopped there.
    static constexpr std::size_t kMaxTextBytes = std::size_t{32} << 20;

    explicit ClipboardTextRead(QObject* parent = nullptr);
    ~ClipboardTextRead() override;  // gives up a read under way, without a signal

    // Starts a read, unless one is under way (then false). finished follows,
    // before start returns where the answer is at hand.
    bool start();
    bool reading() const { return m_reading; }
    // Gives up the read under way: finished(Abandoned) before it returns. The
    // reading thread is not waited for; it stops at its next wait.
    void abandon();

signals:
    void finished(ClipboardTextRead::Outcome outcome, const QString& text);

private:
    struct Transfer;

    void arrived(std::uint64_t serial, Outcome outcome, const QString& text);
    void deliver(Outcome outcome, const QString& text);

    std::shared_ptr<Transfer> m_transfer;  // the read under way
    std::uint64_t m_serial = 0;            // of the last read started
    bool m_reading = false;
};

} // namespace x11
