#include "Win32Application.h"

#include "Dispatch.h"
#include "Win32ErrorBox.h"
#include "Win32Failure.h"
#include "Win32Forms.h"
#include "Win32Text.h"
#include "Win32WindowProc.h"

namespace {
constexpr UINT ShowPendingMain = WM_APP;

HICON LoadMainIcon(int size) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    auto icon = static_cast<HICON>(
        LoadImageW(instance, L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    if (!icon) icon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512)); // IDI_APPLICATION
    return icon;
}

// The window the user works in: the application's one shown window that is
// enabled, the main window or, while it is up, the modal box. (Wine's
// GetLastActivePopup answers the application's own window.)
HWND UserWindow(HWND application) {
    struct Search {
        HWND application, found;
    } search{application, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) {
            auto* s = reinterpret_cast<Search*>(data);
            if (window == s->application || !IsWindowVisible(window) || !IsWindowEnabled(window))
                return TRUE;
            for (HWND owner = window; owner; owner = GetWindow(owner, GW_OWNER)) {
                if (owner != s->application) continue;
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The system disables a modal box's owner only: the application's window,
// which the taskbar closes and activates, takes no input meanwhile either.
class TApplicationModal {
public:
    explicit TApplicationModal(HWND application)
        : disabled_(application && !EnableWindow(application, FALSE) ? application : nullptr) {}
    ~TApplicationModal() {
        if (disabled_) EnableWindow(disabled_, TRUE);
    }
    TApplicationModal(const TApplicationModal&) = delete;
    TApplicationModal& operator=(const TApplicationModal&) = delete;

private:
    HWND disabled_;
};
} // namespace

std::string NativeExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return Utf8(path);
        }
        path.resize(path.size() * 2);
    }
}

std::unique_ptr<TNativeApplication> NewNativeApplication(const TProgramIdentity& program,
                                                         const std::string& title) {
    return std::make_unique<TWin32Application>(program, title);
}

TWin32Application::TWin32Application(const TProgramIdentity& program, const std::string& title)
    : program_(program), title_(Utf16(title)), icon_(LoadMainIcon(GetSystemMetrics(SM_CXICON))),
      smallIcon_(LoadMainIcon(GetSystemMetrics(SM_CXSMICON))) {
    const std::wstring className = Utf16(program.WindowClass + "Application");
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &DispatchingWindowProc<TWin32Application>;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = icon_;
    wc.hIconSm = smallIcon_;
    wc.lpszClassName = className.c_str();
    if (!RegisterClassExW(&wc))
        StartupFailure(program.Name, "cannot register the application's window class");
    // Visible but of no size: it owns the forms and stands for the whole
    // application on the taskbar, under the application's title.
    hwnd_ = CreateWindowExW(0, className.c_str(), title_.c_str(),
                            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0,
                            nullptr, nullptr, wc.hInstance, nullptr);
    if (!hwnd_) StartupFailure(program.Name, "cannot create the application's window");
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TWin32Application::~TWin32Application() {
    if (hwnd_) DestroyWindow(hwnd_);
}

std::unique_ptr<TNativeWindow> TWin32Application::NewWindow(const TFormDef& def) {
    return std::make_unique<TWin32Window>(
        TWin32Owner{hwnd_, icon_, smallIcon_, program_.WindowClass, program_.Name}, def);
}

void TWin32Application::ShowMainWindow(HWND main) {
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
        ShowWindow(hwnd_, SW_SHOWMINNOACTIVE);
        pendingMain_ = main; // shown when the application is restored, however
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

LRESULT TWin32Application::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) != SC_CLOSE) break;
        [[fallthrough]];
    case WM_CLOSE:
        // Closing the application (the taskbar button's Close) closes the
        // main window, and is refused while a modal box is up.
        if (IsWindowEnabled(hwnd_) && main_) PostMessageW(main_, WM_CLOSE, 0, 0);
        return 0;
    case WM_WINDOWPOSCHANGED:
        // Restored after a minimised start, by whatever means (the taskbar,
        // ShowWindow, OpenIcon, SetWindowPlacement): the main window comes
        // up once the restore is through.
        if (pendingMain_ && !IsIconic(hwnd_) && IsWindowVisible(hwnd_))
            PostMessageW(hwnd_, ShowPendingMain, 0, 0);
        break;
    case ShowPendingMain:
        if (pendingMain_ && !IsIconic(hwnd_)) {
            ShowWindow(pendingMain_, SW_SHOWNORMAL);
            pendingMain_ = nullptr;
        }
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
            // Activation belongs to the window the user works in.
            if (const HWND window = UserWindow(hwnd_)) {
                SetActiveWindow(window);
                return 0;
            }
        }
        break;
    case WM_QUERYENDSESSION:
        return TRUE;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

int TWin32Application::Run(TNativeWindow& window) {
    const HWND main = static_cast<TWin32Window&>(window).Handle();
    if (!main) return 1;
    main_ = main;
    ShowMainWindow(main);
    // The dialog manager gives the boxes Tab and Shift+Tab, and selects a
    // box's text when the keyboard enters it.
    MSG message;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) break;
        if (got == -1) return 1;
        // The wheel scrolls the window also over a box: Windows' box passes
        // it up, Wine's keeps it.
        if ((message.message == WM_MOUSEWHEEL || message.message == WM_MOUSEHWHEEL) &&
            IsChild(main, message.hwnd))
            message.hwnd = main;
        if (IsWindow(main) && IsDialogMessageW(main, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

void TWin32Application::ShowError(std::string message) {
    const HWND focus = GetFocus();
    HWND owner = GetActiveWindow();
    if (!owner) owner = main_;
    const TApplicationModal modal(hwnd_);
    ShowErrorBox(owner, Utf8(title_), message);
    if (focus && IsWindow(focus)) SetFocus(focus);
}
