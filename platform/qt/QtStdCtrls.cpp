#include "QtStdCtrls.h"

#include "QtGraphics.h"
#include "StdCtrls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTimerEvent>
#include <algorithm>
#include <optional>

namespace {
constexpr int BorderHeight = 1;
constexpr int EdgeWidth = 2; // the sunken edge: two lines of two tones
constexpr int CaretWidth = 1;
// Input methods see this much text either side of the caret, not megabytes.
constexpr int SurroundingText = 256;

bool IsLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

// A single-line box takes the first line of what is typed or pasted.
QString FirstLine(const QString& text) {
    const auto brk = std::find_if(text.cbegin(), text.cend(), IsLineBreak);
    return brk == text.cend() ? text : text.left(static_cast<int>(brk - text.cbegin()));
}

// What a key gives to type: any character but a control character, and
// nothing from a key with Ctrl, Alt or Meta, which belong to the menus;
// AltGr (Ctrl and Alt) types, and so do format characters such as the
// zero-width non-joiner, whatever the modifiers, as in a line edit.
bool IsTyped(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty()) return false;
    bool format = true;
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category != QChar::Other_Format) format = false;
        if (!QChar::isPrint(c) && category != QChar::Other_Format &&
            category != QChar::Other_PrivateUse)
            return false;
    }
    if (format) return true;
    const Qt::KeyboardModifiers mods =
        event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return mods == Qt::NoModifier || mods == (Qt::ControlModifier | Qt::AltModifier);
}

// Word steps as a line edit takes them (Qt's text layout): a run of
// punctuation is a word of its own, and spaces after a word belong to it.
bool IsSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == QChar::Nbsp || c == QChar::LineSeparator;
}

bool IsSeparator(QChar c) {
    switch (c.unicode()) {
    case '.':
    case ',':
    case '?':
    case '!':
    case '@':
    case '#':
    case '$':
    case ':':
    case ';':
    case '-':
    case '<':
    case '>':
    case '[':
    case ']':
    case '(':
    case ')':
    case '{':
    case '}':
    case '=':
    case '/':
    case '+':
    case '%':
    case '&':
    case '^':
    case '*':
    case '\'':
    case '"':
    case '`':
    case '~':
    case '|':
        return true;
    default:
        return false;
    }
}

int NextWordStart(const QString& text, int position) {
    const int size = static_cast<int>(text.size());
    if (position < size && IsSeparator(text[position])) {
        while (position < size && IsSeparator(text[position]))
            ++position;
    } else {
        while (position < size && !IsSpace(text[position]) && !IsSeparator(text[position]))
            ++position;
    }
    while (position < size && IsSpace(text[position]))
        ++position;
    return position;
}

int PreviousWordStart(const QString& text, int position) {
    while (position > 0 && IsSpace(text[position - 1]))
        --position;
    if (position > 0 && IsSeparator(text[position - 1])) {
        while (position > 0 && IsSeparator(text[position - 1]))
            --position;
    } else {
        while (position > 0 && !IsSpace(text[position - 1]) && !IsSeparator(text[position - 1]))
            --position;
    }
    return position;
}

