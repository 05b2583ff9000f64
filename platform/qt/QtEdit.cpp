#include "QtStdCtrls.h"

#include "LayerTexts.h"
#include "QtGraphics.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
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

namespace {
constexpr int BorderHeight = 1;
constexpr int EdgeWidth = 2; // the sunken edge: two lines of two tones
constexpr int CaretWidth = 1;

// The box's text is UTF-16, as Qt's strings are: views either way.
std::u16string_view Utf16(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QStringView ToQStringView(std::u16string_view text) {
    return {text.data(), static_cast<qsizetype>(text.size())};
}

QString ToQString(std::u16string_view text) {
    return ToQStringView(text).toString();
}

// Characters as the reader sees them (grapheme clusters: a letter with its
// accents, a flag, a family emoji), as Qt's line edit steps over them.
int GraphemeBoundary(std::u16string_view stretch, int position, bool forward) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme,
                               reinterpret_cast<const QChar*>(stretch.data()),
                               static_cast<qsizetype>(stretch.size()));
    finder.setPosition(position);
    return static_cast<int>(forward ? finder.toNextBoundary() : finder.toPreviousBoundary());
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

// Whether the menu's paste can paste, known without waiting on the program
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

// ---- TQtEdit: text and selection ----

TQtEdit::TQtEdit(QWidget* parent) : QWidget(parent), model_(GraphemeBoundary) {
    model_.OnChanged = [this](int at, std::u16string_view removed, std::u16string_view inserted) {
        TextChanged(at, removed, inserted);
    };
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::IBeamCursor);
}

QString TQtEdit::text() const {
    return ToQString(model_.Text());
}

QStringView TQtEdit::TextView() const {
    return ToQStringView(model_.Text());
}

void TQtEdit::setText(const QString& value) {
    model_.SetText(Utf16(value));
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
    return ToQString(model_.Selected());
}

void TQtEdit::setSelection(int start, int length) {
    model_.Select(start, start + length);
    CaretMoved();
}

void TQtEdit::selectAll() {
    model_.SelectAll();
    CaretMoved();
}

void TQtEdit::Insert(const QString& text) {
    model_.Insert(Utf16(text));
}

void TQtEdit::Undo() {
    model_.Undo();
}

// A change from another program (a screen reader, say): one edit.
void TQtEdit::ReplaceText(int from, int to, const QString& text) {
    model_.Replace(from, to, Utf16(text));
}

void TQtEdit::MoveTo(int position, bool extend) {
    model_.MoveTo(position, extend);
    if (!preedit_.isEmpty()) ViewChanged(); // the composition stands at the caret
    CaretMoved();
}

// The clipboard gets what Ctrl+C, Ctrl+X, Shift+Delete and the menu copy.
void TQtEdit::Copy() const {
    if (hasSelectedText()) QGuiApplication::clipboard()->setText(selectedText());
}

// X11's primary selection gets what the user selects, as in a line edit:
// when a key, or a click or drag when the button is let go, leaves text
// selected.
void TQtEdit::CopyToPrimarySelection() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasSelectedText() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void TQtEdit::TextChanged(int at, std::u16string_view removed, std::u16string_view inserted) {
    announcer_.TextChanged(at, ToQStringView(removed), ToQStringView(inserted));
    ViewChanged();
    CaretMoved();
}

// Screen readers and the input method hear of the caret's new place, and
// the caret shows there at once, then blinks; it stays still where the
// desktop asks for no blinking.
void TQtEdit::CaretMoved() {
    announcer_.CaretMoved(model_.Caret(), model_.Anchor());
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    caretShown_ = true;
    blink_.stop();
    const int period = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    if (hasFocus() && period > 0) blink_.start(period, this);
    update();
}

// ---- TQtEdit: what is in view ----

QRect TQtEdit::TextRect() const {
    return rect().adjusted(EdgeWidth, EdgeWidth, -EdgeWidth, -EdgeWidth);
}

int TQtEdit::TextTop() const {
    const QRect r = TextRect();
    return r.top() + (r.height() - TextHeight(font())) / 2;
}

qreal TQtEdit::Width(int from, int to) const {
    if (to <= from) return 0;
    QTextLayout layout(ToQString(std::u16string_view(model_.Text()).substr(from, to - from)),
                       font(), this);
    LayOutLine(layout);
    return layout.lineAt(0).naturalTextWidth();
}

qreal TQtEdit::PreeditWidth() const {
    if (preedit_.isEmpty()) return 0;
    QTextLayout layout(preedit_, font(), this);
    LayOutLine(layout);
    return layout.lineAt(0).naturalTextWidth();
}

