// SPDX-License-Identifier: MIT
// TAlignEdit: a single-line edit control with a settable text alignment.
#pragma once

#include <QLineEdit>

// The control holds any length of text, but lays out at most kShownLength
// characters of it, around the caret: a line of millions of characters would
// cost a second of layout at every change. text(), setText(), cursorPosition()
// and end() hide QLineEdit's and work on the whole text, as do the display's
// own Copy and Select All; the accessible value of a longer text is the part
// laid out.
class TAlignEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(TAlignment Alignment READ alignmentSetting WRITE setAlignmentSetting)
    // When false, the text is not selected as the control receives the focus.
    Q_PROPERTY(bool AutoSelect READ autoSelect WRITE setAutoSelect)

public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)

    // Far more characters than the display is wide in pixels.
    static constexpr qsizetype kShownLength = 4096;

    explicit TAlignEdit(QWidget* parent = nullptr);

    TAlignment alignmentSetting() const { return m_alignment; }
    // A new value takes effect at once; the value already set does nothing.
    void setAlignmentSetting(TAlignment alignment);

    bool autoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool on) { m_autoSelect = on; }

    // The text up to its first NUL, as the Windows edit control keeps it.
    void setText(const QString& text);
    QString text() const { return m_text; }
    int cursorPosition() const { return static_cast<int>(m_offset) + QLineEdit::cursorPosition(); }
    void end(bool mark);
    // Where the laid-out part starts in the text.
    qsizetype shownOffset() const { return m_offset; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showFrom(qsizetype offset);
    void followCaret(int oldPosition, int newPosition);
    void selectWholeText();
    void copyText();

    QString m_text;
    qsizetype m_offset = 0;  // of the laid-out part in m_text
    bool m_wholeSelected = false;
    bool m_reshowing = false;
    TAlignment m_alignment = taLeftJustify;
    bool m_autoSelect = true;
};
