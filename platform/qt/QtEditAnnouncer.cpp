/*
 * Turns a box's edits and caret moves into Qt accessibility events. An edit becomes one event at
 * once, while a caret move is compared with the last one recorded, so a repeated call with the
 * same positions sends nothing.
 */
#include "QtEditAnnouncer.h"

#include <QAccessible>
#include <algorithm>

void TEditAnnouncer::TextChanged(int at, QStringView removed, QStringView inserted) const {
    if (!QAccessible::isActive()) return;
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(box_, at, inserted.toString());
        QAccessible::updateAccessibility(&event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(box_, at, removed.toString());
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(box_, at, removed.toString(), inserted.toString());
        QAccessible::updateAccessibility(&event);
    }
}

// No selection is one state, wherever the caret is.
void TEditAnnouncer::CaretMoved(int caret, int anchor) {
    const int start = anchor != caret ? std::min(anchor, caret) : -1;
    const int end = anchor != caret ? std::max(anchor, caret) : -1;
    if (start != start_ || end != end_) {
        // Caret 7 with anchor 3 tells 3 to 7; dropping that selection at 7 tells the empty range 7
        // to 7 once.
        QAccessibleTextSelectionEvent event(box_, start < 0 ? caret : start, end < 0 ? caret : end);
        event.setCursorPosition(caret);
        QAccessible::updateAccessibility(&event);
    }
    if (caret != caret_) {
        QAccessibleTextCursorEvent event(box_, caret);
        QAccessible::updateAccessibility(&event);
    }
    caret_ = caret;
    start_ = start;
    end_ = end;
}
