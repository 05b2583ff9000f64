#pragma once

#include "WebDom.h"

#include <string>

// The page's controls behind TLabel and TEdit, children of their form's
// client area and removed with it.

// A <label> naming its box (its caption is the box's accessible name); it
// sizes itself to its caption in the window's font, as the browser lays it
// out.
class TNativeLabel {
public:
    TNativeLabel(const val& parent, const std::string& name, const std::string& caption,
                 const TBounds& bounds, const std::string& box);

    val Element() const { return element_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

private:
    val element_;
    std::string caption_;
};

// An <input type="text">: the browser's own single-line box, with its
// editing, undo, input methods, clipboard and screen-reader support; a
// sunken edge, no inner margins, no length limit.
class TNativeEdit {
public:
    TNativeEdit(const val& parent, const std::string& name, const TBounds& bounds);

    val Element() const { return element_; }
    std::string Text() const;
    void SetText(const std::string& text);

    // Focused with its whole text selected, as when entered by the keyboard.
    void FocusSelectingAll();

private:
    val element_;
};

// The height of a line of "0" in the CSS font `font`, as the layout
// measures text.
int TextHeight(const std::string& font);