// Qt's own answers to "the character, word or sentence at an offset", asked
// of a stretch of text around it rather than of megabytes.
class TTextStretch : public QAccessibleTextInterface {
public:
    TTextStretch(const QString& text, int offset) {
        const int size = static_cast<int>(text.size());
        from_ = std::max(0, offset - Reach);
        const int to = std::min(size, offset + Reach);
        text_ = text.mid(from_, to - from_);
        atEnd_ = to == size;
    }
    using Ask = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*,
                                                      int*) const;
    // Qt's answer, unless it reaches an end of the stretch that is not an
    // end of the text: there the text beyond might belong to it.
    std::optional<QString> Answer(Ask ask, int offset, QAccessible::TextBoundaryType type,
                                  int* start, int* end) const {
        const QString found = (this->*ask)(offset - from_, type, start, end);
        if (*start < 0) return found;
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

    // The text.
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
        if (index == 0) Edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        return Edit()->text().mid(start, std::max(0, end - start));
    }
    int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
    QRect characterRect(int offset) const override {
        const QRect rect = Edit()->CharacterRect(offset);
        return rect.isValid() ? QRect(Edit()->mapToGlobal(rect.topLeft()), rect.size()) : QRect();
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint at = Edit()->mapFromGlobal(point);
        return Edit()->rect().contains(at) ? Edit()->PositionAt(at) : -1;
    }
    void scrollToSubstring(int start, int end) override {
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

    // Characters, words and sentences from the text around the offset; a
    // line or the whole text from all of it.
    QString Around(TTextStretch::Ask ask, int offset, QAccessible::TextBoundaryType type,
                   int* start, int* end) const {
        const QString& all = Edit()->text();
        if ((type == QAccessible::CharBoundary || type == QAccessible::WordBoundary ||
             type == QAccessible::SentenceBoundary) &&
            offset >= 0 && offset <= all.size()) {
            if (auto found = TTextStretch(all, offset).Answer(ask, offset, type, start, end))
                return *found;
        }
        // Qt's own answer over the whole text, not this class's again.
        using Base = QAccessibleTextInterface;
        if (ask == &Base::textBeforeOffset) return Base::textBeforeOffset(offset, type, start, end);
        if (ask == &Base::textAfterOffset) return Base::textAfterOffset(offset, type, start, end);
        return Base::textAtOffset(offset, type, start, end);
    }
};

QAccessibleInterface* EditAccessibleFactory(const QString&, QObject* object) {
    if (auto* edit = dynamic_cast<TQtEdit*>(object)) return new TEditAccessible(edit);
    return nullptr;
}
} // namespace

TQtLabel* QtOf(const TLabel* label) {
    return static_cast<TQtLabel*>(label->Native());
}

TQtEdit* QtOf(const TEdit* edit) {
    return static_cast<TQtEdit*>(edit->Native());
}

TQtLabel::TQtLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

std::string TQtLabel::Text() const {
    return text().toStdString();
}

void TQtLabel::SetText(const std::string& text) {
    setText(QString::fromStdString(text));
}

TBounds TQtLabel::Bounds() const {
    return {x(), y(), width(), height()};
}

void TQtLabel::SetBounds(const TBounds& b) {
    setGeometry(b.Left, b.Top, b.Width, b.Height);
}

TBounds TQtLabel::Extent(const std::string& text) const {
    return {0, 0, QFontMetrics(font()).horizontalAdvance(QString::fromStdString(text)),
            TextHeight(font())};
}

// ---- TQtEdit: text and selection ----

TQtEdit::TQtEdit(QWidget* parent) : QWidget(parent) {
    static const bool factoryInstalled = (QAccessible::installFactory(EditAccessibleFactory), true);
    (void)factoryInstalled;
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::IBeamCursor);
}

// A text written by the program shows from its start, with the caret there,
// and cannot be undone.
void TQtEdit::setText(const QString& value) {
    if (value == text_) return;
    const QString old = text_;
    text_ = value;
    TellTextChanged(0, old, text_);
    undo_ = {};
    typing_ = false;
    cursor_ = anchor_ = first_ = 0;
    Changed();
}

int TQtEdit::BoxHeight(const QFont& font) {
    return TextHeight(font) + 8 * BorderHeight;
}

TBounds TQtEdit::Bounds() const {
    return {x(), y(), width(), height()};
}

void TQtEdit::SetBounds(const TBounds& b) {
    setGeometry(b.Left, b.Top, b.Width, b.Height);
}

QString TQtEdit::selectedText() const {
    return text_.mid(selectionStart(), selectionEnd() - selectionStart());
}

void TQtEdit::setSelection(int start, int length) {
    const int size = static_cast<int>(text_.size());
    anchor_ = std::clamp(start, 0, size);
    cursor_ = std::clamp(start + length, 0, size);
    typing_ = false;
    RestartBlink();
}

void TQtEdit::selectAll() {
    anchor_ = 0;
    cursor_ = static_cast<int>(text_.size());
    typing_ = false;
    RestartBlink();
}

void TQtEdit::Insert(const QString& text) {
    const QString line = FirstLine(text);
    if (line.isEmpty() && !hasSelectedText()) return;
    Replace(selectionStart(), selectionEnd(), line);
}

