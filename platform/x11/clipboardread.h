// SPDX-License-Identifier: MIT
// Reading the clipboard's text without holding up the event loop.
#pragma once

#include <memory>

#include <QObject>
#include <QString>

// One read of the clipboard's text at a time. On X11, when another program
// owns the clipboard, the transfer runs on a thread with a connection of its
// own: the window goes on painting and answering while the owner is slow,
// mute or gone. A read that hears nothing from the owner for kSilenceLimitMs
// fails; a slow transfer that keeps coming is waited for. Elsewhere, and when
// this program owns the clipboard, the toolkit's clipboard answers at once
// (on Wayland it bounds a read itself, by a second without data).
class ClipboardTextRead : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        Text,       // the clipboard's text, empty when it holds none
        Failed,     // the owner did not answer, answered badly or went away
        Abandoned,  // abandon() was called
    };
    Q_ENUM(Outcome)

    static constexpr int kSilenceLimitMs = 3000;

    explicit ClipboardTextRead(QObject* parent = nullptr);
    ~ClipboardTextRead() override;  // abandons a read under way

    // Starts a read, unless one is under way (then false). finished follows,
    // before start returns where the answer is at hand.
    bool start();
    bool reading() const { return m_reading; }
    // Gives up the read under way: finished(Abandoned) before it returns.
    void abandon();

signals:
    void finished(ClipboardTextRead::Outcome outcome, const QString& text);

private:
    struct Transfer;

    void deliver(Outcome outcome, const QString& text);

    std::shared_ptr<Transfer> m_transfer;
    bool m_reading = false;
};
