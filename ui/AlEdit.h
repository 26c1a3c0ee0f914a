// SPDX-License-Identifier: MIT
// TAlignEdit: a single-line edit control with a settable text alignment.
#pragma once

#include <QLineEdit>

class TAlignEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(TAlignment Alignment READ alignmentSetting WRITE setAlignmentSetting)
    // When false, the text is not selected as the control receives the focus.
    Q_PROPERTY(bool AutoSelect READ autoSelect WRITE setAutoSelect)

public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)

    explicit TAlignEdit(QWidget* parent = nullptr);

    TAlignment alignmentSetting() const { return m_alignment; }
    // A new value takes effect at once; the value already set does nothing.
    void setAlignmentSetting(TAlignment alignment);

    bool autoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool on) { m_autoSelect = on; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    TAlignment m_alignment = taLeftJustify;
    bool m_autoSelect = true;
};
