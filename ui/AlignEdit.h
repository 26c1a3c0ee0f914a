// SPDX-License-Identifier: MIT
// TAlignEdit: a single-line edit control with a settable text alignment.
#pragma once

#include <QLineEdit>

// The control holds any length of text, but lays out at most kShownLength
// characters of it, around the caret: a line of millions of characters would
// cost a second of layout at every change. The whole text, its caret and its
// selection are the members named "whole"; QLineEdit's own text(), setText(),
// cursorPosition(), selectedText() and the signals textChanged,
// cursorPositionChanged and selectionChanged speak of the laid-out part only.
// Copy, Select All, the X11 primary selection and the accessible text all
// take the whole text.
class TAlignEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(TAlignment Alignment READ alignmentSetting WRITE setAlignmentSetting)
    // When false, the text is not selected as the control receives the focus.
    Q_PROPERTY(bool AutoSelect READ autoSelect WRITE setAutoSelect)
    Q_PROPERTY(QString wholeText READ wholeText WRITE setWholeText NOTIFY wholeTextChanged)

public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)

    // Far more characters than the display is wide in pixels.
    static constexpr qsizetype kShownLength = 4096;

    // Where the laid-out part of a text of size characters starts, when the
    // part started at current and the caret is now at caret: the same part
    // while the caret stays inside it (or at an end of the text it reaches),
    // else a part centred on the caret, kept inside the text.
    static qsizetype shownPartStart(qsizetype size, qsizetype caret, qsizetype current,
                                    qsizetype length = kShownLength) noexcept;

    explicit TAlignEdit(QWidget* parent = nullptr);

    TAlignment alignmentSetting() const { return m_alignment; }
    // A new value takes effect at once; the value already set does nothing.
    void setAlignmentSetting(TAlignment alignment);

    bool autoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool on) { m_autoSelect = on; }

    QString wholeText() const { return m_text; }
    // The display rule: the text up to its first NUL, as the Windows edit
    // control keeps it; an unchanged text does nothing. A new text has its
    // caret at its end.
    void setWholeText(const QString& text);
    qsizetype wholeCursorPosition() const { return m_caret; }
    // The fixed end of the selection; the caret when nothing is selected.
    qsizetype wholeAnchor() const { return m_anchor; }
    void setWholeCursorPosition(qsizetype position) { setWholeSelection(position, position); }
    // The selection from anchor to caret (either order), both in the whole text.
    void setWholeSelection(qsizetype anchor, qsizetype caret);
    QString selectedWholeText() const;
    void selectWholeText() { setWholeSelection(0, m_text.size()); }
    void copyWholeSelection() const;
    // Where the laid-out part starts in the text.
    qsizetype shownOffset() const { return m_offset; }

signals:
    void wholeTextChanged(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut(qsizetype offset);
    void partChanged();
    void extendWordBeyondPart();
    void publishSelection() const;

    QString m_text;
    qsizetype m_offset = 0;  // of the laid-out part in m_text
    qsizetype m_anchor = 0;  // the selection in m_text; no selection when equal
    qsizetype m_caret = 0;
    bool m_reshowing = false;
    bool m_holdingPart = false;  // the part stays while QLineEdit selects a word
    TAlignment m_alignment = taLeftJustify;
    bool m_autoSelect = true;
};
