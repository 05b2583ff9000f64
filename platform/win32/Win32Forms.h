#pragma once

#include "Native.h"

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class TWin32Edit;
class TWin32Label;
class TWin32MenuBar;

// What a window takes from the application: the owner window, which
// carries the taskbar button (none where it could not be made), the icons,
// the prefix of the window classes and the program's name, under which a
// failure to start is reported.
struct TWin32Owner {
    HWND Handle = nullptr;
    HICON Icon = nullptr;
    HICON SmallIcon = nullptr;
    std::string WindowClass;
    std::string ProgramName;
};

// The Win32 window behind a TForm: an overlapped window with the system's
// menu bar, STATIC and EDIT children, and scroll bars of its own when the
// client area is smaller than the controls.
class TWin32Window : public TNativeWindow {
public:
    TWin32Window(TWin32Owner owner, const TFormDef& def);
    ~TWin32Window() override;

    std::string Caption() const override;
    TNativeLabel& AddLabel(const TLabelDef& def) override;
    TNativeEdit& AddBox(const TEditDef& def) override;
    void NameBox(TNativeEdit& box, TNativeLabel& label) override;
    TNativeMenuBar& AddMenuBar(const std::vector<TMenuEntry>& entries, TMenuSink& sink) override;
    int PixelsPerInch(int designed) const override;
    int TextHeight(int fontHeight) const override;
    int BoxHeight() const override;
    void SetFontHeight(int fontHeight) override;
    void SetContentExtent(int width, int height) override;
    void SetFirstFocus(TNativeEdit& box) override;

    HWND Handle() const { return hwnd_; }

    // The window's messages, through DispatchingWindowProc.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool IsBox(HWND hwnd) const;
    void UpdateScrollBars();
    void Scroll(int bar, int code);
    void ScrollBarTo(int bar, int position);
    void Wheel(bool horizontal, int delta);
    void ScrollIntoView(HWND box);
    void ScrollTo(int x, int y);

    TWin32Owner owner_;
    std::wstring fontName_;
    int fontHeight_ = 0;
    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    std::vector<std::unique_ptr<TWin32Label>> labels_;
    std::vector<std::unique_ptr<TWin32Edit>> boxes_; // in tab order
    std::unique_ptr<TWin32MenuBar> menuBar_;
    std::map<HWND, HWND> labelOf_; // box to the label that names it
    HWND focused_ = nullptr;       // the box that gets the focus back on activation
    SIZE extent_{0, 0};
    POINT scroll_{0, 0};
    bool updatingBars_ = false;
};
