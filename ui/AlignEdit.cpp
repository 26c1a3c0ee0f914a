// SPDX-License-Identifier: MIT
// TAlignEdit: alignment mapped onto QLineEdit, no length limit, the laid-out part of a long
// text with the whole text's caret and selection, optional select-on-focus and a sunken border.
#include "ui/AlignEdit.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <qdrawutil.h>

#include "engine/ports.h"
#include "ui/AlignEditAccessible.h"

namespace {

std::u16string_view view(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

} // namespace

qsizetype TAlignEdit::shownPartStart(qsizetype size, qsizetype caret, qsizetype current,
                                     qsizetype length) noexcept
{
    const qsizetype last = std::max<qsizetype>(0, size - length);
    current = std::clamp<qsizetype>(current, 0, last);
    caret = std::clamp<qsizetype>(caret, 0, size);
    // Inside the part, or at an edge of it that is an end of the text.
    const bool inside = (caret > current || current == 0) && (caret < current + length || current == last);
    if (inside)
        return current;
    return std::clamp<qsizetype>(caret - length / 2, 0, last);
}

// QLineEdit cuts its text at 32767 characters by default: the part it lays out is shorter.
// (Setting a larger limit at construction would lay the empty text out in the parent's font,
// a font engine the display never draws with.)
static_assert(TAlignEdit::kShownLength <= 32767);

TAlignEdit::TAlignEdit(QWidget* parent) : QLineEdit(parent)
{
    installAlignEditAccessibility();
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QLineEdit::cursorPositionChanged, this, &TAlignEdit::partChanged);
    connect(this, &QLineEdit::selectionChanged, this, &TAlignEdit::partChanged);
}

void TAlignEdit::setAlignmentSetting(TAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (alignment == taRightJustify)
        horizontal = Qt::AlignRight;
    else if (alignment == taCenter)
        horizontal = Qt::AlignHCenter;
    setAlignment(horizontal | Qt::AlignVCenter);
}

void TAlignEdit::setWholeText(const QString& text)
{
    std::u16string_view kept;
    if (!keptDisplayText(view(m_text), view(text), kept))
        return;
    const QString before = std::exchange(m_text, text.left(static_cast<qsizetype>(kept.size())));
    // As QLineEdit does, a new text has the caret at its end.
    m_anchor = m_caret = m_text.size();
    m_offset = -1;
    layOut(shownPartStart(m_text.size(), m_caret, m_text.size()));
    announceWholeText(this, before);
    emit wholeTextChanged(m_text);
}

void TAlignEdit::setWholeSelection(qsizetype anchor, qsizetype caret)
{
    m_anchor = std::clamp<qsizetype>(anchor, 0, m_text.size());
    m_caret = std::clamp<qsizetype>(caret, 0, m_text.size());
    layOut(shownPartStart(m_text.size(), m_caret, m_offset));
    announceWholeCaret(this);
}

QString TAlignEdit::selectedWholeText() const
{
    return m_text.mid(std::min(m_anchor, m_caret), std::abs(m_caret - m_anchor));
}

// Lays out the part of the text from offset on and shows the whole
// selection's share of it.
void TAlignEdit::layOut(qsizetype offset)
{
    m_reshowing = true;
    if (offset != m_offset) {
        m_offset = offset;
        QLineEdit::setText(m_text.mid(offset, kShownLength));
    }
    const auto inPart = [this](qsizetype at) {
        return static_cast<int>(std::clamp<qsizetype>(at - m_offset, 0, QLineEdit::text().size()));
    };
    if (m_anchor != m_caret)
        setSelection(inPart(m_anchor), inPart(m_caret) - inPart(m_anchor));
    else
        setCursorPosition(inPart(m_caret));
    m_reshowing = false;
}

// QLineEdit moved the caret or the selection inside the part: the whole
// selection follows, keeping an anchor that lies beyond the part where it is;
// a caret at an edge of the part brings the text beyond it in.
void TAlignEdit::partChanged()
{
    if (m_reshowing || m_offset < 0)
        return;
    const int caret = QLineEdit::cursorPosition();
    if (!hasSelectedText()) {
        m_anchor = m_caret = m_offset + caret;
    } else {
        const int anchor = caret == selectionStart() ? selectionEnd() : selectionStart();
        const qsizetype anchorInPart = std::clamp<qsizetype>(m_anchor - m_offset, 0, QLineEdit::text().size());
        if (anchor != anchorInPart)
            m_anchor = m_offset + anchor;
        m_caret = m_offset + caret;
    }
    announceWholeCaret(this);
    if (m_holdingPart)
        return;
    const qsizetype start = shownPartStart(m_text.size(), m_caret, m_offset);
    if (start != m_offset)
        layOut(start);
}