// Typed text and input method commits: a run of them is one edit to undo.
void TQtEdit::Type(const QString& text) {
    const QString line = FirstLine(text);
    if (line.isEmpty() && !hasSelectedText()) return;
    Replace(selectionStart(), selectionEnd(), line, true);
}

// One step of undo, as the classic box keeps: undoing twice redoes. An
// undone deletion of a selection comes back selected.
void TQtEdit::Undo() {
    if (!undo_.valid) return;
    text_.replace(undo_.at, undo_.inserted.size(), undo_.removed);
    TellTextChanged(undo_.at, undo_.inserted, undo_.removed);
    std::swap(undo_.removed, undo_.inserted);
    std::swap(undo_.cursorBefore, undo_.cursorAfter);
    std::swap(undo_.anchorBefore, undo_.anchorAfter);
    cursor_ = undo_.cursorAfter;
    anchor_ = undo_.anchorAfter;
    typing_ = false;
    Changed();
}

void TQtEdit::MoveTo(int position, bool extend) {
    cursor_ = std::clamp(position, 0, static_cast<int>(text_.size()));
    if (!extend) anchor_ = cursor_;
    typing_ = false;
    if (!preedit_.isEmpty()) ViewChanged(); // the composition stands at the caret
    RestartBlink();
}

void TQtEdit::Replace(int from, int to, const QString& with, bool typing) {
    if (from == to && with.isEmpty()) return;
    const int end = from + static_cast<int>(with.size());
    const QString removed = text_.mid(from, to - from);
    if (typing && typing_ && undo_.valid && from == to && from == cursor_ && anchor_ == cursor_ &&
        from == undo_.at + undo_.inserted.size()) {
        undo_.inserted += with;
    } else {
        undo_ = {true, from, removed, with, cursor_, anchor_, 0, 0};
    }
    undo_.cursorAfter = undo_.anchorAfter = end;
    text_.replace(from, to - from, with);
    cursor_ = anchor_ = end;
    typing_ = typing;
    TellTextChanged(from, removed, with);
    Changed();
}

void TQtEdit::DeleteSelection() {
    Replace(selectionStart(), selectionEnd(), {});
}

void TQtEdit::Copy(bool primarySelection) const {
    if (!hasSelectedText()) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (primarySelection && !clipboard->supportsSelection()) return;
    clipboard->setText(selectedText(),
                       primarySelection ? QClipboard::Selection : QClipboard::Clipboard);
}

// Positions step over whole characters as the reader sees them (grapheme
// clusters: a letter with its accents, a flag, a family emoji), looked for
// in a window around the position, never through megabytes.
namespace {
constexpr int ClusterWindow = 64;
}

int TQtEdit::NextPosition(int position) const {
    const int size = static_cast<int>(text_.size());
    if (position >= size) return size;
    const int from = std::max(0, position - ClusterWindow);
    const int to = std::min(size, position + ClusterWindow);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text_.constData() + from, to - from);
    finder.setPosition(position - from);
    const qsizetype next = finder.toNextBoundary();
    return next < 0 ? to : from + static_cast<int>(next);
}

int TQtEdit::PreviousPosition(int position) const {
    if (position <= 0) return 0;
    const int size = static_cast<int>(text_.size());
    position = std::min(position, size);
    const int from = std::max(0, position - ClusterWindow);
    const int to = std::min(size, position + ClusterWindow);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text_.constData() + from, to - from);
    finder.setPosition(position - from);
    const qsizetype previous = finder.toPreviousBoundary();
    return previous < 0 ? from : from + static_cast<int>(previous);
}

// The nearest boundary between characters at or after a position.
int TQtEdit::ClusterStart(int position) const {
    const int size = static_cast<int>(text_.size());
    if (position <= 0 || position >= size) return std::clamp(position, 0, size);
    const int previous = PreviousPosition(position);
    const int next = NextPosition(previous);
    return next == position ? position : next;
}

int TQtEdit::NextWord(int position) const {
    return NextWordStart(text_, position);
}

int TQtEdit::PreviousWord(int position) const {
    return PreviousWordStart(text_, position);
}

void TQtEdit::Changed() {
    ViewChanged();
    RestartBlink();
}

