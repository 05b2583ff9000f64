#include "Win32StdCtrls.h"

#include "Dispatch.h"
#include "TextSteps.h"
#include "Win32Text.h"

#include <cwchar>

namespace {
// The control's own default stops at 30 000 characters; this is the most
// a single-line EDIT takes.
constexpr WPARAM NoTextLimit = 0x7FFFFFFE;

// The clipboard's text up to its first NUL, as the system reads it; none when
// the clipboard holds no text.
bool ClipboardText(HWND owner, std::wstring& text) {
    if (!OpenClipboard(owner)) return false;
    bool found = false;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text.assign(chars, wcsnlen(chars, GlobalSize(data) / sizeof(wchar_t)));
            found = true;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return found;
}

// A paste keeps the text's first line by the rule every back end shares (the
// control's own paste keeps a lone CR), put in as a replacement the control's
// undo takes back.
void PasteFirstLine(HWND edit) {
    std::wstring text;
    if (!ClipboardText(edit, text)) return;
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    text.resize(
        FirstLine(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()))
            .size());
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

// The EDIT control's procedure but for pasting; the system's procedure is in
// GWLP_USERDATA. Wine's control pastes on Shift+Insert without a WM_PASTE.
LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto system = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_PASTE ||
        (message == WM_KEYDOWN && wParam == VK_INSERT && GetKeyState(VK_SHIFT) < 0)) {
        Dispatch([&] { PasteFirstLine(hwnd); });
        return 0;
    }
    return CallWindowProcW(system, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK LabelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Leaves out of `dc`, the label's, every visible sibling but the labels: a
// caption wider than its gap (a larger font, another face) stays beneath
// the box it reaches, whose edge it would otherwise paint over.
void ExcludeSiblings(HWND label, HDC dc) {
    for (HWND sibling = GetWindow(label, GW_HWNDFIRST); sibling;
         sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        if (sibling == label || !IsWindowVisible(sibling) ||
            GetWindowLongPtrW(sibling, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(LabelProc))
            continue;
        RECT r;
        GetWindowRect(sibling, &r);
        MapWindowPoints(HWND_DESKTOP, label, reinterpret_cast<POINT*>(&r), 2);
        ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
}

// The STATIC control's procedure, drawing around the boxes; the system's
// procedure is in GWLP_USERDATA. A label must come just before its box in
// the children's order, where the accessibility layer finds a box's name, so
// it stands above the box: neither that order nor a window region (which
// Wine does not honour on a child) can keep it off the box.
LRESULT CALLBACK LabelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto system = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
    case WM_PAINT:
        if (wParam == 0) {
            PAINTSTRUCT ps;
            const HDC dc = BeginPaint(hwnd, &ps);
            ExcludeSiblings(hwnd, dc);
            CallWindowProcW(system, hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
            EndPaint(hwnd, &ps);
            return 0;
        }
        break;
    case WM_ERASEBKGND: {
        const auto dc = reinterpret_cast<HDC>(wParam);
        const int saved = SaveDC(dc);
        ExcludeSiblings(hwnd, dc);
        const LRESULT result = CallWindowProcW(system, hwnd, message, wParam, lParam);
        RestoreDC(dc, saved);
        return result;
    }
    default:
        break;
    }
    return CallWindowProcW(system, hwnd, message, wParam, lParam);
}
} // namespace

SIZE TextExtent(HFONT font, const std::wstring& text) {
    SIZE size{0, 0};
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // The earlier font goes back first, so the caller's font is no longer selected in a context
    // and can be deleted.
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return size;
}

int TextHeight(HFONT font) {
    return TextExtent(font, L"0").cy;
}

template <class Interface> std::string TWin32Control<Interface>::Text() const {
    return Utf8(WindowText(hwnd_));
}

template <class Interface> void TWin32Control<Interface>::SetText(const std::string& text) {
    SetWindowTextW(hwnd_, Utf16(text).c_str());
}

TBounds ChildBounds(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    // The two corners are converted as two points. The result follows the parent's current
    // scrolling: a child scrolled up by 20 pixels reports a top 20 less.
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

template <class Interface> TBounds TWin32Control<Interface>::Bounds() const {
    return ChildBounds(hwnd_);
}

template <class Interface> void TWin32Control<Interface>::SetBounds(const TBounds& b) {
    // The order among siblings is left alone, because the dialog manager's Tab follows it.
    SetWindowPos(hwnd_, nullptr, b.Left, b.Top, b.Width, b.Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The member templates are defined in this file only, so each interface in use needs its
// instantiation here.
template class TWin32Control<TNativeLabel>;
template class TWin32Control<TNativeEdit>;

TWin32Label::TWin32Label(HWND parent, const TLabelDef& d, HFONT font)
    : TWin32Control(CreateWindowExW(
          0, L"STATIC", Utf16(d.Caption).c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
          d.Left, d.Top, d.Width, d.Height, parent, nullptr, GetModuleHandleW(nullptr), nullptr)) {
    SetWindowLongPtrW(
        hwnd_, GWLP_USERDATA,
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LabelProc)));
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

TBounds TWin32Label::Extent(const std::string& text) const {
    // Asking the control for its font keeps the measurement right after a later WM_SETFONT.
    const auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
    const SIZE extent = TextExtent(font, Utf16(text));
    return {0, 0, extent.cx, text.empty() ? TextHeight(font) : static_cast<int>(extent.cy)};
}

TWin32Edit::TWin32Edit(HWND parent, const TEditDef& d, HFONT font)
    : TWin32Control(CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
                                    d.Left, d.Top, d.Width, d.Height, parent, nullptr,
                                    GetModuleHandleW(nullptr), nullptr)) {
    SendMessageW(hwnd_, EM_SETLIMITTEXT, NoTextLimit, 0);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA,
                      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
    SetFont(font);
}

void TWin32Edit::SetFont(HFONT font) {
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(hwnd_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
}
