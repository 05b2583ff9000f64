#include "Win32ErrorBox.h"

#include "ApplicationTexts.h"
#include "Win32Text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The box up on the program's one thread: what Ctrl+C copies, the message
// to lay out again, and whether its size is settled.
struct TShownBox {
    std::string title, message;
    HWND box = nullptr;
};
TShownBox* shown = nullptr;

// The work area of the monitor `window` is on (the primary one for none).
RECT WorkArea(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcWork;
}

// The size of `text` drawn in the font selected in `dc`, broken at spaces
// into lines no wider than `width`; a run without spaces wider than that
// stays whole, and wider.
SIZE DrawnSize(HDC dc, const std::wstring& text, int width) {
    RECT r{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    return {r.right - r.left, r.bottom - r.top};
}

// The message in lines (LaidOutForDisplay) as the box draws it, measured in
// the font selected in `dc` with the isolate's marks: where the input is
// isolated, each line may begin with one and end in its pop, and a line
// ends in a pop more for each isolate the input opens on it. Wine draws the
// marks, absent from MS Sans Serif, as boxes or gaps.
std::wstring DrawnInLines(HDC dc, const std::string& message, int width, int widest, int lines) {
    const auto extent = [dc](const std::wstring& s) {
        SIZE size{};
        GetTextExtentPoint32W(dc, s.c_str(), static_cast<int>(s.size()), &size);
        return static_cast<int>(size.cx);
    };
    const int pop = extent(L"\u2069");
    const int marks = IsolatedForDrawing(message) == message ? 0 : extent(L"\u2068") + pop;
    const std::string laidOut = LaidOutForDisplay(
        message, width - marks, widest - marks, lines, [&](std::string_view character) {
            const std::wstring wide = Utf16(std::string(character));
            const bool opens = wide[0] >= 0x2066 && wide[0] <= 0x2068; // LRI, RLI, FSI
            return extent(wide) + (opens ? pop : 0);
        });
    return Utf16(IsolatedForDrawing(laidOut));
}

// The message as first laid out for the box on the owner's monitor: half
// its work area wide, or all of it where the height asks, with room for the
// icon, the button, the caption and the frame as the system's metrics tell
// them (FitToText measures the box itself).
std::wstring LaidOutForBox(HWND owner, const std::string& message) {
    const RECT area = WorkArea(owner);
    const int areaWidth = area.right - area.left;
    const int areaHeight = area.bottom - area.top;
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
    const std::wstring laidOut =
        DrawnInLines(dc, message, areaWidth / 2 - chromeWidth, areaWidth - chromeWidth,
                     (areaHeight - chromeHeight) / text.tmHeight);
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

// Makes the box as wide as its lines and as tall as its text, drawn in its
// own font, within the owner monitor's work area. Wine sizes its box for
// the text broken again at its own, narrower width, where each of our lines
// counts twice, and widens it for a line without spaces whatever its width.
// Where the text does not fit the work area even so, it is laid out again
// in fewer lines by the box's own measure. A box sized right already stays
// as it is.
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
    RECT outer{};
    GetWindowRect(box, &outer);
    const RECT area = WorkArea(GetWindow(box, GW_OWNER));
    // What the frame, the icon and the button row take around the text.
    const int chromeWidth = (outer.right - outer.left) - (place.right - place.left);
    const int chromeHeight = (outer.bottom - outer.top) - (place.bottom - place.top);
    const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    const int roomWidth = areaWidth - chromeWidth, roomHeight = areaHeight - chromeHeight;
    const HDC dc = GetDC(text);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(text, WM_GETFONT, 0, 0)));
    std::wstring drawn = WindowText(text);
    SIZE needed = DrawnSize(dc, drawn, roomWidth);
    const auto fits = [&] { return needed.cx <= roomWidth && needed.cy <= roomHeight; };
    if (!fits()) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        const int half = std::min(areaWidth / 2 - chromeWidth, roomWidth);
        for (int lines = roomHeight / std::max(1, int(metrics.tmHeight)); lines > 0 && !fits();) {
            drawn = DrawnInLines(dc, shown->message, half, roomWidth, lines);
            needed = DrawnSize(dc, drawn, roomWidth);
            lines = std::min(lines - 1, int(lines * roomHeight / std::max(1, int(needed.cy))));
        }
        SetWindowTextW(text, drawn.c_str());
    }
    SelectObject(dc, previous);
    ReleaseDC(text, dc);
    // Never narrower than the box made it, nor shorter than what stands
    // beside it (the icon) unless it was: a box laid out around its icon
    // stays as it is. What still does not fit is cut off, the frame and the
    // button stay in the work area.
    const int width =
        std::min(std::max(int(place.right - place.left), int(needed.cx)), std::max(roomWidth, 0));
    int least = needed.cy;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const RECT r = RectIn(box, child);
        if (child != text && r.top < place.bottom) least = std::max(least, int(r.bottom - r.top));
    }
    const int height =
        std::min(std::max(int(needed.cy), std::min(least, int(place.bottom - place.top))),
                 std::max(roomHeight, 0));
    const int wider = width - (place.right - place.left);
    const int excess = (place.bottom - place.top) - height; // below zero where it grows
    constexpr UINT Keep = SWP_NOZORDER | SWP_NOACTIVATE;
    const int middle = (place.top + place.bottom) / 2;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (child == text) continue;
        const RECT r = RectIn(box, child);
        // The button row below moves up and stays centred; an icon centred
        // beside the text stays centred.
        const bool below = r.top >= place.bottom;
        const int up = below                                            ? excess
                       : std::abs((r.top + r.bottom) / 2 - middle) <= 1 ? excess / 2
                                                                        : 0;
        const int right = below ? wider / 2 : 0;
        if (up || right)
            SetWindowPos(child, nullptr, r.left + right, r.top - up, 0, 0, Keep | SWP_NOSIZE);
    }
    if (wider || excess) SetWindowPos(text, nullptr, 0, 0, width, height, Keep | SWP_NOMOVE);
    // Centred where it was, and within the work area.
    const int boxWidth = (outer.right - outer.left) + wider;
    const int boxHeight = (outer.bottom - outer.top) - excess;
    const int left = std::max(area.left, std::min(outer.left - wider / 2, area.right - boxWidth));
    const int top = std::max(area.top, std::min(outer.top + excess / 2, area.bottom - boxHeight));
    if (left != outer.left || top != outer.top || wider || excess)
        SetWindowPos(box, nullptr, left, top, boxWidth, boxHeight, Keep);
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
    const std::wstring text = LaidOutForBox(owner, message);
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
