#pragma once

#include "Scaling.h"

#include <windows.h>

#include <string>

// The system's controls behind TLabel and TEdit, children of their form's
// window and destroyed with it.

// A STATIC control that sizes itself to its caption in its font.
class TNativeLabel {
public:
    TNativeLabel(HWND parent, const std::string& caption, const TBounds& bounds, HFONT font);

    HWND Handle() const { return hwnd_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    // Width and height become the extent of the caption in the label's font.
    void AutoSize();

private:
    HWND hwnd_ = nullptr;
    std::string caption_;
};

// The system's EDIT control: single line, sunken client edge, sideways
// scrolling, and none of the control's own length limit.
class TNativeEdit {
public:
    TNativeEdit(HWND parent, const TBounds& bounds, HFONT font);

    HWND Handle() const { return hwnd_; }

    // Text height plus eight border heights: the box follows its font.
    int BoxHeight() const;

private:
    HWND hwnd_ = nullptr;
};

// The bounds of a child window in its parent's client coordinates.
TBounds ChildBounds(HWND child);
void SetChildBounds(HWND child, const TBounds& bounds);

// The height of "0" in `font`, as the layout measures text.
int TextHeight(HFONT font);
