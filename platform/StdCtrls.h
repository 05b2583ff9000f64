#pragma once

#include "Classes.h"

#include <QBasicTimer>
#include <QLabel>
#include <QLineEdit>
#include <string>

// A caption beside a box: sizes itself to its text, never takes the focus.
class TLabel : public QLabel, public TObject {
public:
    explicit TLabel(QWidget* parent);

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    // Width and height become the extent of the caption in the label's font.
    void AutoSize();

private:
    std::string caption_;
};

// A single-line, editable box. Its text is read and written whole.
//
// Qt's line edit keeps the editing (keys, selection, clipboard, undo,
// accessibility); the box draws itself: the sunken edge, and only the part
// of the text that is in view, so that a long text costs no more to paint
// than a short one. What is in view starts at a character, as in the
// classic edit box, not at a pixel offset.
class TEdit : public QLineEdit, public TObject {
public:
    explicit TEdit(QWidget* parent);

    std::string Text() const;
    void SetText(const std::string& text);

    // Text height plus eight border heights: the box follows its font.
    int BoxHeight() const;

    // The first character in view, and the one under a point of the box.
    int FirstVisible() const { return first_; }
    int PositionAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QRect TextRect() const;
    int TextTop() const;
    qreal Advance(const QString& text, int from, int to) const;
    int VisibleLength(const QString& text) const;
    void ScrollToCursor();
    void RestartBlink();

    int first_ = 0;
    int dragAnchor_ = -1;
    bool caretShown_ = false;
    QBasicTimer blink_;
};