// A screen reader hears of every change of the text, as inserted, removed
// or replaced characters, and of every move of the caret or selection.
// Sent whether or not one listens (Qt drops them then): the events share
// the strings they carry, and a test can listen without a screen reader.
void TQtEdit::TellTextChanged(int at, const QString& removed, const QString& inserted) {
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(this, at, inserted);
        QAccessible::updateAccessibility(&event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, at, removed);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(this, at, removed, inserted);
        QAccessible::updateAccessibility(&event);
    }
}

void TQtEdit::TellCaretMoved() {
    // No selection is one state, wherever the caret is.
    const int start = hasSelectedText() ? selectionStart() : -1;
    const int end = hasSelectedText() ? selectionEnd() : -1;
    if (start != toldStart_ || end != toldEnd_) {
        QAccessibleTextSelectionEvent event(this, start < 0 ? cursor_ : start,
                                            end < 0 ? cursor_ : end);
        event.setCursorPosition(cursor_);
        QAccessible::updateAccessibility(&event);
    }
    if (cursor_ != toldCursor_) {
        QAccessibleTextCursorEvent event(this, cursor_);
        QAccessible::updateAccessibility(&event);
    }
    toldCursor_ = cursor_;
    toldStart_ = start;
    toldEnd_ = end;
}

// Where a character of the text is drawn, in the box; an empty rectangle
// for one out of view.
QRect TQtEdit::CharacterRect(int position) const {
    if (position < first_ || position >= text_.size()) return {};
    View();
    if (position >= viewEnd_) return {};
    const QTextLine line = View().lineAt(0);
    const qreal x0 = line.cursorToX(LayoutPosition(position));
    const qreal x1 = line.cursorToX(LayoutPosition(NextPosition(position)));
    const QRect area = TextRect();
    return QRectF(area.left() + std::min(x0, x1), TextTop(), std::abs(x1 - x0), TextHeight(font()))
        .toAlignedRect();
}

// A change from another program (a screen reader, say): one edit, as typed.
void TQtEdit::ReplaceText(int from, int to, const QString& text) {
    const int size = static_cast<int>(text_.size());
    from = std::clamp(from, 0, size);
    to = std::clamp(to, from, size);
    Replace(from, to, FirstLine(text));
}

// ---- TQtEdit: what is in view ----

QRect TQtEdit::TextRect() const {
    return rect().adjusted(EdgeWidth, EdgeWidth, -EdgeWidth, -EdgeWidth);
}

int TQtEdit::TextTop() const {
    const QRect r = TextRect();
    return r.top() + (r.height() - TextHeight(font())) / 2;
}

namespace {
// Left to right as a whole, whatever the direction of the runs in it, with
// the spaces at its end, as a line edit lays its text out.
void LayOutLine(QTextLayout& layout) {
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}
} // namespace

// The width of a stretch of the text laid out on its own, as the view lays
// it out when the stretch starts the view.
qreal TQtEdit::Width(int from, int to) const {
    if (to <= from) return 0;
    QTextLayout layout(text_.mid(from, to - from), font(), this);
    LayOutLine(layout);
    return layout.lineAt(0).naturalTextWidth();
}

qreal TQtEdit::PreeditWidth() const {
    if (preedit_.isEmpty()) return 0;
    QTextLayout layout(preedit_, font(), this);
    LayOutLine(layout);
    return layout.lineAt(0).naturalTextWidth();
}

// Every character but a few (accents, joiners) is at least a pixel wide:
// this many are enough to fill the view, ended at a character boundary.
int TQtEdit::ViewEnd() const {
    const int size = static_cast<int>(text_.size());
    const int end = std::min(size, first_ + TextRect().width() + 16);
    return ClusterStart(end);
}

// The characters in view laid out as one line, any composition from the
// input method drawn at the caret with its formats.
const QTextLayout& TQtEdit::View() const {
    if (view_ && viewFirst_ == first_) return *view_;
    viewFirst_ = first_;
    viewEnd_ = ViewEnd();
    view_ = std::make_unique<QTextLayout>(text_.mid(first_, viewEnd_ - first_), font(), this);
    if (!preedit_.isEmpty() && cursor_ >= first_ && cursor_ <= viewEnd_) {
        view_->setPreeditArea(cursor_ - first_, preedit_);
        QList<QTextLayout::FormatRange> formats = preeditFormats_;
        for (QTextLayout::FormatRange& range : formats)
            range.start += cursor_ - first_;
        view_->setFormats(formats);
    }
    LayOutLine(*view_);
    return *view_;
}

