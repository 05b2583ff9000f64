#pragma once

#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"

#include <windows.h>

#include <map>
#include <memory>
#include <vector>

class TNativeEdit;
class TNativeLabel;
class TNativeMenuBar;

// The Win32 window behind a TForm: an overlapped window with the system's
// menu bar, STATIC and EDIT children, and scroll bars of its own when the
// client area is smaller than the controls.
class TNativeForm {
public:
    TNativeForm();
    ~TNativeForm();

    void Load(TForm* form, const TFormDef& def, const TBindings& bindings);

    HWND Handle() const { return hwnd_; }

    // The extent of the controls at scroll position 0: scroll bars appear
    // when the client area is smaller.
    SIZE ContentExtent() const { return extent_; }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void ScaleForScreen(const TFormDef& def);
    bool IsBox(HWND hwnd) const;
    void UpdateScrollBars();
    void Scroll(int bar, int code);
    void ScrollBarTo(int bar, int position);
    void Wheel(bool horizontal, int delta);
    void ScrollIntoView(HWND box);
    void ScrollTo(int x, int y);

    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    std::vector<std::unique_ptr<TNativeLabel>> nativeLabels_;
    std::vector<std::unique_ptr<TNativeEdit>> nativeEdits_;
    std::vector<std::unique_ptr<TLabel>> labels_;
    std::vector<std::unique_ptr<TEdit>> edits_; // in tab order
    std::unique_ptr<TMainMenu> menu_;
    std::unique_ptr<TNativeMenuBar> menuBar_;
    std::map<HWND, HWND> labelOf_; // box to the label that names it
    HWND focused_ = nullptr;       // the box that gets the focus back on activation
    SIZE extent_{0, 0};
    POINT scroll_{0, 0};
    bool updatingBars_ = false;
};
