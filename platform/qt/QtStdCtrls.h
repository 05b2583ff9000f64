#pragma once

#include "Native.h"

#include <QBasicTimer>
#include <QLabel>
#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

// The Qt controls behind TLabel and TEdit.

class TEdit;
class TLabel;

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
// It keeps its text as one string and lays out only the part in view (with
// Qt's text layout), which starts at a character, as in the classic edit
// box: a box holding megabytes costs no more to paint, blink or type into
// than a short one. Qt's line edit would shape the whole text on every
// change and paint. Where the two are meant to behave alike, the line edit
// is the model; they differ in select-all on Tab, one step of undo (a
// second undo redoes), a paste keeping its first line, and left-to-right
// display as a whole.
class TQtEdit : public QWidget, public TNativeEdit {
public:
    explicit TQtEdit(QWidget* parent);

    std::string Text() const override { return text_.toStdString(); }
    void SetText(const std::string& text) override { setText(QString::fromStdString(text)); }
    TBounds Bounds() const override;
    void SetBounds(const TBounds& bounds) override;

    const QString& text() const { return text_; }
    void setText(const QString& text);

    // Text height plus eight border heights: the box follows its font.
    static int BoxHeight(const QFont& font);

    int cursorPosition() const { return cursor_; }
    void setCursorPosition(int position) { MoveTo(position, false); }
    bool hasSelectedText() const { return anchor_ != cursor_; }
    int selectionStart() const { return std::min(anchor_, cursor_); }
    int selectionEnd() const { return std::max(anchor_, cursor_); }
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

    // The first character in view, the position nearest to a point, and
    // where a character is drawn (empty when out of view).
    int FirstVisible() const { return first_; }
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
    std::pair<int, int> WordAt(int position) const;
    void Replace(int from, int to, const QString& with, bool typing = false);
    void Type(const QString& text);
    void DeleteSelection();
    void CommitPreedit();
    void Copy(bool primarySelection) const;
    int NextPosition(int position) const;
    int PreviousPosition(int position) const;
    int NextWord(int position) const;
    int PreviousWord(int position) const;
    QRect TextRect() const;
    int TextTop() const;
    int ClusterStart(int position) const;
    qreal Width(int from, int to) const;
    qreal PreeditWidth() const;
    int ViewEnd() const;
    const QTextLayout& View() const;
    void ViewChanged();
    int LayoutPosition(int position) const;
    qreal CaretX() const;
    void ScrollToCursor();
    void Changed();
    void TellTextChanged(int at, const QString& removed, const QString& inserted);
    void TellCaretMoved();
    void RestartBlink();

    QString text_;
    int cursor_ = 0;
    int anchor_ = 0; // the other end of the selection; equal to cursor_ when none
    int first_ = 0;  // the first character in view
    mutable std::unique_ptr<QTextLayout> view_; // the characters in view, laid out
    mutable int viewFirst_ = 0;
    mutable int viewEnd_ = 0;
    QString preedit_; // the input method's composition, shown at the caret
    int preeditCursor_ = 0;
    QList<QTextLayout::FormatRange> preeditFormats_;
    // The last edit, which undo takes back whole: a run of typing, a paste,
    // a deletion. It holds what changed, not the whole text.
    struct Edit {
        bool valid = false;
        int at = 0;
        QString removed;
        QString inserted;
        int cursorBefore = 0, anchorBefore = 0, cursorAfter = 0, anchorAfter = 0;
    };
    Edit undo_;
    bool typing_ = false; // the last edit is a run of typing that goes on
    // What a screen reader last heard of the caret and selection (-1: none).
    int toldCursor_ = 0;
    int toldStart_ = -1;
    int toldEnd_ = -1;
    bool dragging_ = false;
    int wordFrom_ = -1, wordTo_ = -1; // the word a double click selected, while dragging on
    QBasicTimer tripleClick_;
    QPoint tripleClickAt_;
    bool caretShown_ = false;
    QBasicTimer blink_;
};

// The Qt controls of a label and a box.
TQtLabel* QtOf(const TLabel* label);
TQtEdit* QtOf(const TEdit* edit);