void TQtEdit::ViewChanged() {
    view_.reset();
    update();
}

// Where a position of the text is in the view's layout, the composition
// standing at the caret.
int TQtEdit::LayoutPosition(int position) const {
    const int at = std::clamp(position, first_, viewEnd_) - first_;
    return at + (!preedit_.isEmpty() && position > cursor_ ? static_cast<int>(preedit_.size()) : 0);
}

qreal TQtEdit::CaretX() const {
    const QTextLine line = View().lineAt(0);
    return line.cursorToX(LayoutPosition(cursor_) + preeditCursor_);
}

void TQtEdit::ScrollToCursor() {
    const int room = std::max(0, TextRect().width() - CaretWidth);
    const int size = static_cast<int>(text_.size());
    const qreal preedit = PreeditWidth();
    first_ = std::clamp(first_, 0, size);
    if (cursor_ < first_) {
        first_ = cursor_;
    } else if (cursor_ - first_ > room || Width(first_, cursor_) + preedit > room) {
        // The first start from which the text up to the caret fits.
        int lo = std::max(first_, cursor_ - room);
        int hi = cursor_;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (Width(mid, cursor_) + preedit <= room)
                hi = mid;
            else
                lo = mid + 1;
        }
        first_ = lo;
    }
    first_ = std::min(ClusterStart(first_), cursor_);
    // When the end of the text is in view and leaves room, the view moves
    // back to fill the box, as a line edit's does.
    if (first_ > 0 && size - first_ <= room && Width(first_, size) + preedit < room) {
        int lo = std::max(0, size - room - 1);
        int hi = first_;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (Width(mid, size) + preedit <= room)
                hi = mid;
            else
                lo = mid + 1;
        }
        first_ = ClusterStart(lo);
    }
}

int TQtEdit::PositionAt(QPoint point) const {
    const qreal x = point.x() - TextRect().left();
    const int size = static_cast<int>(text_.size());
    if (x < 0) {
        // Past the left edge, the position as far before the view as the
        // point is: a drag scrolls back as fast as it scrolls on.
        int lo = std::max(0, first_ - static_cast<int>(-x) - 1);
        int hi = first_;
        while (lo < hi) {
            const int mid = lo + (hi - lo + 1) / 2;
            if (Width(mid, first_) >= -x)
                lo = mid;
            else
                hi = mid - 1;
        }
        return ClusterStart(lo);
    }
    const QTextLine line = View().lineAt(0);
    if (x > line.naturalTextWidth() && viewEnd_ < size) {
        // Past the text in view, as when a drag goes on past the right edge.
        const int end = ClusterStart(std::min(size, first_ + static_cast<int>(x) + 16));
        QTextLayout layout(text_.mid(first_, end - first_), font(), this);
        LayOutLine(layout);
        return first_ + layout.lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
    }
    int at = line.xToCursor(x, QTextLine::CursorBetweenCharacters);
    if (!preedit_.isEmpty() && at > cursor_ - first_)
        at = std::max(cursor_ - first_, at - static_cast<int>(preedit_.size()));
    return first_ + at;
}

