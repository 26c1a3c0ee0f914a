// SPDX-License-Identifier: MIT
// The accessible interface of TAlignEdit over its whole text.
#include "ui/AlignEditAccessible.h"

#include <algorithm>
#include <mutex>

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

#include "ui/AlignEdit.h"

namespace {

// Gives assistive technologies a text interface over the whole text of a TAlignEdit, and puts
// events about that text in place of the control's own. A factory creates the interface when Qt
// asks for one, and each answer is read afresh from the widget, with no copy kept. Accessibility
// events pass through an update handler that drops text events about a TAlignEdit unless the
// announcing flag is set; the announce functions work out their events and send them under that
// flag. A table of the caret and anchor last told, per display, prevents repeats.
class AlignEditAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AlignEditAccessible(TAlignEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    TAlignEdit* edit() const { return static_cast<TAlignEdit*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast comes before the conversion to void* because the text interface is a second
        // base class: its address differs from that of the object, and the caller uses the pointer
        // as it stands.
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
        // At most one selection exists, so any index but 0 yields the empty range 0, 0. The anchor
        // may lie after the caret: anchor 5 and caret 2 give 2 to 5.
        if (index != 0 || !hasSelection())
            return;
        *start = static_cast<int>(std::min(anchor(), caret()));
        *end = static_cast<int>(std::max(anchor(), caret()));
    }
    int selectionCount() const override { return hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { edit()->setWholeSelection(start, end); }
    void removeSelection(int) override { edit()->setWholeCursorPosition(caret()); }
    void setSelection(int, int start, int end) override { edit()->setWholeSelection(start, end); }
    int cursorPosition() const override { return static_cast<int>(caret()); }
    void setCursorPosition(int position) override { edit()->setWholeCursorPosition(position); }
    QString text(int start, int end) const override
    {
        // An end before start gives length 0 and so an empty string; mid itself stops at the end
        // of the text.
        return edit()->wholeText().mid(start, std::max(0, end - start));
    }
    int characterCount() const override { return static_cast<int>(edit()->wholeText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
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
    // The class name is checked before the static_cast, which verifies nothing itself. Returning
    // null lets Qt go on looking for another interface. Qt owns the object returned.
    if (className == QLatin1String("TAlignEdit") && object && object->isWidgetType())
        return new AlignEditAccessible(static_cast<TAlignEdit*>(object));
    return nullptr;
}

// Set while the display's own events are sent.
bool announcing = false;
// The handler installed before ours, if any; else the platform's bridge takes the events.
QAccessible::UpdateHandler previousHandler = nullptr;

bool isPartEvent(const QAccessibleEvent* event)
{
    // Only these five types are held back; focus, state and other events about the display still
    // go through.
    switch (event->type()) {
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
        return qobject_cast<TAlignEdit*>(event->object()) != nullptr;
    default:
        return false;
    }
}

void passOn(QAccessibleEvent* event)
{
    // A handler that was there before ours keeps receiving the events, and is then responsible for
    // them.
    if (previousHandler) {
        previousHandler(event);
        return;
    }
    // With no handler installed, updateAccessibility hands the event to the platform.
    const QAccessible::UpdateHandler ours = QAccessible::installUpdateHandler(nullptr);
    // Our handler must be out of place during this call, or the event would come back to
    // filterUpdates and recurse without end.
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(ours);
}

void filterUpdates(QAccessibleEvent* event)
{
    if (!announcing && isPartEvent(event))
        return;
    passOn(event);
}

void send(QAccessibleEvent&& event)
{
    announcing = true;
    // The handler runs inside this call, so the flag is set exactly while our own event goes
    // through filterUpdates.
    QAccessible::updateAccessibility(&event);
    announcing = false;
}

// The caret and anchor last told of, per display.
struct Told {
    qsizetype caret = -1;
    qsizetype anchor = -1;
};
QHash<const TAlignEdit*, Told>& told()
{
    static QHash<const TAlignEdit*, Told> byDisplay;
    return byDisplay;
}

void tellCaret(TAlignEdit* edit)
{
    const qsizetype caret = edit->wholeCursorPosition();
    const qsizetype anchor = edit->wholeAnchor();
    // Connected only at a display's first entry, so once per display. Removing the entry on
    // destruction keeps a later display at the same address from inheriting old positions.
    if (!told().contains(edit))
        QObject::connect(edit, &QObject::destroyed, [edit] { told().remove(edit); });
    // Recorded before sending, so a call to announceWholeCaret made while the event is handled
    // finds the position already told.
    told()[edit] = {caret, anchor};
    if (anchor == caret) {
        send(QAccessibleTextCursorEvent(edit, static_cast<int>(caret)));
        return;
    }
    QAccessibleTextSelectionEvent selection(edit, static_cast<int>(std::min(anchor, caret)),
                                            static_cast<int>(std::max(anchor, caret)));
    selection.setCursorPosition(static_cast<int>(caret));
    send(std::move(selection));
}

} // namespace

void installAlignEditAccessibility()
{
    static std::once_flag installed;
    // A second installation would get filterUpdates back as the previous handler, and passOn would
    // then call itself endlessly.
    std::call_once(installed, [] {
        QAccessible::installFactory(alignEditFactory);
        previousHandler = QAccessible::installUpdateHandler(filterUpdates);
    });
}

void announceWholeText(TAlignEdit* edit, const QString& before)
{
    // With no assistive technology listening, the comparison of the two texts is spared.
    if (!QAccessible::isActive())
        return;
    const QString& after = edit->wholeText();
    // The common start and end stay; what lies between was replaced.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype start = 0;
    while (start < shorter && before[start] == after[start])
        ++start;
    qsizetype end = 0;
    // The bound keeps the common end from overlapping the common start. From "11" to "111", start
    // is 2 and end stays 0, so one "1" is inserted at 2; unbounded, end would reach 2 and the
    // removed length would be -2.
    while (end < shorter - start && before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    // From "12,5" to "12,75", start is 3 and end is 1: nothing is removed and "7" is inserted at
    // 3, which makes an insert event.
    const QString removed = before.mid(start, before.size() - start - end);
    const QString inserted = after.mid(start, after.size() - start - end);
    const auto at = static_cast<int>(start);
    const auto caret = static_cast<int>(edit->wholeCursorPosition());
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(edit, at, inserted);
        event.setCursorPosition(caret);
        send(std::move(event));
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(edit, at, removed);
        event.setCursorPosition(caret);
        send(std::move(event));
    } else {
        QAccessibleTextUpdateEvent event(edit, at, removed, inserted);
        event.setCursorPosition(caret);
        send(std::move(event));
    }
    // Sent even if the caret's number is unchanged, since the text around it has changed; it also
    // refreshes the table for announceWholeCaret.
    tellCaret(edit);
}

void announceWholeCaret(TAlignEdit* edit)
{
    if (!QAccessible::isActive())
        return;
    const auto found = told().constFind(edit);
    // Both ends are compared, as a selection can change by its anchor alone. A display not yet in
    // the table is told of at once.
    if (found != told().cend() && found->caret == edit->wholeCursorPosition() && found->anchor == edit->wholeAnchor())
        return;
    tellCaret(edit);
}
