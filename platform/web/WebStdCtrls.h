#pragma once

#include "EditText.h"
#include "Native.h"
#include "WebDom.h"

#include <string>

// The page's controls behind TLabel and TEdit, children of their window's
// client area and removed with it. Their bounds are kept as set, not read
// back from the page: a read between writes would lay the page out again
// for every control.

// A <label>; the window's NameBox makes its caption a box's accessible
// name. The browser sizes it to its caption in the window's font, so that
// a face still loading when the layout is made cannot cut it: SetBounds
// places it, and the size it keeps is what Extent measured. Its designed
// caption never ends past its designed width. `font` and `lineHeight` are
// its window's, which change as the window scales and outlive the label.
class TWebLabel : public TNativeLabel {
public:
    // The label's element in the window's markup, in the window's font and
    // line height, fitted on its canvas, which it follows.
    TWebLabel(const std::string& font, const int& lineHeight, const val& fitting,
              const TLabelDef& def);
    // Its markup, at its designed place.
    static std::string Markup(const TLabelDef& def);

    val Element() const { return element_; }

    std::string Text() const override;
    void SetText(const std::string& text) override;
    TBounds Bounds() const override { return bounds_; }
    void SetBounds(const TBounds& bounds) override;
    TBounds Extent(const std::string& text) const override;
    // Where the designed caption would run past its designed width in the
    // window's face as the fitting canvas measures it, it is condensed.
    void Fit();

private:
    const std::string& font_;
    const int& lineHeight_;
    const val& fitting_;
    val element_;
    TBounds bounds_;
    std::string caption_; // as designed, with its width
    int designedWidth_;
};

// An <input type="text">: the browser's own single-line box, with its
// editing, input methods, clipboard and screen-reader support; a sunken
// edge, no inner margins, no length limit. A paste or a drop keeps the first
// line of its text. Undo is the box's own, as on the desktop: the browser
// keeps one history for the whole page, whose undo takes back the last edit
// of any box and moves the focus there.
class TWebEdit : public TNativeEdit {
public:
    // The box's element in the window's markup.
    explicit TWebEdit(const TEditDef& def);
    static std::string Markup(const TEditDef& def);

    val Element() const { return element_; }

    std::string Text() const override;
    void SetText(const std::string& text) override;
    TBounds Bounds() const override { return bounds_; }
    void SetBounds(const TBounds& bounds) override;

    // Focused with its whole text selected, as when entered by the keyboard.
    void FocusSelectingAll();

private:
    // The model takes the box's text and selection as they are before an
    // edit, the edit the box made, and gives back what its undo leaves.
    void Follow();
    void Edited(bool typing);
    void Undo();
    void KeepFirstLine(val event, const val& data, bool dropped);

    val element_;
    TBounds bounds_;
    TEditText model_; // the box's text and its last edit, for undo
    bool pasting_ = false;
    TListeners listeners_;
};
