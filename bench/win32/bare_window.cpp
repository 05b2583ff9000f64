// The same window built directly on the Win32 API, without our component
// layer: the yardstick for the Windows build's start-up cost.
#define NOMINMAX
#define UNICODE
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <initializer_list>

namespace {
// Only the window's destruction needs handling: the default procedure answers a close request by
// destroying the window, and the quit message posted here then ends the loop in main.
LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
} // namespace

int main() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    // RegisterClassExW requires the structure's size; the braces above have set all the other
    // fields to zero.
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    // A class may name a system colour in place of a brush, given as its index plus one so that
    // index 0 differs from a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"BareForm";
    RegisterClassExW(&wc);

    HMENU bar = CreateMenu();
    HMENU one = CreatePopupMenu();
    // The ids run on through all three menus: 100 to 106, 107 to 109, then 110. WindowProc does
    // not act on them, so choosing an entry has no effect.
    UINT id = 100;
    for (const wchar_t* c : {L"&osszegzes", L"&eldontes", L"&max elem", L"m&in elem",
                             L"&linearis kereses", L"lo&garitmikus kereses", L"meg&szamlalas"})
        AppendMenuW(one, MF_STRING, id++, c);
    HMENU several = CreatePopupMenu();
    for (const wchar_t* c : {L"&unio", L"&metszet", L"&osszefuttatas"})
        AppendMenuW(several, MF_STRING, id++, c);
    HMENU sorting = CreatePopupMenu();
    AppendMenuW(sorting, MF_STRING, id++, L"&buborek");
    // With MF_POPUP the id parameter carries the submenu's handle. The bar then owns the submenus
    // and the window owns the bar, so destroying the window frees them all.
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(one), L"&egy tomb");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(several), L"&tobb tomb");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sorting), L"&rendezes");

    // The width and height are those of the whole window, with frame, title and menu bar. Without
    // WS_VISIBLE it stays hidden until ShowWindow, when its controls are complete.
    HWND window = CreateWindowExW(0, L"BareForm", L"Form1", WS_OVERLAPPEDWINDOW, 200, 106, 530, 476,
                                  nullptr, bar, instance, nullptr);
    // A negative height asks for characters 11 units high; a positive one would be the height of
    // the whole cell, with internal leading.
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
    const struct {
        int x, y, w;
        const wchar_t* caption;
    } labels[] = {{16, 72, 49, L"osszegzes"},
                  {16, 24, 63, L"keresett elem"},
                  {152, 24, 75, L"van illyen elem?"},
                  {160, 72, 44, L"max elem"},
                  {296, 24, 99, L"hany ilyen elem van?"},
                  {280, 72, 160, L"hanyadik ez az elem a sorozatban"},
                  {160, 120, 44, L"min elem"},
                  {280, 120, 151, L"hanyadik a rendezett sorozatban"},
                  {16, 168, 83, L"rendezett sorozat"},
                  {16, 216, 68, L"masik sorozat"},
                  {16, 264, 21, L"unio"},
                  {16, 312, 38, L"metszet"},
                  {16, 360, 65, L"osszefuttatas"}};
    for (const auto& l : labels) {
        // A static control does not fit itself to its caption, so the table supplies each width.
        HWND label = CreateWindowExW(0, L"STATIC", l.caption, WS_CHILD | WS_VISIBLE, l.x, l.y, l.w,
                                     13, window, nullptr, instance, nullptr);
        // Controls start with the system font until told otherwise; FALSE skips a redraw, as
        // nothing is on screen yet.
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    // The RECTs hold x, y, width and height, not corners: right and bottom are passed on as sizes,
    // so the first edit is 65 wide and ends at x 137.
    const RECT edits[] = {{72, 64, 65, 21},    {80, 16, 57, 21},    {232, 16, 57, 21},
                          {208, 64, 57, 21},   {400, 16, 49, 21},   {440, 64, 41, 21},
                          {208, 112, 57, 21},  {440, 112, 41, 21},  {112, 160, 369, 21},
                          {112, 208, 369, 21}, {112, 256, 369, 21}, {112, 304, 369, 21},
                          {112, 352, 369, 21}};
    for (const RECT& r : edits) {
        HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, r.left,
                                    r.top, r.right, r.bottom, window, nullptr, instance, nullptr);
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }

    ShowWindow(window, SW_SHOWNORMAL);
    MSG message;
    // GetMessageW returns 0 for the quit message and -1 on failure; "> 0" leaves the loop on both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Moves the focus between the WS_TABSTOP edits on Tab. A message it has handled is already
        // dispatched and must not be dispatched again.
        if (IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The controls only borrow the font, so it is deleted here, after the loop, and not while they
    // may still draw with it.
    DeleteObject(font);
    return 0;
}
