#include "StdCtrls.h"

#include "Graphics.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTimerEvent>
#include <QValidator>
#include <algorithm>
#include <limits>

namespace {
constexpr int BorderHeight = 1;
constexpr int EdgeWidth = 2; // the sunken edge: two lines of two tones
constexpr int CaretWidth = 1;

bool IsLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

// A single-line box takes only the first line of what is pasted into it:
// the rest of the insertion, from its first line break on, is dropped.
class FirstLineOnly : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        const auto brk = std::find_if(input.cbegin(), input.cend(), IsLineBreak);
        if (brk == input.cend()) return Acceptable;
        const int from = static_cast<int>(brk - input.cbegin());
        const int to = std::max(from, pos); // the insertion ends at the caret
        input.remove(from, to - from);
        if (const auto more = std::find_if(input.cbegin(), input.cend(), IsLineBreak);
            more != input.cend())
            input.truncate(static_cast<int>(more - input.cbegin()));
        pos = std::min(from, static_cast<int>(input.size()));
        return Acceptable;
    }
};

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}
} // namespace

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

void TLabel::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    setText(QString::fromStdString(caption));
    AutoSize();
}

void TLabel::AutoSize() {
    resize(QFontMetrics(font()).horizontalAdvance(text()), TextHeight(font()));
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setTextMargins(0, 0, 0, 0);
    setFrame(false);
    setMaxLength(std::numeric_limits<int>::max()); // no limit of the box's own
    setFocusPolicy(Qt::StrongFocus);
    setValidator(new FirstLineOnly(this));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Whatever moves the caret or the selection shows at once.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { RestartBlink(); });
    connect(this, &QLineEdit::selectionChanged, this, qOverload<>(&QWidget::update));
}

std::string TEdit::Text() const {
    return text().toStdString();
}

void TEdit::SetText(const std::string& value) {
    const QString qtext = QString::fromStdString(value);
    if (qtext == text()) return;
    setText(qtext);
    // The caret goes to the start, so a text wider than the box shows its
    // beginning, as with the classic edit box.
    setCursorPosition(0);
    first_ = 0;
    update();
}

int TEdit::BoxHeight() const {
    return TextHeight(font()) + 8 * BorderHeight;
}

QRect TEdit::TextRect() const {
    return rect().adjusted(EdgeWidth, EdgeWidth, -EdgeWidth, -EdgeWidth);
}

int TEdit::TextTop() const {
    const QRect r = TextRect();
    return r.top() + (r.height() - TextHeight(font())) / 2;
}

qreal TEdit::Advance(const QString& text, int from, int to) const {
    if (to <= from) return 0;
    return QFontMetricsF(font()).horizontalAdvance(text.mid(from, to - from));
}

// Every character is at least a pixel wide, so no more than this many of
// them can be in view.
int TEdit::VisibleLength(const QString& text) const {
    return std::min(static_cast<int>(text.size()) - first_, TextRect().width() + 1);
}

void TEdit::ScrollToCursor() {
    const QString t = text();
    const int cursor = cursorPosition();
    const int room = std::max(0, TextRect().width() - CaretWidth);
    first_ = std::clamp(first_, 0, static_cast<int>(t.size()));
    if (cursor < first_) {
        first_ = cursor;
    } else if (cursor - first_ > room || Advance(t, first_, cursor) > room) {
        // The smallest start from which the text up to the caret fits.
        int lo = std::max(first_, cursor - room);
        int hi = cursor;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (Advance(t, mid, cursor) <= room)
                hi = mid;
            else
                lo = mid + 1;
        }
        first_ = lo;
    }
    if (first_ < t.size() && t[first_].isLowSurrogate() && first_ < cursor) ++first_;
}

int TEdit::PositionAt(QPoint point) const {
    const QString t = text();
    const qreal x = point.x() - TextRect().left();
    if (x <= 0) return first_;
    // The last position whose offset is at most x, then the nearer of it
    // and the next one.
    int lo = first_;
    int hi = first_ + VisibleLength(t);
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (Advance(t, first_, mid) <= x)
            lo = mid;
        else
            hi = mid - 1;
    }
    int pos = lo;
    if (pos < first_ + VisibleLength(t)) {
        int next = pos + 1;
        if (next < t.size() && t[next].isLowSurrogate()) ++next;
        const qreal left = Advance(t, first_, pos);
        const qreal right = Advance(t, first_, next);
        if (x - left > right - x) pos = next;
    }
    if (pos > 0 && pos < t.size() && t[pos].isLowSurrogate()) --pos;
    return pos;
}

