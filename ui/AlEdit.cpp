// SPDX-License-Identifier: MIT
// TAlignEdit: alignment mapped onto QLineEdit, no length limit, the laid-out part of a long
// text, optional select-on-focus and a sunken border.
#include "ui/AlEdit.h"

#include <algorithm>
#include <limits>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

TAlignEdit::TAlignEdit(QWidget* parent) : QLineEdit(parent)
{
    // QLineEdit cuts text at 32767 characters by default; the display has no limit.
    setMaxLength(std::numeric_limits<int>::max());
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QLineEdit::cursorPositionChanged, this, &TAlignEdit::followCaret);
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        if (!m_reshowing)
            m_wholeSelected = false;
    });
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

void TAlignEdit::setText(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    m_text = nul < 0 ? text : text.left(nul);
    m_wholeSelected = false;
    // As QLineEdit does, a new text has the caret at its end.
    m_offset = -1;
    showFrom(m_text.size());
}

void TAlignEdit::end(bool mark)
{
    if (m_offset + kShownLength < m_text.size())
        showFrom(m_text.size());
    QLineEdit::end(mark);
}

// Lays out the part of the text from offset on (at most up to the last
// kShownLength characters). The caret and the selection keep their places in
// the whole text where the new part holds them; a new text has its caret at
// the end of the part.
void TAlignEdit::showFrom(qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, std::max<qsizetype>(0, m_text.size() - kShownLength));
    if (offset == m_offset)
        return;
    const bool newText = m_offset < 0;
    const qsizetype caret = newText ? 0 : cursorPosition();
    qsizetype anchor = caret;
    if (!newText && hasSelectedText())
        anchor = caret == m_offset + selectionStart() ? m_offset + selectionEnd() : m_offset + selectionStart();
    m_reshowing = true;
    m_offset = offset;
    QLineEdit::setText(m_text.mid(offset, kShownLength));
    if (!newText) {
        const auto inPart = [&](qsizetype at) {
            return static_cast<int>(std::clamp<qsizetype>(at - offset, 0, QLineEdit::text().size()));
        };
        if (anchor != caret)
            setSelection(inPart(anchor), inPart(caret) - inPart(anchor));
        else
            setCursorPosition(inPart(caret));
    }
    m_reshowing = false;
}

// A caret at either edge of the laid-out part brings the text beyond it in.
void TAlignEdit::followCaret(int, int newPosition)
{
    if (m_reshowing)
        return;
    const bool atStart = newPosition == 0 && m_offset > 0;
    const bool atEnd = newPosition == QLineEdit::text().size() && m_offset + kShownLength < m_text.size();
    if (atStart || atEnd)
        showFrom(m_offset + newPosition - kShownLength / 2);
}

void TAlignEdit::selectWholeText()
{
    selectAll();
    m_wholeSelected = true;
}

void TAlignEdit::copyText()
{
    if (m_wholeSelected)
        QGuiApplication::clipboard()->setText(m_text);
    else
        copy();
}

void TAlignEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::MoveToStartOfLine) || event->matches(QKeySequence::MoveToStartOfDocument)) {
        showFrom(0);
        setCursorPosition(0);
    } else if (event->matches(QKeySequence::MoveToEndOfLine) || event->matches(QKeySequence::MoveToEndOfDocument)) {
        end(false);
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectWholeText();
    } else if (event->matches(QKeySequence::Copy)) {
        copyText();
    } else {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
}

// The control's own edit menu, with Copy and Select All on the whole text.
void TAlignEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return;
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-copy")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &TAlignEdit::copyText);
        } else if (action->objectName() == QLatin1String("select-all")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &TAlignEdit::selectWholeText);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TAlignEdit::focusInEvent(QFocusEvent* event)
{
    const int caret = QLineEdit::cursorPosition();
    QLineEdit::focusInEvent(event);
    if (!m_autoSelect && hasSelectedText()) {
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
