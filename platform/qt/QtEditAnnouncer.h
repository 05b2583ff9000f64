#pragma once

#include <QStringView>

class QObject;

// Tells screen readers of a box's changes, as inserted, removed or replaced
// characters, and of each move of its caret or selection once. The changes
// are told only while accessibility is active (otherwise Qt drops them): the
// events carry copies of the text, megabytes for a paste.
class TEditAnnouncer {
public:
    explicit TEditAnnouncer(QObject* box) : box_(box) {}

    void TextChanged(int at, QStringView removed, QStringView inserted) const;
    void CaretMoved(int caret, int anchor);

private:
    QObject* box_;
    // What was last told of the caret and selection (-1: no selection).
    int caret_ = 0;
    int start_ = -1;
    int end_ = -1;
};