// The characters in view laid out as one line, any composition from the
// input method drawn at the caret with its formats.
const QTextLayout& TQtEdit::View() const {
    const int first = model_.FirstInView();
    if (view_ && viewFirst_ == first) return *view_;
    viewFirst_ = first;
    viewEnd_ = model_.ViewEnd(TextRect().width());
    view_ = std::make_unique<QTextLayout>(
        ToQString(std::u16string_view(model_.Text()).substr(first, viewEnd_ - first)), font(),
        this);
    const int caret = model_.Caret();
    if (!preedit_.isEmpty() && caret >= first && caret <= viewEnd_) {
        view_->setPreeditArea(caret - first, preedit_);
        QList<QTextLayout::FormatRange> formats = preeditFormats_;
        for (QTextLayout::FormatRange& range : formats)
            range.start += caret - first;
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
    const int first = model_.FirstInView();
    const int at = std::clamp(position, first, viewEnd_) - first;
    return at + (!preedit_.isEmpty() && position > model_.Caret()
                     ? static_cast<int>(preedit_.size())
                     : 0);
}

qreal TQtEdit::CaretX() const {
    const QTextLine line = View().lineAt(0);
    return line.cursorToX(LayoutPosition(model_.Caret()) + preeditCursor_);
}

int TQtEdit::PositionAt(QPoint point) const {
    const qreal x = point.x() - TextRect().left();
    const int first = model_.FirstInView();
    if (x < 0) return model_.BeforeView(-x, [this](int from, int to) { return Width(from, to); });
    const QTextLine line = View().lineAt(0);
    if (x > line.naturalTextWidth() && viewEnd_ < model_.Size()) {
        // Past the text in view, as when a drag goes on past the right edge.
        const int end = model_.ViewEnd(static_cast<int>(x));
        QTextLayout layout(ToQString(std::u16string_view(model_.Text()).substr(first, end - first)),
                           font(), this);
        LayOutLine(layout);
        return first + layout.lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
    }
    int at = line.xToCursor(x, QTextLine::CursorBetweenCharacters);
    const int caret = model_.Caret();
    if (!preedit_.isEmpty() && at > caret - first)
        at = std::max(caret - first, at - static_cast<int>(preedit_.size()));
    return first + at;
}

// Where a character of the text is drawn, in the box; an empty rectangle
// for one out of view.
QRect TQtEdit::CharacterRect(int position) const {
    if (position < model_.FirstInView() || position >= model_.Size()) return {};
    View();
    if (position >= viewEnd_) return {};
    const QTextLine line = View().lineAt(0);
    const qreal x0 = line.cursorToX(LayoutPosition(position));
    const qreal x1 = line.cursorToX(LayoutPosition(model_.NextCharacter(position)));
    const QRect area = TextRect();
    return QRectF(area.left() + std::min(x0, x1), TextTop(), std::abs(x1 - x0), TextHeight(font()))
        .toAlignedRect();
}

// ---- TQtEdit: painting ----

void TQtEdit::paintEvent(QPaintEvent*) {
    model_.ScrollToCaret(std::max(0, TextRect().width() - CaretWidth), PreeditWidth(),
                         [this](int from, int to) { return Width(from, to); });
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
    const int caret = model_.Caret();
    const int anchor = model_.Anchor();
    HandleKey(event);
    if (caret != model_.Caret() || anchor != model_.Anchor()) CopyToPrimarySelection();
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
    const int caret = model_.Caret();
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::Copy)) {
        Copy();
    } else if (event->matches(QKeySequence::Cut)) {
        Copy();
        model_.DeleteSelection();
    } else if (event->matches(QKeySequence::Paste)) {
        Insert(QGuiApplication::clipboard()->text());
    } else if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        model_.Undo();
    } else {
        switch (event->key()) {
        // From the caret, whether or not there is a selection, as a line
        // edit moves.
        case Qt::Key_Left:
            MoveTo(ctrl ? model_.PreviousWord(caret) : model_.PreviousCharacter(caret), shift);
            break;
        case Qt::Key_Right:
            MoveTo(ctrl ? model_.NextWord(caret) : model_.NextCharacter(caret), shift);
            break;
        case Qt::Key_Home:
            MoveTo(0, shift);
            break;
        case Qt::Key_End:
            MoveTo(model_.Size(), shift);
            break;
        case Qt::Key_Backspace:
            if (ctrl) {
                MoveTo(model_.PreviousWord(caret), true);
                model_.DeleteSelection();
            } else if (hasSelectedText()) {
                model_.DeleteSelection();
            } else {
                model_.DeleteCharacterBefore();
            }
            break;
        case Qt::Key_Delete:
            if (ctrl) {
                MoveTo(model_.NextWord(caret), true);
                model_.DeleteSelection();
            } else if (hasSelectedText()) {
                if (shift) Copy();
                model_.DeleteSelection();
            } else {
                model_.DeleteCharacterAfter();
            }
            break;
        default:
            if (!IsTyped(*event)) {
                event->ignore();
                return;
            }
            model_.Type(Utf16(event->text()));
        }
    }
    event->accept();
}

