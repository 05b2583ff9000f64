/*
 * Answers a screen reader's questions about an edit box and carries out the changes it asks for.
 * Qt hands the installed factory an object and gets an interface back if it is an edit box; that
 * interface reads from and writes to the box, and holds no text, caret or selection of its own
 * that could go stale. Questions about a character, word or sentence go first to a short copy of
 * the text around the offset, and to the whole text only where that copy can't settle them.
 */
#include "QtEditAccessible.h"

#include "QtStdCtrls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>
#include <optional>

namespace {

// Qt's own answers to "the character, word or sentence at an offset", asked
// of a stretch of text around it rather than of megabytes.
class TTextStretch : public QAccessibleTextInterface {
public:
    // Takes at most 1024 characters on each side of the offset: in a text of 10000, offset 5000
    // gives 3976 up to 6024, and offset 10 gives 0 up to 1034. The offset must lie within the
    // text, which Around checks first.
    TTextStretch(QStringView text, int offset) {
        const int size = static_cast<int>(text.size());
        from_ = std::max(0, offset - Reach);
        const int to = std::min(size, offset + Reach);
        text_ = text.mid(from_, to - from_).toString();
        atEnd_ = to == size;
    }
    using Ask = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*,
                                                      int*) const;
    // Qt's answer, unless it reaches an end of the stretch that is not an
    // end of the text: there the text beyond might belong to it.
    std::optional<QString> Answer(Ask ask, int offset, QAccessible::TextBoundaryType type,
                                  int* start, int* end) const {
        const QString found = (this->*ask)(offset - from_, type, start, end);
        // A negative start is Qt saying there is no such piece; it is no position, so it is passed
        // on unshifted and counts as an answer.
        if (*start < 0) return found;
        // With the stretch at 3976, a word found at 1022 to 1028 is 4998 to 5004 in the text. One
        // starting at 0 might have begun before 3976, so it is refused, and the caller must then
        // ignore start and end, which still count from the stretch.
        if ((*start == 0 && from_ > 0) || (*end >= characterCount() && !atEnd_)) return {};
        *start += from_;
        *end += from_;
        return found;
    }

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return text_.mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(text_.size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int*, int*) const override { return {}; }

private:
    static constexpr int Reach = 1024;
    QString text_;
    int from_ = 0;
    bool atEnd_ = false;
};

// What a screen reader learns of a box: an editable text, its label's name
// (through the label's buddy), its text, caret and selection, and where its
// characters are; and what it may change, as in a line edit.
class TEditAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit TEditAccessible(TQtEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The casts matter: each base has its own place within the object, and a void pointer to
        // another one would have Qt call the wrong functions.
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Edit()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.selectableText = true;
        return s;
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !Edit()->hasSelectedText()) return;
        *start = Edit()->selectionStart();
        *end = Edit()->selectionEnd();
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) Edit()->setCursorPosition(Edit()->cursorPosition());
    }
    void setSelection(int index, int start, int end) override {
        // The interface gives an end, the box takes a length: 5 to 8 becomes 5 and 3.
        if (index == 0) Edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        // An end before the start gives an empty text; mid would take a negative length as
        // everything up to the end.
        return Text().mid(start, std::max(0, end - start)).toString();
    }
    int characterCount() const override { return Edit()->Model().Size(); }
    QRect characterRect(int offset) const override {
        const QRect rect = Edit()->CharacterRect(offset);
        // An invalid rectangle is passed on as an empty one, since mapping it would give it a
        // place on the screen.
        return rect.isValid() ? QRect(Edit()->mapToGlobal(rect.topLeft()), rect.size()) : QRect();
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint at = Edit()->mapFromGlobal(point);
        return Edit()->rect().contains(at) ? Edit()->PositionAt(at) : -1;
    }
    void scrollToSubstring(int start, int end) override {
        // The start is set last, so that the caret ends there and not at the end; the user's own
        // caret does move.
        Edit()->setCursorPosition(end);
        Edit()->setCursorPosition(start);
    }
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        return Around(&QAccessibleTextInterface::textBeforeOffset, offset, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        return Around(&QAccessibleTextInterface::textAfterOffset, offset, type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        return Around(&QAccessibleTextInterface::textAtOffset, offset, type, start, end);
    }

    // Changes, each one edit to undo.
    void deleteText(int start, int end) override { Edit()->ReplaceText(start, end, {}); }
    void insertText(int offset, const QString& text) override {
        Edit()->ReplaceText(offset, offset, text);
    }
    void replaceText(int start, int end, const QString& text) override {
        Edit()->ReplaceText(start, end, text);
    }

private:
    TQtEdit* Edit() const { return static_cast<TQtEdit*>(widget()); }
    QStringView Text() const { return Edit()->TextView(); }

    // Characters, words and sentences from the text around the offset; a
    // line or the whole text from all of it.
    QString Around(TTextStretch::Ask ask, int offset, QAccessible::TextBoundaryType type,
                   int* start, int* end) const {
        const QStringView all = Text();
        if ((type == QAccessible::CharBoundary || type == QAccessible::WordBoundary ||
             type == QAccessible::SentenceBoundary) &&
            offset >= 0 && offset <= all.size()) {
            if (auto found = TTextStretch(all, offset).Answer(ask, offset, type, start, end))
                return *found;
        }
        // Qt's own answer over the whole text, not this class's again.
        using Base = QAccessibleTextInterface;
        // Named by class, since calling through ask on this object would reach the overrides
        // above, which call Around again without end.
        if (ask == &Base::textBeforeOffset) return Base::textBeforeOffset(offset, type, start, end);
        if (ask == &Base::textAfterOffset) return Base::textAfterOffset(offset, type, start, end);
        return Base::textAtOffset(offset, type, start, end);
    }
};

// Null for other objects lets Qt try its other factories; the unchecked cast in Edit relies on
// this test.
QAccessibleInterface* EditAccessibleFactory(const QString&, QObject* object) {
    if (auto* edit = dynamic_cast<TQtEdit*>(object)) return new TEditAccessible(edit);
    return nullptr;
}

} // namespace

void InstallEditAccessibility() {
    QAccessible::installFactory(EditAccessibleFactory);
}