void TQtEdit::paintEvent(QPaintEvent*) {
    ScrollToCursor();
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Base));

    // The classic sunken edge: shadow outside and dark shadow inside along
    // the top and left, highlight outside and light inside along the rest.
    const int r = width() - 1;
    const int b = height() - 1;
    const auto line = [&](QPalette::ColorRole role, QLine l) {
        p.setPen(pal.color(role));
        p.drawLine(l);
    };
    line(QPalette::Dark, {0, 0, r - 1, 0});
    line(QPalette::Dark, {0, 0, 0, b - 1});
    line(QPalette::Light, {0, b, r, b});
    line(QPalette::Light, {r, 0, r, b});
    line(QPalette::Shadow, {1, 1, r - 2, 1});
    line(QPalette::Shadow, {1, 1, 1, b - 2});
    line(QPalette::Midlight, {1, b - 1, r - 1, b - 1});
    line(QPalette::Midlight, {r - 1, 1, r - 1, b - 1});

    const QRect area = TextRect();
    p.setClipRect(area);
    const QTextLayout& layout = View();
    // The selection is hidden while another control has the focus; the
    // layout marks the glyphs of its characters, wherever a right-to-left
    // run puts them.
    QList<QTextLayout::FormatRange> selections;
    if (hasFocus() && hasSelectedText()) {
        const int from = LayoutPosition(selectionStart());
        const int to = LayoutPosition(selectionEnd());
        if (from < to) {
            QTextLayout::FormatRange range;
            range.start = from;
            range.length = to - from;
            range.format.setBackground(pal.brush(QPalette::Highlight));
            range.format.setForeground(pal.brush(QPalette::HighlightedText));
            selections.append(range);
        }
    }
    p.setPen(pal.color(QPalette::Text));
    layout.draw(&p, QPointF(area.left(), TextTop()), selections, area);
    if (hasFocus() && caretShown_) {
        const int x = area.left() + qRound(CaretX());
        p.fillRect(QRect(x, TextTop(), CaretWidth, TextHeight(font())), pal.color(QPalette::Text));
    }
}

// ---- TQtEdit: keyboard, mouse, focus ----

// A selection made by the keyboard reaches the primary selection too, as
// one made by the mouse.
void TQtEdit::keyPressEvent(QKeyEvent* event) {
    const int cursor = cursor_;
    const int anchor = anchor_;
    HandleKey(event);
    if ((cursor != cursor_ || anchor != anchor_) && hasSelectedText()) Copy(true);
}

void TQtEdit::HandleKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, {}, {}, event->modifiers());
        contextMenuEvent(&menu);
        return event->accept();
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::Copy)) {
        Copy(false);
    } else if (event->matches(QKeySequence::Cut)) {
        Copy(false);
        DeleteSelection();
    } else if (event->matches(QKeySequence::Paste)) {
        Insert(clipboard->text());
    } else if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        Undo();
    } else {
        switch (event->key()) {
        // From the caret, whether or not there is a selection, as a line
        // edit moves.
        case Qt::Key_Left:
            MoveTo(ctrl ? PreviousWord(cursor_) : PreviousPosition(cursor_), shift);
            break;
        case Qt::Key_Right:
            MoveTo(ctrl ? NextWord(cursor_) : NextPosition(cursor_), shift);
            break;
        case Qt::Key_Home:
            MoveTo(0, shift);
            break;
        case Qt::Key_End:
            MoveTo(static_cast<int>(text_.size()), shift);
            break;
        case Qt::Key_Backspace:
            if (ctrl) {
                MoveTo(PreviousWord(cursor_), true);
                DeleteSelection();
            } else if (hasSelectedText()) {
                DeleteSelection();
            } else {
                Replace(PreviousPosition(cursor_), cursor_, {});
            }
            break;
        case Qt::Key_Delete:
            if (ctrl) {
                MoveTo(NextWord(cursor_), true);
                DeleteSelection();
            } else if (hasSelectedText()) {
                if (shift) Copy(false);
                DeleteSelection();
            } else {
                Replace(cursor_, NextPosition(cursor_), {});
            }
            break;
        default:
            if (!IsTyped(*event)) {
                event->ignore();
                return;
            }
            Type(event->text());
        }
    }
    event->accept();
}

