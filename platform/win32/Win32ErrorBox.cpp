#include "Win32ErrorBox.h"

#include "ApplicationTexts.h"
#include "Win32Text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The box up on the program's one thread: what Ctrl+C copies, and whether
// its size is settled.
struct TShownBox {
    std::string title, message;
    HWND box = nullptr;
};
TShownBox* shown = nullptr;

// The message in lines for the box on the owner's monitor: half its work
// area wide, or all of it where the height asks, with room for the icon,
// the button, the caption and the frame.
std::string LaidOutForBox(HWND owner, const std::string& message) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const int areaWidth = monitor.rcWork.right - monitor.rcWork.left;
    const int areaHeight = monitor.rcWork.bottom - monitor.rcWork.top;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW text{};
    GetTextMetricsW(dc, &text);
    const int chromeWidth =
        GetSystemMetrics(SM_CXICON) + 8 * text.tmAveCharWidth + 2 * GetSystemMetrics(SM_CXDLGFRAME);
    const int chromeHeight =
        GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME) + 6 * text.tmHeight;
    const std::string laidOut = LaidOutForDisplay(
        message, areaWidth / 2 - chromeWidth, areaWidth - chromeWidth,
        (areaHeight - chromeHeight) / text.tmHeight, [&](std::string_view character) {
            const std::wstring wide = Utf16(std::string(character));
            SIZE size{};
            GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
            return static_cast<int>(size.cx);
        });
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return laidOut;
}

RECT RectIn(HWND parent, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Makes the box as tall as its text drawn at the width it has. Wine sizes
// its box for the text broken at its own, narrower width, where each of our
// lines counts twice; a box sized right already stays as it is.
void FitToText(HWND box) {
    HWND text = nullptr; // the one static control with text: the message
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t kind[16] = {};
        GetClassNameW(child, kind, 16);
        if (std::wcscmp(kind, L"Static") == 0 && GetWindowTextLengthW(child) > 0 &&
            (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
            text = child;
    }
    if (!text) return;
    const RECT place = RectIn(box, text);
    const std::wstring message = WindowText(text);
    RECT needed{0, 0, place.right - place.left, 0};
    const HDC dc = GetDC(text);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(text, WM_GETFONT, 0, 0)));
    DrawTextW(dc, message.c_str(), static_cast<int>(message.size()), &needed,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(text, dc);
    // Never shorter than the icon beside it: a box laid out around its icon
    // stays as it is.
    int least = needed.bottom - needed.top;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const RECT r = RectIn(box, child);
        if (child != text && r.top < place.bottom) least = std::max(least, int(r.bottom - r.top));
    }
    const int excess = (place.bottom - place.top) - least;
    if (excess <= 0) return;
    constexpr UINT Keep = SWP_NOZORDER | SWP_NOACTIVATE;
    const int middle = (place.top + place.bottom) / 2;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (child == text) continue;
        const RECT r = RectIn(box, child);
        // The button row below moves up; an icon centred beside the text
        // stays centred.
        const int up = r.top >= place.bottom                            ? excess
                       : std::abs((r.top + r.bottom) / 2 - middle) <= 1 ? excess / 2
                                                                        : 0;
        if (up) SetWindowPos(child, nullptr, r.left, r.top - up, 0, 0, Keep | SWP_NOSIZE);
    }
    SetWindowPos(text, nullptr, 0, 0, place.right - place.left, least, Keep | SWP_NOMOVE);
    RECT outer{};
    GetWindowRect(box, &outer);
    SetWindowPos(box, nullptr, outer.left, outer.top + excess / 2, outer.right - outer.left,
                 outer.bottom - outer.top - excess, Keep); // centred where it was
}

// The box's size is settled once it has laid itself out, before it is
// shown.
LRESULT CALLBACK AfterBoxMessage(int code, WPARAM wParam, LPARAM lParam) {
    const auto* done = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && shown && !shown->box && done->message == WM_INITDIALOG) {
        wchar_t kind[16] = {};
        GetClassNameW(done->hwnd, kind, 16);
        if (std::wcscmp(kind, L"#32770") == 0) {
            shown->box = done->hwnd;
            FitToText(done->hwnd);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Puts the box on the clipboard as Windows' own Ctrl+C does, with the whole
// message in place of the lines it is shown in.
void CopyBox(HWND box) {
    std::vector<std::string> buttons;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t kind[16] = {};
        GetClassNameW(child, kind, 16);
        if (std::wcscmp(kind, L"Button") == 0 && IsWindowVisible(child))
            buttons.push_back(Utf8(WindowText(child)));
    }
    const std::wstring copy = Utf16(CopiedErrorBox(shown->title, shown->message, buttons, "\r\n"));
    if (!OpenClipboard(box)) return;
    EmptyClipboard();
    const std::size_t bytes = (copy.size() + 1) * sizeof(wchar_t);
    if (const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::memcpy(GlobalLock(memory), copy.c_str(), bytes);
        GlobalUnlock(memory);
        if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    }
    CloseClipboard();
}

// Ctrl+C reaches the box's modal loop as a key for its button; it is taken
// there, before the box's own copy of what it shows.
LRESULT CALLBACK OnBoxMessage(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && shown && shown->box && message->message == WM_KEYDOWN &&
        message->wParam == 'C' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0 &&
        (message->hwnd == shown->box || IsChild(shown->box, message->hwnd))) {
        CopyBox(shown->box);
        return TRUE;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

void ShowErrorBox(HWND owner, const std::string& title, const std::string& message) {
    const std::wstring text = Utf16(IsolatedForDrawing(LaidOutForBox(owner, message)));
    TShownBox box{title, message};
    TShownBox* const outer = shown; // a box is modal: none opens inside another, but stay safe
    shown = &box;
    const DWORD thread = GetCurrentThreadId();
    const HHOOK layout = SetWindowsHookExW(WH_CALLWNDPROCRET, AfterBoxMessage, nullptr, thread);
    const HHOOK keys = SetWindowsHookExW(WH_MSGFILTER, OnBoxMessage, nullptr, thread);
    MessageBoxW(owner, text.c_str(), Utf16(title).c_str(), MB_OK | MB_ICONERROR | MB_APPLMODAL);
    if (keys) UnhookWindowsHookEx(keys);
    if (layout) UnhookWindowsHookEx(layout);
    shown = outer;
}
