#pragma once

#include "Classes.h"

#include <string>

class TNativeLabel; // the back end's controls, owned by their window (Native.h)
class TNativeEdit;

// A caption beside a box: sizes itself to its text, never takes the focus.
class TLabel : public TObject {
public:
    TLabel(TNativeLabel& native, std::string caption);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    // Width and height become the extent of the caption in the label's font.
    void AutoSize();

    TNativeLabel* Native() const { return native_; }

private:
    TNativeLabel* native_;
    std::string caption_;
};

// A single-line, editable box with no length limit of its own. Its text is
// UTF-8, read and written whole.
class TEdit : public TObject {
public:
    explicit TEdit(TNativeEdit& native) : native_(&native) {}

    std::string Text() const;
    // The text the box holds already leaves it as it is, its undo included.
    void SetText(const std::string& text);

    TNativeEdit* Native() const { return native_; }

private:
    TNativeEdit* native_;
};
