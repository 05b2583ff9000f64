#pragma once

#include "EditText.h"
#include "Native.h"
#include "QtEditAnnouncer.h"

#include <QBasicTimer>
#include <QLabel>
#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

// The Qt controls behind TLabel and TEdit.

// A caption beside a box: sizes itself to its text, never takes the focus.
class TQtLabel : public QLabel, public TNativeLabel {
public:
    explicit TQtLabel(QWidget* parent);

    std::string Text() const override;
    void SetText(const std::string& text) override;
    TBounds Bounds() const override;
    void SetBounds(const TBounds& bounds) override;
    TBounds Extent(const std::string& text) const override;
};

// A single-line, editable box with no length limit of its own.
//
// Its text, caret, selection, undo and steps are a TEditText; the box lays
// out only the part of the text in view (with Qt's text layout), which
// starts at a character, as in the classic edit box: a box holding
// megabytes costs no more to paint, blink or type into than a short one.
// Qt's line edit would shape the whole text on every change and paint.
// Where the two are meant to behave alike, the line edit is the model; they
// differ in select-all on Tab, one step of undo (a second undo redoes), a
// paste keeping its first line, and left-to-right display as a whole.
class TQtEdit : public QWidget, public TNativeEdit {
public:
    explicit TQtEdit(QWidget* parent);

    std::string Text() const override { return TextView().toUtf8().toStdString(); }
    void SetText(const std::string& text) override { setText(QString::fromStdString(text)); }
    TBounds Bounds() const override;
    void SetBounds(const TBounds& bounds) override;

    const TEditText& Model() const { return model_; }

    // The text as a line edit gives it (a copy), and without a copy.
    QString text() const;
    QStringView TextView() const;
    void setText(const QString& text);

    // Text height plus eight border heights: the box follows its font.
    static int BoxHeight(const QFont& font);

    int cursorPosition() const { return model_.Caret(); }
    void setCursorPosition(int position) { MoveTo(position, false); }
    bool hasSelectedText() const { return model_.HasSelection(); }
    int selectionStart() const { return model_.SelectionStart(); }
    int selectionEnd() const { return model_.SelectionEnd(); }
    QString selectedText() const;
    void setSelection(int start, int length);
    void selectAll();

    // Replaces the selection with the first line of `text`, as pasting
    // does; one edit to undo. Undo takes back the whole last edit, and a
    // second undo redoes it.
    void Insert(const QString& text);
    void Undo();

    // Replaces a stretch of the text, as one edit that can be undone.
    void ReplaceText(int from, int to, const QString& text);

    // The position nearest to a point, and where a character is drawn
    // (empty when out of view).
    int PositionAt(QPoint point) const;
    QRect CharacterRect(int position) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void HandleKey(QKeyEvent* event);
    void MoveTo(int position, bool extend);
    void DeleteSelection();
    void CommitPreedit();
    void Copy() const;
    void CopyToPrimarySelection() const;
    QRect TextRect() const;
    int TextTop() const;
    qreal Width(int from, int to) const;
    qreal PreeditWidth() const;
    const QTextLayout& View() const;
    void ViewChanged();
    int LayoutPosition(int position) const;
    qreal CaretX() const;
    void TextChanged(int at, std::u16string_view removed, std::u16string_view inserted);
    void CaretMoved();

    TEditText model_;
    TEditAnnouncer announcer_{this};
    mutable std::unique_ptr<QTextLayout> view_; // the characters in view, laid out
    mutable int viewFirst_ = 0;
    mutable int viewEnd_ = 0;
    QString preedit_; // the input method's composition, shown at the caret
    int preeditCursor_ = 0;
    QList<QTextLayout::FormatRange> preeditFormats_;
    bool dragging_ = false;
    std::pair<int, int> word_{-1, -1}; // the word a double click selected, while dragging on
    QBasicTimer tripleClick_;
    QPoint tripleClickAt_;
    bool caretShown_ = false;
    QBasicTimer blink_;
};