void TEdit::paintEvent(QPaintEvent*) {
    ScrollToCursor();
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Base));

    // The classic sunken edge: shadow outside and dark shadow inside along
    // the top and left, highlight outside and light inside along the rest.
    const int r = width() - 1;
    const int b = height() - 1;
    auto line = [&p](QPalette::ColorRole role, const QPalette& palette, QLine l) {
        p.setPen(palette.color(role));
        p.drawLine(l);
    };
    line(QPalette::Dark, pal, {0, 0, r - 1, 0});
    line(QPalette::Dark, pal, {0, 0, 0, b - 1});
    line(QPalette::Light, pal, {0, b, r, b});
    line(QPalette::Light, pal, {r, 0, r, b});
    line(QPalette::Shadow, pal, {1, 1, r - 2, 1});
    line(QPalette::Shadow, pal, {1, 1, 1, b - 2});
    line(QPalette::Midlight, pal, {1, b - 1, r - 1, b - 1});
    line(QPalette::Midlight, pal, {r - 1, 1, r - 1, b - 1});

    const QRect area = TextRect();
    p.setClipRect(area);
    const QString t = text();
    const QString shown = t.mid(first_, VisibleLength(t));
    const int top = TextTop();
    const QRect line_(area.left(), top, area.width(), TextHeight(font()));
    // Left to right and left-aligned whatever the text's direction.
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextForceLeftToRight;
    p.setPen(pal.color(QPalette::Text));
    p.drawText(line_, flags, shown);

    // The selection is hidden while another control has the focus.
    if (hasFocus() && hasSelectedText()) {
        const int from = std::max(selectionStart(), first_);
        const int to = std::min(selectionEnd(), first_ + static_cast<int>(shown.size()));
        if (from < to) {
            const qreal x0 = area.left() + Advance(t, first_, from);
            const qreal x1 = area.left() + Advance(t, first_, to);
            const QRectF band(x0, top, x1 - x0, TextHeight(font()));
            p.fillRect(band, pal.color(QPalette::Highlight));
            p.save();
            p.setClipRect(band.toAlignedRect().intersected(area));
            p.setPen(pal.color(QPalette::HighlightedText));
            p.drawText(line_, flags, shown);
            p.restore();
        }
    }
    if (hasFocus() && caretShown_) {
        const int x = area.left() + qRound(Advance(t, first_, cursorPosition()));
        p.fillRect(QRect(x, top, CaretWidth, TextHeight(font())), pal.color(QPalette::Text));
    }
}

void TEdit::mousePressEvent(QMouseEvent* event) {
    const int pos = PositionAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        if (event->modifiers() & Qt::ShiftModifier) {
            const int anchor = hasSelectedText() && selectionStart() == cursorPosition()
                                   ? selectionEnd()
                                   : (hasSelectedText() ? selectionStart() : cursorPosition());
            setSelection(anchor, pos - anchor);
            dragAnchor_ = anchor;
        } else {
            setCursorPosition(pos);
            dragAnchor_ = pos;
        }
    } else if (event->button() == Qt::MiddleButton) {
        setCursorPosition(pos); // Qt's line edit pastes the selection there on release
    } else {
        QLineEdit::mousePressEvent(event);
    }
}

void TEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || dragAnchor_ < 0) return;
    const int pos = PositionAt(event->position().toPoint());
    setSelection(dragAnchor_, pos - dragAnchor_);
}

void TEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QLineEdit::mouseDoubleClickEvent(event);
    const QString t = text();
    int from = PositionAt(event->position().toPoint());
    int to = from;
    while (from > 0 && IsWordChar(t[from - 1]))
        --from;
    while (to < t.size() && IsWordChar(t[to]))
        ++to;
    if (from == to && to < t.size()) ++to;
    setSelection(from, to - from);
    dragAnchor_ = -1;
}

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    RestartBlink();
}

void TEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    blink_.stop();
    caretShown_ = false;
    update();
}

void TEdit::timerEvent(QTimerEvent* event) {
    if (event->timerId() != blink_.timerId()) return QLineEdit::timerEvent(event);
    caretShown_ = !caretShown_;
    update();
}

// The caret shows at once after it moves, then blinks; it stays still
// where the desktop asks for no blinking.
void TEdit::RestartBlink() {
    caretShown_ = true;
    blink_.stop();
    const int period = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    if (hasFocus() && period > 0) blink_.start(period, this);
    update();
}