// The input method's events: a commit that may replace text around the
// caret, and the composition, shown at the caret until it is committed.
void TQtEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = FirstLine(event->commitString());
    const int replaceLength = static_cast<int>(event->replacementLength());
    const bool input = !commit.isEmpty() || replaceLength > 0 || event->preeditString() != preedit_;
    // Input replaces the selection, as typing does.
    if (input && hasSelectedText()) {
        if (replaceLength == 0 && !commit.isEmpty()) {
            Replace(selectionStart(), selectionEnd(), commit, true);
        } else {
            DeleteSelection();
        }
    } else if (!commit.isEmpty() || replaceLength > 0) {
        // The replaced stretch counts from the caret; it takes whole code
        // points, never half of a character outside the Basic Multilingual
        // Plane.
        const int size = static_cast<int>(text_.size());
        const int at = cursor_;
        int from = std::clamp(at + static_cast<int>(event->replacementStart()), 0, size);
        int to = std::clamp(from + replaceLength, from, size);
        const auto splits = [this, size](int position) {
            return position > 0 && position < size && text_[position].isLowSurrogate() &&
                   text_[position - 1].isHighSurrogate();
        };
        if (splits(from)) --from;
        if (splits(to)) ++to;
        if (from != to || !commit.isEmpty()) {
            Replace(from, to, commit, true);
            // Text taken away without a commit leaves the caret where it
            // stood among what is left.
            if (commit.isEmpty()) {
                cursor_ = anchor_ = at <= from ? at : at >= to ? at - (to - from) : from;
                undo_.cursorAfter = undo_.anchorAfter = cursor_;
            }
        }
    }
    const int surrounding = std::max(0, cursor_ - SurroundingText);
    preedit_ = event->preeditString();
    preeditCursor_ = static_cast<int>(preedit_.size());
    preeditFormats_.clear();
    for (const QInputMethodEvent::Attribute& a : event->attributes()) {
        if (a.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = a.value.value<QTextFormat>().toCharFormat();
            if (format.isValid() && a.length > 0)
                preeditFormats_.append({a.start, a.length, format});
        } else if (a.type == QInputMethodEvent::Cursor) {
            preeditCursor_ = std::clamp(a.start, 0, static_cast<int>(preedit_.size()));
        } else if (a.type == QInputMethodEvent::Selection && preedit_.isEmpty()) {
            // Counted in the surrounding text the input method was given.
            const int size = static_cast<int>(text_.size());
            anchor_ = std::clamp(surrounding + a.start, 0, size);
            cursor_ = std::clamp(surrounding + a.start + a.length, 0, size);
        }
    }
    ViewChanged();
    RestartBlink();
    event->accept();
}

// A composition in progress is committed as it stands: by the input method
// if it answers at once, otherwise by the box.
void TQtEdit::CommitPreedit() {
    if (preedit_.isEmpty()) return;
    QGuiApplication::inputMethod()->commit();
    if (preedit_.isEmpty()) return;
    const QString text = preedit_;
    preedit_.clear();
    preeditFormats_.clear();
    preeditCursor_ = 0;
    Type(text);
    QGuiApplication::inputMethod()->reset();
}

QVariant TQtEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    const int start = std::max(0, cursor_ - SurroundingText);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return QRect(TextRect().left() + qRound(CaretX()), TextTop(), CaretWidth,
                     TextHeight(font()));
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return cursor_ - start;
    case Qt::ImAbsolutePosition:
        return cursor_;
    case Qt::ImTextBeforeCursor:
        return text_.mid(start, cursor_ - start);
    case Qt::ImTextAfterCursor:
        return text_.mid(cursor_, SurroundingText);
    case Qt::ImAnchorPosition:
        return std::clamp(anchor_ - start, 0, 2 * SurroundingText);
    case Qt::ImSurroundingText:
        return text_.mid(start, 2 * SurroundingText);
    case Qt::ImCurrentSelection:
        return selectedText().left(2 * SurroundingText);
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhNone);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void TQtEdit::mousePressEvent(QMouseEvent* event) {
    CommitPreedit();
    const QPoint point = event->position().toPoint();
    const int position = PositionAt(point);
    if (event->button() == Qt::LeftButton) {
        // A third click soon after a double click, where it was, selects all.
        if (tripleClick_.isActive() &&
            (point - tripleClickAt_).manhattanLength() < QApplication::startDragDistance()) {
            tripleClick_.stop();
            selectAll();
            Copy(true);
            return;
        }
        const bool extend = event->modifiers() & Qt::ShiftModifier;
        MoveTo(position, extend);
        dragging_ = true;
        wordFrom_ = wordTo_ = -1;
    } else if (event->button() == Qt::MiddleButton) {
        MoveTo(position, false);
    } else {
        QWidget::mousePressEvent(event);
    }
}

// The word at a position, without the spaces after it, as a line edit
// selects it on a double click.
std::pair<int, int> TQtEdit::WordAt(int position) const {
    const int from = PreviousWord(std::min(position + 1, static_cast<int>(text_.size())));
    int to = NextWord(from);
    while (to > position && to > from && IsSpace(text_[to - 1]))
        --to;
    return {from, to};
}

void TQtEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    const int position = PositionAt(event->position().toPoint());
    if (wordFrom_ < 0) return MoveTo(position, true);
    // After a double click the selection grows by whole words.
    if (position < wordFrom_) {
        anchor_ = wordTo_;
        cursor_ = WordAt(position).first;
    } else if (position > wordTo_) {
        const auto [from, to] = WordAt(position);
        anchor_ = wordFrom_;
        cursor_ = position == from ? position : to;
    } else {
        anchor_ = wordFrom_;
        cursor_ = wordTo_;
    }
    RestartBlink();
}

void TQtEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
        Copy(true);
    } else if (event->button() == Qt::MiddleButton) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection()) Insert(clipboard->text(QClipboard::Selection));
    }
}

void TQtEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const auto [from, to] = WordAt(PositionAt(event->position().toPoint()));
    setSelection(from, to - from);
    wordFrom_ = from;
    wordTo_ = to;
    dragging_ = true;
    tripleClick_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this);
    tripleClickAt_ = event->position().toPoint();
    Copy(true);
}

namespace {
// Whether "Beillesztes" can paste, known without waiting on the program
// that holds the clipboard: only the clipboard this program holds, or one
// kept in the process (as off screen), is read; another program's is
// taken to have text, as asking it could hang the menu for seconds.
bool ClipboardMayHaveText() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString platform = QGuiApplication::platformName();
    if (clipboard->ownsClipboard() || platform == u"offscreen" || platform == u"minimal") {
        const QMimeData* data = clipboard->mimeData();
        return data && data->hasText() && !data->text().isEmpty();
    }
    return true;
}
} // namespace

void TQtEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.setFont(DesktopFont(&menu));
    const bool selected = hasSelectedText();
    menu.addAction("Visszavonas", this, &TQtEdit::Undo)->setEnabled(undo_.valid);
    menu.addSeparator();
    menu.addAction("Kivagas", this, [this] { Copy(false), DeleteSelection(); })
        ->setEnabled(selected);
    menu.addAction("Masolas", this, [this] { Copy(false); })->setEnabled(selected);
    menu.addAction("Beillesztes", this, [this] { Insert(QGuiApplication::clipboard()->text()); })
        ->setEnabled(ClipboardMayHaveText());
    menu.addAction("Torles", this, &TQtEdit::DeleteSelection)->setEnabled(selected);
    menu.addSeparator();
    menu.addAction("Mindet kijeloli", this, &TQtEdit::selectAll)->setEnabled(!text_.isEmpty());
    // From the keyboard, the menu opens at the caret.
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard)
        at = mapToGlobal(inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft());
    menu.exec(at);
}

// Entered by the keyboard, the box selects its whole text; by a click, not.
void TQtEdit::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason) &&
        !hasSelectedText())
        selectAll();
    RestartBlink();
    QWidget::focusInEvent(event);
}

// The selection goes when another control takes the focus, and is kept
// hidden while a menu or another window has it.
void TQtEdit::focusOutEvent(QFocusEvent* event) {
    CommitPreedit();
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        anchor_ = cursor_;
    blink_.stop();
    caretShown_ = false;
    update();
    QWidget::focusOutEvent(event);
}

void TQtEdit::timerEvent(QTimerEvent* event) {
    if (event->timerId() == tripleClick_.timerId()) return tripleClick_.stop();
    if (event->timerId() != blink_.timerId()) return QWidget::timerEvent(event);
    caretShown_ = !caretShown_;
    update();
}

// The caret shows at once after it moves, then blinks; it stays still
// where the desktop asks for no blinking.
void TQtEdit::RestartBlink() {
    TellCaretMoved();
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    caretShown_ = true;
    blink_.stop();
    const int period = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    if (hasFocus() && period > 0) blink_.start(period, this);
    update();
}

void TQtEdit::resizeEvent(QResizeEvent* event) {
    ViewChanged();
    QWidget::resizeEvent(event);
}

void TQtEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) ViewChanged();
    QWidget::changeEvent(event);
}
