#pragma once

#include "Classes.h"

#include <string>

class TNativeLabel; // the back end's controls, owned by their window
class TNativeEdit;

// A caption beside a box: sizes itself to its text, never takes the focus.
class TLabel : public TObject {
public:
    explicit TLabel(TNativeLabel* native) : native_(native) {}

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    TNativeLabel* Native() const { return native_; }

private:
    TNativeLabel* native_;
};

// A single-line, editable box with no length limit of its own. Its text is
// UTF-8, read and written whole.
class TEdit : public TObject {
public:
    explicit TEdit(TNativeEdit* native) : native_(native) {}

    std::string Text() const;
    void SetText(const std::string& text);

    TNativeEdit* Native() const { return native_; }

private:
    TNativeEdit* native_;
};
