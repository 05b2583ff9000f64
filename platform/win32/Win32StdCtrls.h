#pragma once

#include "Native.h"

#include <windows.h>

#include <string>

// The system's controls behind TLabel and TEdit, children of their form's
// window and destroyed with it.

// A control's place in its parent's client coordinates, and its text.
class TWin32Control {
public:
    HWND Handle() const { return hwnd_; }

protected:
    explicit TWin32Control(HWND hwnd) : hwnd_(hwnd) {}
    std::string WholeText() const;
    void SetWholeText(const std::string& text);
    TBounds Place() const;
    void SetPlace(const TBounds& bounds);

    HWND hwnd_;
};

// A STATIC control.
class TWin32Label : public TNativeLabel, public TWin32Control {
public:
    TWin32Label(HWND parent, const TLabelDef& def, HFONT font);

    std::string Text() const override { return WholeText(); }
    void SetText(const std::string& text) override { SetWholeText(text); }
    TBounds Bounds() const override { return Place(); }
    void SetBounds(const TBounds& bounds) override { SetPlace(bounds); }
    // An empty text keeps the height of a line, as a caption would have.
    TBounds Extent(const std::string& text) const override;
};

// The system's EDIT control: single line, sunken client edge, sideways
// scrolling, and none of the control's own length limit.
class TWin32Edit : public TNativeEdit, public TWin32Control {
public:
    TWin32Edit(HWND parent, const TEditDef& def, HFONT font);

    std::string Text() const override { return WholeText(); }
    void SetText(const std::string& text) override { SetWholeText(text); }
    TBounds Bounds() const override { return Place(); }
    void SetBounds(const TBounds& bounds) override { SetPlace(bounds); }

    // After a font: setting one sets margins of its own.
    void SetFont(HFONT font);
};

// The extent of `text` in `font`, and the height of "0" in it, as the
// layout measures text.
SIZE TextExtent(HFONT font, const std::wstring& text);
int TextHeight(HFONT font);
