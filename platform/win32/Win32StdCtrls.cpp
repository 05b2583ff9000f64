#include "Win32StdCtrls.h"

#include "StdCtrls.h"
#include "Win32Text.h"

namespace {
// The control's own default stops at 30 000 characters; this is the most
// a single-line EDIT takes.
constexpr WPARAM NoTextLimit = 0x7FFFFFFE;

SIZE TextExtent(HFONT font, const std::wstring& text) {
    SIZE size{0, 0};
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return size;
}
} // namespace

std::string TLabel::Caption() const {
    return native_->Caption();
}

void TLabel::SetCaption(const std::string& caption) {
    native_->SetCaption(caption);
}

std::string TEdit::Text() const {
    return Utf8(WindowText(native_->Handle()));
}

void TEdit::SetText(const std::string& text) {
    SetWindowTextW(native_->Handle(), Utf16(text).c_str());
}

TBounds ChildBounds(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void SetChildBounds(HWND child, const TBounds& b) {
    SetWindowPos(child, nullptr, b.Left, b.Top, b.Width, b.Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

int TextHeight(HFONT font) {
    return TextExtent(font, L"0").cy;
}

TNativeLabel::TNativeLabel(HWND parent, const std::string& caption, const TBounds& b, HFONT font)
    : caption_(caption) {
    hwnd_ = CreateWindowExW(0, L"STATIC", Utf16(caption).c_str(),
                            WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, b.Left, b.Top, b.Width,
                            b.Height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void TNativeLabel::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    SetWindowTextW(hwnd_, Utf16(caption).c_str());
    AutoSize();
}

void TNativeLabel::AutoSize() {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
    const SIZE extent = TextExtent(font, Utf16(caption_));
    // An empty caption keeps the height of a line, as a caption would have.
    const int height = caption_.empty() ? TextHeight(font) : static_cast<int>(extent.cy);
    SetWindowPos(hwnd_, nullptr, 0, 0, extent.cx, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TNativeEdit::TNativeEdit(HWND parent, const TBounds& b, HFONT font) {
    hwnd_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, b.Left,
                            b.Top, b.Width, b.Height, parent, nullptr, GetModuleHandleW(nullptr),
                            nullptr);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(hwnd_, EM_SETLIMITTEXT, NoTextLimit, 0);
    // After the font: setting a font sets margins of its own.
    SendMessageW(hwnd_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
}

int TNativeEdit::BoxHeight() const {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
    return TextHeight(font) + 8 * GetSystemMetrics(SM_CYBORDER);
}
