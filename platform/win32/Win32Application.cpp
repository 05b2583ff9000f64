#include "Win32Application.h"

#include "Dispatch.h"
#include "SysUtils.h"
#include "Win32ErrorBox.h"
#include "Win32Forms.h"
#include "Win32Text.h"

#include <cstdio>
#include <cstdlib>

namespace {
constexpr wchar_t ApplicationClass[] = L"TetelekApplication";

HICON LoadMainIcon(int size) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    auto icon = static_cast<HICON>(
        LoadImageW(instance, L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    if (!icon) icon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512)); // IDI_APPLICATION
    return icon;
}
} // namespace

std::string ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return "tetelek.exe";
        if (length < path.size()) {
            path.resize(length);
            return Utf8(path);
        }
        path.resize(path.size() * 2);
    }
}

void StartupFailure(const std::string& what) {
    const DWORD error = GetLastError();
    const std::string text = what + " (system error " + std::to_string(error) + ")";
    std::fprintf(stderr, "tetelek: %s\n", text.c_str());
    MessageBoxW(nullptr, Utf16(text).c_str(), L"tetelek", MB_OK | MB_ICONERROR | MB_TASKMODAL);
    std::exit(1);
}

TApplication::TApplication() {
    title_ = TitleFromFileName(ExecutablePath());
    native_ = std::make_unique<TNativeApplication>(title_);
    SetErrorDisplay([this](const std::exception& error) { HandleException(error); });
    Application = this;
}

TApplication::~TApplication() {
    SetErrorDisplay(nullptr);
    forms_.clear();
    Application = nullptr;
}

TNativeApplication::TNativeApplication(const std::string& title)
    : icon_(LoadMainIcon(GetSystemMetrics(SM_CXICON))),
      smallIcon_(LoadMainIcon(GetSystemMetrics(SM_CXSMICON))) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = icon_;
    wc.hIconSm = smallIcon_;
    wc.lpszClassName = ApplicationClass;
    if (!RegisterClassExW(&wc)) StartupFailure("cannot register the application's window class");
    // Visible but of no size: it owns the forms and stands for the whole
    // application on the taskbar, under the application's title.
    hwnd_ = CreateWindowExW(0, ApplicationClass, Utf16(title).c_str(),
                            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0,
                            nullptr, nullptr, wc.hInstance, nullptr);
    if (!hwnd_) StartupFailure("cannot create the application's window");
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TNativeApplication::~TNativeApplication() {
    if (hwnd_) DestroyWindow(hwnd_);
}

void TNativeApplication::ShowMainWindow(HWND main) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const int show = startup.dwFlags & STARTF_USESHOWWINDOW ? startup.wShowWindow : SW_SHOWNORMAL;
    // The system may put the start-up show state in place of the first
    // ShowWindow's: that first call is the one that means it.
    switch (show) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        pendingMain_ = main;
        ShowWindow(hwnd_, SW_SHOWMINNOACTIVE);
        return;
    case SW_SHOWMAXIMIZED: {
        // Maximised over its designed place, which a restore brings back.
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(main, &placement);
        GetWindowRect(main, &placement.rcNormalPosition);
        placement.showCmd = SW_SHOWMAXIMIZED;
        SetWindowPlacement(main, &placement);
        ShowWindow(main, SW_SHOWMAXIMIZED);
        break;
    }
    default:
        ShowWindow(main, SW_SHOWNORMAL);
        break;
    }
    ShowWindow(hwnd_, SW_SHOWNA);
    UpdateWindow(main);
}

LRESULT CALLBACK TNativeApplication::WindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
    auto* app = reinterpret_cast<TNativeApplication*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            // Close on the taskbar button closes the main window.
            if (Application && Application->MainForm())
                PostMessageW(Application->MainForm()->Native()->Handle(), WM_CLOSE, 0, 0);
            return 0;
        }
        if ((wParam & 0xFFF0) == SC_RESTORE && app && app->pendingMain_) {
            const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
            ShowWindow(app->pendingMain_, SW_SHOWNORMAL);
            app->pendingMain_ = nullptr;
            return result;
        }
        break;
    case WM_ACTIVATE:
        // Activation belongs to the window the user works in.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
            const HWND popup = GetLastActivePopup(hwnd);
            if (popup && popup != hwnd && IsWindowVisible(popup) && IsWindowEnabled(popup)) {
                SetActiveWindow(popup);
                return 0;
            }
        }
        break;
    case WM_QUERYENDSESSION:
        return TRUE;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void TApplication::SetDesktopFileName(const std::string&) {
    // Windows groups taskbar buttons by executable; there is no desktop entry.
}

int TApplication::Run() {
    if (!mainForm_) return 0;
    const HWND main = mainForm_->Native()->Handle();
    if (!main) return 1;
    native_->ShowMainWindow(main);
    // The dialog manager gives the boxes Tab and Shift+Tab, and selects a
    // box's text when the keyboard enters it.
    MSG message;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) break;
        if (got == -1) return 1;
        const HWND form = mainForm_->Native()->Handle();
        if (form && IsDialogMessageW(form, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

void TApplication::ShowException(const std::exception& error) {
    const HWND focus = GetFocus();
    HWND owner = GetActiveWindow();
    if (!owner && mainForm_) owner = mainForm_->Native()->Handle();
    ShowErrorBox(owner, title_, ErrorBoxText(MessageOf(error)));
    if (focus && IsWindow(focus)) SetFocus(focus);
}
