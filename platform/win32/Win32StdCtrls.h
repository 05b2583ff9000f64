#pragma once

#include "Native.h"

#include <windows.h>

#include <string>

// The system's controls behind TLabel and TEdit, children of their form's
// window and destroyed with it.

// What labels and boxes share: a child window with a place in its parent's
// client coordinates and a text.
template <class Interface> class TWin32Control : public Interface {
public:
    HWND Handle() const { return hwnd_; }

    std::string Text() const override;
    void SetText(const std::string& text) override;
    TBounds Bounds() const override;
    void SetBounds(const TBounds& bounds) override;

protected:
    explicit TWin32Control(HWND hwnd) : hwnd_(hwnd) {}

    HWND hwnd_;
};

// Drawn beneath every box it reaches into (Win32StdCtrls.cpp).
class TWin32Label : public TWin32Control<TNativeLabel> {
public:
    TWin32Label(HWND parent, const TLabelDef& def, HFONT font);

    // An empty text keeps the height of a line, as a caption would have.
    TBounds Extent(const std::string& text) const override;
};

// The system's EDIT control: single line, sunken client edge, sideways
// scrolling, none of the control's own length limit, and a paste that keeps
// the first line of the clipboard's text.
class TWin32Edit : public TWin32Control<TNativeEdit> {
public:
    TWin32Edit(HWND parent, const TEditDef& def, HFONT font);

    // After a font: setting one sets margins of its own.
    void SetFont(HFONT font);
};

// The bounds of a child window in its parent's client coordinates.
TBounds ChildBounds(HWND child);

// The extent of `text` in `font`, and the height of "0" in it, as the
// layout measures text.
SIZE TextExtent(HFONT font, const std::wstring& text);
int TextHeight(HFONT font);
