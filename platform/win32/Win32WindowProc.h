#pragma once

#include "Dispatch.h"

#include <windows.h>

// The window procedure of a window whose object is in GWLP_USERDATA: its
// messages go to the object's OnMessage through the shared dispatch, so
// that nothing raised there reaches the system's caller. Until the object
// is set, the system's default.
template <class Window>
LRESULT CALLBACK DispatchingWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* window = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!window) return DefWindowProcW(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    Dispatch([&] { result = window->OnMessage(message, wParam, lParam); });
    return result;
}
