// SPDX-License-Identifier: MIT
// The accessible interface of TAlignEdit over its whole text.
#include "ui/AlEditAccessible.h"

#include <algorithm>
#include <mutex>

#include <QAccessibleWidget>

#include "ui/AlEdit.h"

namespace {

// Answers accessibility queries for one edit control straight from that control, keeping no copy
// of its text, caret or selection. Positions go both ways as offsets in the whole text, so a
// reader never meets the laid-out part. The factory below makes these objects once the installer
// has registered it with Qt.
class AlignEditAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AlignEditAccessible(TAlignEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    TAlignEdit* edit() const { return static_cast<TAlignEdit*>(widget()); }

    // The cast matters: the text interface is a second base at its own address, so a plain void
    // pointer to this object would be misread by Qt.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return edit()->wholeText();
        return QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !edit()->isReadOnly();
        state.readOnly = edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // QAccessibleTextInterface, in characters of the whole text.
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        // The outputs are already zero here, so a caller gets an empty range for any index but 0.
        // With anchor 9 and caret 4 the range is 4 to 9.
        if (index != 0 || !hasSelection())
            return;
        *start = static_cast<int>(std::min(anchor(), caret()));
        *end = static_cast<int>(std::max(anchor(), caret()));
    }
    int selectionCount() const override { return hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { edit()->setWholeSelection(start, end); }
    // Collapses the selection onto the caret, which therefore stays where it was.
    void removeSelection(int) override { edit()->setWholeCursorPosition(caret()); }
    void setSelection(int, int start, int end) override { edit()->setWholeSelection(start, end); }
    int cursorPosition() const override { return static_cast<int>(caret()); }
    void setCursorPosition(int position) override { edit()->setWholeCursorPosition(position); }
    QString text(int start, int end) const override
    {
        // A count of -1 would make mid() return the rest of the text; clamping makes start 5, end
        // 4 give an empty string.
        return edit()->wholeText().mid(start, std::max(0, end - start));
    }
    int characterCount() const override { return static_cast<int>(edit()->wholeText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    // Moving the caret brings the position into the laid-out part, and drops any selection.
    void scrollToSubstring(int start, int) override { edit()->setWholeCursorPosition(start); }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }

private:
    qsizetype caret() const { return edit()->wholeCursorPosition(); }
    qsizetype anchor() const { return edit()->wholeAnchor(); }
    bool hasSelection() const { return anchor() != caret(); }
};

QAccessibleInterface* alignEditFactory(const QString& className, QObject* object)
{
    // The class name is what justifies the downcast; for anything else, null leaves the object to
    // Qt's other factories.
    if (className == QLatin1String("TAlignEdit") && object && object->isWidgetType())
        return new AlignEditAccessible(static_cast<TAlignEdit*>(object));
    return nullptr;
}

} // namespace

void installAlignEditAccessibility()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(alignEditFactory); });
}
