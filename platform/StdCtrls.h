#pragma once

#include "Classes.h"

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
class TEdit : public QLineEdit, public TObject {
public:
    explicit TEdit(QWidget* parent);

    std::string Text() const;
    void SetText(const std::string& text);

    // Text height plus eight border heights: the box follows its font.
    int BoxHeight() const;
};
