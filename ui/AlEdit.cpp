// SPDX-License-Identifier: MIT
// TAlignEdit: alignment mapped onto QLineEdit, no length limit, optional select-on-focus.
#include "ui/AlEdit.h"

#include <limits>

#include <QFocusEvent>

TAlignEdit::TAlignEdit(QWidget* parent) : QLineEdit(parent)
{
    // QLineEdit cuts text at 32767 characters by default; the display has no limit.
    setMaxLength(std::numeric_limits<int>::max());
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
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

void TAlignEdit::focusInEvent(QFocusEvent* event)
{
    const int caret = cursorPosition();
    QLineEdit::focusInEvent(event);
    if (!m_autoSelect && hasSelectedText()) {
        deselect();
        setCursorPosition(caret);
    }
}
