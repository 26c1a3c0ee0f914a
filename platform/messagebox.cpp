// SPDX-License-Identifier: MIT
// QMessageBox behind the message box service.
#include "platform/messagebox.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>
#include <string_view>

#include "platform/cp1252.h"
#include "platform/pictures/stopicon.h"
#include "platform/windowplacement.h"

namespace {

// A run longer than this gets a zero-width space so that the label can wrap it.
constexpr qsizetype kLongestRun = 60;
// Characters counted as one row: about what the label holds at its usual width.
constexpr qsizetype kRowLength = kLongestRun;
// Title bar, margins and the button row around the text, in pixels.
constexpr int kBoxChrome = 160;

bool isLineBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }
bool isLineBreak(char c) { return c == '\n' || c == '\r'; }

// Where the first rows rows of text end, reading forward from its start
// (step 1) or back from its end (step -1); the index just past them, or
// the far end of the text when it has fewer rows. Text is a QStringView or
// a std::string_view of Windows-1252 bytes, one character each, so that the
// same rows are found before and after decoding.
template <typename Text>
qsizetype rowsEnd(Text text, int rows, int step)
{
    const auto size = static_cast<qsizetype>(text.size());
    qsizetype i = step > 0 ? 0 : size - 1;
    qsizetype column = 0;
    while (i >= 0 && i < size) {
        if (isLineBreak(text[i])) {
            // "\r\n" is one break, whichever way it is read.
            const qsizetype next = i + step;
            if (next >= 0 && next < size && isLineBreak(text[next]) && text[next] != text[i])
                i = next;
            column = 0;
            if (--rows == 0)
                return i + step;
        } else if (++column > kRowLength) {
            column = 1;
            if (--rows == 0)
                return i;
        }
        i += step;
    }
    return step > 0 ? size : -1;
}

// The rows of text the box keeps: all of them, or [0, headEnd) and [tailStart, size).
struct KeptRows {
    bool whole;
    qsizetype headEnd;
    qsizetype tailStart;
};

template <typename Text>
KeptRows keptRows(Text text, int maxRows)
{
    const int headRows = std::max(1, maxRows * 2 / 3);
    const int tailRows = std::max(1, maxRows - headRows);
    const qsizetype headEnd = rowsEnd(text, headRows, 1);
    const qsizetype tailStart = rowsEnd(text, tailRows, -1) + 1;
    const bool whole = headEnd >= tailStart || rowsEnd(text, maxRows, 1) == static_cast<qsizetype>(text.size());
    return {whole, headEnd, tailStart};
}

// Line breaks as "\n", and a zero-width space in every run of more than
// kLongestRun characters without a blank.
void appendWrappable(QString& out, QStringView text)
{
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isLineBreak(c)) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                continue;
            out += QLatin1Char('\n');
            run = 0;
            continue;
        }
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestRun) {
            out += QChar(0x200B);
            run = 1;
        }
        out += c;
    }
}

// The kept rows at both ends of a text, wrappable, with " … " between.
QString headAndTail(QStringView head, QStringView tail)
{
    QString shown;
    const qsizetype length = head.size() + tail.size();
    shown.reserve(length + length / kLongestRun + 4);
    appendWrappable(shown, head);
    shown += QStringLiteral(" \u2026 ");
    appendWrappable(shown, tail);
    return shown;
}

// Rows of the box's font that the screen's work area holds besides the box's chrome.
int rowsThatFit(const QScreen* screen, const QFont& font)
{
    if (!screen)
        return kMessageBoxRows;
    const int spare = screen->availableGeometry().height() - kBoxChrome;
    return std::clamp(spare / QFontMetrics(font).lineSpacing(), 1, kMessageBoxRows);
}

// messageBoxText of the decoded bytes, decoding only the rows it keeps: a
// pasted text of any length costs the same.
QString shownText(const std::string& bytes, int maxRows)
{
    const KeptRows kept = keptRows(std::string_view(bytes), maxRows);
    if (kept.whole)
        return messageBoxText(fromCp1252(bytes), maxRows);
    return headAndTail(fromCp1252(bytes.substr(0, static_cast<std::size_t>(kept.headEnd))),
                       fromCp1252(bytes.substr(static_cast<std::size_t>(kept.tailStart))));
}

// Centred over its owner once its size is known; a box still taller than
// the screen (a font wider than the rows assume) halves its rows until it fits.
class FittedMessageBox : public QMessageBox {
public:
    FittedMessageBox(Icon icon, const QString& caption, const std::string& text, QWidget* owner)
        : QMessageBox(icon, caption, QString(), Ok, owner), m_text(text)
    {
        setTextFormat(Qt::PlainText);
        setWindowModality(Qt::ApplicationModal);
        setDefaultButton(Ok);
        setEscapeButton(Ok);
        m_rows = rowsThatFit(owner ? owner->screen() : QGuiApplication::primaryScreen(), font());
        setText(shownText(m_text, m_rows));
    }

    // Shows the box and runs its modal loop until it is hidden. QDialog::exec
    // would keep a pointer to its loop when an exception leaves the loop, and
    // the box's destructor would then use the ended loop: this loop is the
    // box's only while it runs.
    void runModal()
    {
        QEventLoop loop;
        struct Running {
            QEventLoop*& held;
            Running(QEventLoop*& h, QEventLoop& l) : held(h) { held = &l; }
            ~Running() { held = nullptr; }
        } running(m_loop, loop);
        show();
        if (isVisible())
            loop.exec(QEventLoop::DialogExec);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        showStopIcon(this);
        QMessageBox::showEvent(event);
        if (const QScreen* shown = screen()) {
            const QSize room = shown->availableGeometry().size().shrunkBy(expectedFrameMargins(this));
            // setText lays the visible box out again.
            while (height() > room.height() && m_rows > 1) {
                m_rows /= 2;
                setText(shownText(m_text, m_rows));
            }
        }
        centreWindow(this, parentWidget());
    }

    void hideEvent(QHideEvent* event) override
    {
        QMessageBox::hideEvent(event);
        if (m_loop)
            m_loop->quit();
    }

private:
    const std::string& m_text;  // the caller's, alive until the box has closed
    int m_rows = kMessageBoxRows;
    QEventLoop* m_loop = nullptr;  // the modal loop while it runs
};

} // namespace

QString messageBoxText(const QString& text, int maxRows)
{
    const QStringView view(text);
    const KeptRows kept = keptRows(view, maxRows);
    if (!kept.whole)
        return headAndTail(view.first(kept.headEnd), view.sliced(kept.tailStart));
    QString shown;
    shown.reserve(text.size() + text.size() / kLongestRun + 1);
    appendWrappable(shown, view);
    return shown;
}

// The box is the last resort of the guard's report: what fails here (memory
// running out while the box is made, or in a handler of the toolkit's own
// run inside its loop) ends the box, and one French line says so.
void QtMessageBoxService::show(const std::string& text, const std::string& caption, MessageIcon icon) noexcept
{
    try {
        QPointer<QWidget> active = QApplication::activeWindow();
        FittedMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Warning,
                             fromCp1252(caption), text, active);
        box.runModal();
        if (active)
            active->activateWindow();
    } catch (const std::bad_alloc&) {
        std::fputs("Calc Velmo : mémoire insuffisante, un message n'a pas pu être affiché.\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Calc Velmo : un message n'a pas pu être affiché (%s).\n", e.what());
    }
}