// The input method's events: a commit that may replace text around the
// caret, and the composition, shown at the caret until it is committed.
void TQtEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    model_.InputMethodCommit(Utf16(commit), static_cast<int>(event->replacementStart()),
                             static_cast<int>(event->replacementLength()),
                             event->preeditString() != preedit_);
    const int surrounding = model_.SurroundingStart();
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
            model_.InputMethodSelect(surrounding + a.start, surrounding + a.start + a.length);
        }
    }
    ViewChanged();
    CaretMoved();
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
    model_.Type(Utf16(text));
    QGuiApplication::inputMethod()->reset();
}

QVariant TQtEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    constexpr int Reach = TEditText::SurroundingText;
    const std::u16string_view text = model_.Text();
    const int start = model_.SurroundingStart();
    const int caret = model_.Caret();
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return QRect(TextRect().left() + qRound(CaretX()), TextTop(), CaretWidth,
                     TextHeight(font()));
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return caret - start;
    case Qt::ImAbsolutePosition:
        return caret;
    case Qt::ImTextBeforeCursor:
        return ToQString(text.substr(start, caret - start));
    case Qt::ImTextAfterCursor:
        return ToQString(text.substr(caret, Reach));
    case Qt::ImAnchorPosition:
        return std::clamp(model_.Anchor() - start, 0, 2 * Reach);
    case Qt::ImSurroundingText:
        return ToQString(text.substr(start, 2 * Reach));
    case Qt::ImCurrentSelection:
        return ToQString(model_.Selected().substr(0, 2 * Reach));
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
            return;
        }
        const bool extend = event->modifiers() & Qt::ShiftModifier;
        MoveTo(position, extend);
        dragging_ = true;
        word_ = {-1, -1};
    } else if (event->button() == Qt::MiddleButton) {
        MoveTo(position, false);
    } else {
        QWidget::mousePressEvent(event);
    }
}

// After a double click the selection grows by whole words.
void TQtEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    const int position = PositionAt(event->position().toPoint());
    if (word_.first < 0) return MoveTo(position, true);
    model_.SelectWordsTo(word_, position);
    CaretMoved();
}

void TQtEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
        CopyToPrimarySelection();
    } else if (event->button() == Qt::MiddleButton) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection()) Insert(clipboard->text(QClipboard::Selection));
    }
}

void TQtEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    word_ = model_.WordAt(PositionAt(event->position().toPoint()));
    setSelection(word_.first, word_.second - word_.first);
    dragging_ = true;
    tripleClick_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this);
    tripleClickAt_ = event->position().toPoint();
}

void TQtEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.setFont(DesktopFont(&menu));
    const bool selected = hasSelectedText();
    menu.addAction(LayerTexts::Undo, this, [this] { model_.Undo(); })->setEnabled(model_.CanUndo());
    menu.addSeparator();
    menu.addAction(LayerTexts::Cut, this, [this] { Copy(), model_.DeleteSelection(); })
        ->setEnabled(selected);
    menu.addAction(LayerTexts::Copy, this, [this] { Copy(); })->setEnabled(selected);
    menu.addAction(LayerTexts::Paste, this,
                   [this] { Insert(QGuiApplication::clipboard()->text()); })
        ->setEnabled(ClipboardMayHaveText());
    menu.addAction(LayerTexts::Delete, this, [this] { model_.DeleteSelection(); })
        ->setEnabled(selected);
    menu.addSeparator();
    menu.addAction(LayerTexts::SelectAll, this, &TQtEdit::selectAll)->setEnabled(model_.Size() > 0);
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
    CaretMoved();
    QWidget::focusInEvent(event);
}

// The selection goes when another control takes the focus, and is kept
// hidden while a menu or another window has it.
void TQtEdit::focusOutEvent(QFocusEvent* event) {
    CommitPreedit();
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        model_.Deselect();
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

void TQtEdit::resizeEvent(QResizeEvent* event) {
    ViewChanged();
    QWidget::resizeEvent(event);
}

void TQtEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) ViewChanged();
    QWidget::changeEvent(event);
}
