#pragma once

#include "Application.h"

#include <windows.h>

#include <string>

// The Win32 side of the application: its own hidden-owner window, which
// carries the taskbar button with the application's title while the main
// window's title bar shows the form's caption, and the icon MAINICON.
class TNativeApplication {
public:
    explicit TNativeApplication(const std::string& title);
    ~TNativeApplication();

    // Owner of every form; none when it could not be created.
    HWND Handle() const { return hwnd_; }
    HICON Icon(bool small) const { return small ? smallIcon_ : icon_; }

    // Shows `main` by the show state the process was started with.
    void ShowMainWindow(HWND main);

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    HICON icon_ = nullptr;
    HICON smallIcon_ = nullptr;
    HWND pendingMain_ = nullptr; // started minimised: shown when restored
};

// The executable this process runs, UTF-8.
std::string ExecutablePath();

// Reports a failure to start where the user sees it, and on standard error.
[[noreturn]] void StartupFailure(const std::string& what);
