// A plain Win32 window of known shape for testing the probe and the Wine
// session itself: "Form1" at 200,106, 530 x 476, a label with the pixels per
// inch the system reports, a label with the face the system gives for
// "MS Sans Serif", two edit boxes with the sunken edge in a Tab
// order, a menu, F2 opens a message box with the stop icon.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

namespace {

constexpr int messageCommand = 100; // clear of IDOK and IDCANCEL
HWND firstEdit = nullptr;
HWND lastFocus = nullptr; // given back when the window is activated again

HWND child(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style, DWORD exStyle, int x,
           int y, int w, int h, int id) {
    HWND window = CreateWindowExW(exStyle, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                                  parent, HMENU(INT_PTR(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(window, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    return window;
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        HDC screen = GetDC(nullptr);
        std::wstring ppi = L"ppi=" + std::to_wstring(GetDeviceCaps(screen, LOGPIXELSY));
        ReleaseDC(nullptr, screen);
        child(window, L"STATIC", ppi.c_str(), 0, 0, 8, 8, 120, 16, 10);
        // The face the system gives for the form's font: a missing font
        // falls back to another face without an error.
        HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0,
                                 0, 0, 0, L"MS Sans Serif");
        HDC dc = GetDC(window);
        HGDIOBJ old = SelectObject(dc, font);
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, face);
        SelectObject(dc, old);
        ReleaseDC(window, dc);
        DeleteObject(font);
        child(window, L"STATIC", (std::wstring(L"font=") + face).c_str(), 0, 0, 140, 8, 200, 16,
              13);
        firstEdit = child(window, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 8,
                          28, 120, 21, 11);
        child(window, L"EDIT", L"masodik", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 8, 56,
              120, 21, 12);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            lastFocus = GetFocus();
        else
            SetFocus(lastFocus && IsChild(window, lastFocus) ? lastFocus : firstEdit);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == messageCommand) {
            MessageBoxW(window, L"Hibas bemenet", L"Probe target", MB_OK | MB_ICONSTOP);
            return 0;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    WNDCLASSW kind{};
    kind.lpfnWndProc = procedure;
    kind.hInstance = instance;
    kind.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    kind.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    kind.lpszClassName = L"TetelekProbeTarget";
    if (!RegisterClassW(&kind)) return 1;

    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, messageCommand, L"&Uzenet\tF2");
    AppendMenuW(bar, MF_POPUP, UINT_PTR(file), L"&Fajl");
    HWND form = CreateWindowExW(0, kind.lpszClassName, L"Form1", WS_OVERLAPPEDWINDOW, 200, 106, 530,
                                476, nullptr, bar, instance, nullptr);
    if (!form) return 1;
    ShowWindow(form, show);

    ACCEL keys[] = {{FVIRTKEY, VK_F2, messageCommand}};
    HACCEL accelerators = CreateAcceleratorTableW(keys, 1);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (TranslateAcceleratorW(form, accelerators, &message) || IsDialogMessageW(form, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}