// A double click selects the word under the pointer in the part; a word
// that goes on beyond the part is selected whole.
void TAlignEdit::extendWordBeyondPart()
{
    if (m_anchor == m_caret) {
        setWholeSelection(m_anchor, m_caret);
        return;
    }
    qsizetype start = std::min(m_anchor, m_caret);
    qsizetype end = std::max(m_anchor, m_caret);
    const bool atPartStart = start == m_offset && start > 0;
    const bool atPartEnd = end == m_offset + QLineEdit::text().size() && end < m_text.size();
    if (!atPartStart && !atPartEnd)
        return;
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, m_text);
    if (atPartStart) {
        words.setPosition(start);
        if (!words.isAtBoundary())
            start = std::max<qsizetype>(0, words.toPreviousBoundary());
    }
    if (atPartEnd) {
        words.setPosition(end);
        if (!words.isAtBoundary())
            end = words.toNextBoundary() < 0 ? m_text.size() : words.toNextBoundary();
    }
    setWholeSelection(start, end);
}

void TAlignEdit::copyWholeSelection() const
{
    if (m_anchor != m_caret)
        QGuiApplication::clipboard()->setText(selectedWholeText());
}

// The X11 primary selection holds what the display shows selected, whole;
// QLineEdit puts only the part's share there.
void TAlignEdit::publishSelection() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (m_anchor != m_caret && clipboard->supportsSelection())
        clipboard->setText(selectedWholeText(), QClipboard::Selection);
}

// The keys that reach beyond the laid-out part act on the whole text; the
// others move within the part, and the whole selection follows them.
void TAlignEdit::keyPressEvent(QKeyEvent* event)
{
    const qsizetype anchor = m_anchor;
    const qsizetype caret = m_caret;
    const qsizetype end = m_text.size();
    if (event->matches(QKeySequence::MoveToStartOfLine) || event->matches(QKeySequence::MoveToStartOfDocument)) {
        setWholeCursorPosition(0);
    } else if (event->matches(QKeySequence::MoveToEndOfLine) || event->matches(QKeySequence::MoveToEndOfDocument)) {
        setWholeCursorPosition(end);
    } else if (event->matches(QKeySequence::SelectStartOfLine) ||
               event->matches(QKeySequence::SelectStartOfDocument)) {
        setWholeSelection(m_anchor, 0);
    } else if (event->matches(QKeySequence::SelectEndOfLine) || event->matches(QKeySequence::SelectEndOfDocument)) {
        setWholeSelection(m_anchor, end);
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectWholeText();
    } else if (event->matches(QKeySequence::Copy)) {
        copyWholeSelection();
    } else {
        // A read-only QLineEdit leaves typed keys to its parents.
        QLineEdit::keyPressEvent(event);
        if (anchor != m_anchor || caret != m_caret)
            publishSelection();
        return;
    }
    if (anchor != m_anchor || caret != m_caret)
        publishSelection();
    event->accept();
}

void TAlignEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    publishSelection();
}

void TAlignEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // QLineEdit moves the caret to the word's start, then selects to its end:
    // the part must not move in between.
    m_holdingPart = true;
    QLineEdit::mouseDoubleClickEvent(event);
    m_holdingPart = false;
    extendWordBeyondPart();
    publishSelection();
}

// The edit menu of the read-only control: Copy and Select All on the whole
// text, in the toolkit's words (QLineEdit's own actions act on the part, and
// carry no names to find them by).
void TAlignEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (!isReadOnly()) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto label = [](const char* text, QKeySequence::StandardKey key) {
        return QLineEdit::tr(text) + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    };
    QAction* copy = menu->addAction(label("&Copy", QKeySequence::Copy), this, &TAlignEdit::copyWholeSelection);
    copy->setObjectName(QStringLiteral("edit-copy"));
    copy->setEnabled(m_anchor != m_caret);
    menu->addSeparator();
    QAction* all = menu->addAction(label("Select All", QKeySequence::SelectAll), this, [this] {
        selectWholeText();
        publishSelection();
    });
    all->setObjectName(QStringLiteral("select-all"));
    all->setEnabled(!m_text.isEmpty() && std::abs(m_caret - m_anchor) < m_text.size());
    menu->popup(event->globalPos());
}

void TAlignEdit::focusInEvent(QFocusEvent* event)
{
    const int caret = QLineEdit::cursorPosition();
    const bool selected = hasSelectedText();
    QLineEdit::focusInEvent(event);
    // Only the selection QLineEdit makes on focus goes; one the user made
    // (Select All from the edit menu, which gives the focus back) stays.
    if (!m_autoSelect && !selected && hasSelectedText()) {
        deselect();
        QLineEdit::setCursorPosition(caret);
    }
}

// The Windows edit control's sunken two-pixel border, drawn over the
// style's frame where the style has no sunken one of its own.
void TAlignEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (!hasFrame() || style()->name().startsWith(QLatin1String("windows"), Qt::CaseInsensitive))
        return;
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette(), true);
}
