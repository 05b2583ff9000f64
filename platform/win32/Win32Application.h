#pragma once

#include "Native.h"

#include <windows.h>

#include <string>

// The Win32 side of the application: its own zero-size owner window, which
// carries the taskbar button with the application's title while the main
// window's title bar shows the form's caption; the icon MAINICON; the
// message loop and the error box.
class TWin32Application : public TNativeApplication {
public:
    TWin32Application(const TProgramIdentity& program, const std::string& title);
    ~TWin32Application() override;

    std::unique_ptr<TNativeWindow> NewWindow(const TFormDef& def) override;
    int Run(TNativeWindow& main) override;
    void ShowError(std::string message) override;

    // The window's messages, through DispatchingWindowProc.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Shows `main` by the show state the process was started with.
    void ShowMainWindow(HWND main);

    TProgramIdentity program_;
    std::wstring title_;
    HWND hwnd_ = nullptr;
    HICON icon_ = nullptr;
    HICON smallIcon_ = nullptr;
    HWND main_ = nullptr;
    HWND pendingMain_ = nullptr; // started minimised: shown when restored
};
