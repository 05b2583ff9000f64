// Reads a running program's window from outside, for the tests under Wine:
// the top-level window, its controls, focus, an edit's selection and an open
// message box. One record a line, `kind key=value ...`, values with spaces
// or quotes in double quotes with C escapes, texts as UTF-8.
//
//   probe [--title T] [--owner] [--timeout S] [--max-text N] COMMAND...
//     --owner   `window` and the commands that send act on the window's
//               owner (the application's window) instead
//     wait      until the window is visible (exit 1 after the timeout)
//     window    the window: rect, client, placement, styles
//     windows   every top-level window of the window's process (owner, taskbar)
//     controls  every child control, rect relative to the client area
//     names     every child control's accessible name, as a screen reader reads it
//     focus     the focused control and the active window
//     selection the focused edit's selection (EM_GETSEL)
//     msgbox    the open message box of the window's thread (its text, the
//               screen rectangles of the box and of its text, and the work area
//               of its owner's monitor), or `msgbox none`
//     wait-msgbox / wait-no-msgbox / wait-gone   until it is so (exit 1 after the timeout)
//     close     posts WM_CLOSE
//     sysclose  posts the system menu's Close (a taskbar button's Close)
//     minimize  posts the system menu's Minimize (the title bar's button)
//     restore   posts the system menu's Restore (a taskbar button's click)
//     show-restore / open-icon   restores by ShowWindow (SW_RESTORE) or
//               OpenIcon, as task switchers do (Wine's SetWindowPlacement
//               acts on the caller's own windows only)
//     activate  SetForegroundWindow
//     repaint-labels  repaints every label (STATIC child) alone, as when
//               only the labels were uncovered
//     endsession asks the window about a log-off, then ends the session for it
// Commands run in order; the first that fails ends the probe with exit code 1.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <oleacc.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::wstring title = L"Form1";
bool onOwner = false;
DWORD timeoutMs = 20000;
size_t maxText = 300;

// Defined here: taken from liboleacc it is a data import, and every query
// for it answers E_NOINTERFACE.
constexpr IID AccessibleInterface = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr,
                                   nullptr);
    std::string out(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

std::wstring wide(const char* text) {
    int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring out(size, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), size);
    out.resize(size ? size - 1 : 0);
    return out;
}

// Quoted when it holds anything but plain characters, so that grep patterns stay simple.
std::string value(const std::string& text) {
    bool plain = !text.empty();
    for (unsigned char c : text)
        if (c <= ' ' || c == '"' || c == '\\' || c == '=') plain = false;
    if (plain) return text;
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < ' ') {
                char code[8];
                std::snprintf(code, sizeof code, "\\x%02x", c);
                out += code;
            } else {
                out += char(c);
            }
        }
    }
    return out + "\"";
}

std::string hex(unsigned long long number) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", number);
    return text;
}

std::string rect(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top);
}

std::wstring className(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// A window of another process answers WM_GETTEXT; a hung one must not hang the probe.
std::wstring text(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return L"";
    std::wstring buffer(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, length + 1, LPARAM(buffer.data()),
                             SMTO_ABORTIFHUNG, 5000, &copied))
        return L"";
    buffer.resize(copied);
    return buffer;
}

std::string textFields(HWND window) {
    std::wstring whole = text(window);
    std::wstring shown = whole.size() > maxText ? whole.substr(0, maxText) : whole;
    return " length=" + std::to_string(whole.size()) + " text=" + value(utf8(shown));
}

HWND findWindow() {
    HWND window = FindWindowW(nullptr, title.c_str());
    return window && IsWindowVisible(window) ? window : nullptr;
}

template <typename Condition> bool waitFor(Condition condition) {
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(50);
    }
    return true;
}

const char* showName(UINT show) {
    switch (show) {
    case SW_SHOWMINIMIZED:
        return "minimized";
    case SW_SHOWMAXIMIZED:
        return "maximized";
    default:
        return "normal";
    }
}

std::string styleFields(HWND window) {
    LONG style = GetWindowLongW(window, GWL_STYLE);
    LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
    std::string out = " style=" + hex(DWORD(style)) + " exstyle=" + hex(DWORD(exStyle));
    out += " visible=" + std::to_string(IsWindowVisible(window) ? 1 : 0);
    out += " enabled=" + std::to_string(IsWindowEnabled(window) ? 1 : 0);
    out += " clientedge=" + std::to_string(exStyle & WS_EX_CLIENTEDGE ? 1 : 0);
    out += " hscroll=" + std::to_string(style & WS_HSCROLL ? 1 : 0);
    out += " vscroll=" + std::to_string(style & WS_VSCROLL ? 1 : 0);
    return out;
}

void printWindow(HWND window) {
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    const char* show = IsIconic(window) ? "minimized" : IsZoomed(window) ? "maximized" : "normal";
    std::printf("window hwnd=%s class=%s title=%s rect=%s client=%s show=%s placement=%s "
                "normal=%s menu=%d%s\n",
                hex(ULONG_PTR(window)).c_str(), value(utf8(className(window))).c_str(),
                value(utf8(text(window))).c_str(), rect(outer).c_str(), rect(client).c_str(), show,
                showName(placement.showCmd), rect(placement.rcNormalPosition).c_str(),
                GetMenu(window) ? 1 : 0, styleFields(window).c_str());
}

std::vector<HWND> children(HWND parent) {
    std::vector<HWND> found;
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        LPARAM(&found));
    return found;
}

// Rect relative to the top-left corner of the form's client area.
RECT clientRect(HWND form, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void printControls(HWND form) {
    int index = 0;
    for (HWND child : children(form)) {
        std::printf("control index=%d hwnd=%s id=%d class=%s rect=%s%s%s\n", index++,
                    hex(ULONG_PTR(child)).c_str(), GetDlgCtrlID(child),
                    value(utf8(className(child))).c_str(), rect(clientRect(form, child)).c_str(),
                    styleFields(child).c_str(), textFields(child).c_str());
    }
}

// The name the system's accessibility layer gives a control; `error` when it has none.
std::string accessibleName(HWND control) {
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, DWORD(OBJID_CLIENT), AccessibleInterface,
                                          reinterpret_cast<void**>(&accessible))) ||
        !accessible)
        return "error";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT result = accessible->get_accName(self, &name);
    accessible->Release();
    if (result != S_OK || !name) return "error";
    std::string out = utf8(std::wstring(name, SysStringLen(name)));
    SysFreeString(name);
    return value(out);
}

void printNames(HWND form) {
    int index = 0;
    for (HWND child : children(form))
        std::printf("name index=%d class=%s name=%s\n", index++,
                    value(utf8(className(child))).c_str(), accessibleName(child).c_str());
}

int indexOf(HWND form, HWND child) {
    std::vector<HWND> all = children(form);
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == child) return int(i);
    return -1;
}

HWND focused(HWND form) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info) ? info.hwndFocus
                                                                            : nullptr;
}

void printFocus(HWND form) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info);
    HWND focus = info.hwndFocus;
    std::printf("focus hwnd=%s index=%d id=%d class=%s active=%s foreground=%d active-class=%s\n",
                hex(ULONG_PTR(focus)).c_str(), focus ? indexOf(form, focus) : -1,
                focus ? GetDlgCtrlID(focus) : 0,
                value(utf8(focus ? className(focus) : L"")).c_str(),
                value(utf8(info.hwndActive ? text(info.hwndActive) : L"")).c_str(),
                GetForegroundWindow() == form ? 1 : 0,
                value(utf8(info.hwndActive ? className(info.hwndActive) : L"")).c_str());
}

bool printSelection(HWND form) {
    HWND focus = focused(form);
    if (!focus) return false;
    DWORD start = 0, end = 0;
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(focus, EM_GETSEL, WPARAM(&start), LPARAM(&end), SMTO_ABORTIFHUNG, 5000,
                             &ignored))
        return false;
    std::printf("selection index=%d start=%lu end=%lu\n", indexOf(form, focus), start, end);
    return true;
}

// The message box: a dialog of the standard class, owned by the form's thread.
HWND messageBox(HWND form) {
    HWND found = nullptr;
    EnumThreadWindows(
        GetWindowThreadProcessId(form, nullptr),
        [](HWND window, LPARAM result) {
            if (className(window) == L"#32770" && IsWindowVisible(window)) {
                *reinterpret_cast<HWND*>(result) = window;
                return FALSE;
            }
            return TRUE;
        },
        LPARAM(&found));
    return found;
}

void printMessageBox(HWND form) {
    HWND box = messageBox(form);
    if (!box) {
        std::printf("msgbox none\n");
        return;
    }
    RECT outer{};
    GetWindowRect(box, &outer);
    bool icon = false;
    std::string message;
    RECT textRect{};
    std::vector<HWND> buttons;
    for (HWND child : children(box)) {
        std::wstring kind = className(child);
        if (kind == L"Static") {
            if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                icon = icon || SendMessageW(child, STM_GETICON, 0, 0) != 0;
            else if (!text(child).empty()) {
                message = utf8(text(child));
                GetWindowRect(child, &textRect);
            }
        } else if (kind == L"Button" && IsWindowVisible(child)) {
            buttons.push_back(child);
        }
    }
    const HWND application = GetWindow(form, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(GetWindow(box, GW_OWNER), MONITOR_DEFAULTTOPRIMARY),
                    &monitor);
    std::printf("msgbox hwnd=%s caption=%s text=%s icon=%d buttons=%zu rect=%s text-rect=%s "
                "area=%s owner=%s form-enabled=%d application-enabled=%d\n",
                hex(ULONG_PTR(box)).c_str(), value(utf8(text(box))).c_str(), value(message).c_str(),
                icon ? 1 : 0, buttons.size(), rect(outer).c_str(), rect(textRect).c_str(),
                rect(monitor.rcWork).c_str(),
                GetWindow(box, GW_OWNER) == form ? "form"
                                                 : hex(ULONG_PTR(GetWindow(box, GW_OWNER))).c_str(),
                IsWindowEnabled(form) ? 1 : 0, application && IsWindowEnabled(application) ? 1 : 0);
    HWND focus = focused(form);
    for (HWND button : buttons) {
        RECT place{};
        GetWindowRect(button, &place);
        std::printf("msgbox-button id=%d text=%s focused=%d rect=%s\n", GetDlgCtrlID(button),
                    value(utf8(text(button))).c_str(), button == focus ? 1 : 0,
                    rect(place).c_str());
    }
}

void printWindows(HWND form) {
    DWORD process = 0;
    GetWindowThreadProcessId(form, &process);
    struct Search {
        DWORD process;
        std::vector<HWND> found;
    } search{process, {}};
    EnumWindows(
        [](HWND window, LPARAM data) {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s->process) s->found.push_back(window);
            return TRUE;
        },
        LPARAM(&search));
    for (HWND window : search.found) {
        RECT outer{};
        GetWindowRect(window, &outer);
        LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
        std::printf("toplevel hwnd=%s class=%s title=%s rect=%s owner=%s visible=%d "
                    "toolwindow=%d appwindow=%d\n",
                    hex(ULONG_PTR(window)).c_str(), value(utf8(className(window))).c_str(),
                    value(utf8(text(window))).c_str(), rect(outer).c_str(),
                    hex(ULONG_PTR(GetWindow(window, GW_OWNER))).c_str(),
                    IsWindowVisible(window) ? 1 : 0, exStyle & WS_EX_TOOLWINDOW ? 1 : 0,
                    exStyle & WS_EX_APPWINDOW ? 1 : 0);
    }
}

int usage() {
    std::fprintf(stderr, "usage: probe [--title T] [--owner] [--timeout S] [--max-text N] "
                         "wait|window|windows|controls|names|focus|selection|msgbox|"
                         "wait-msgbox|wait-no-msgbox|wait-gone|close|sysclose|minimize|restore|"
                         "show-restore|open-icon|activate|repaint-labels|endsession ...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY); // lines end in \n alone, for grep's $
    std::vector<std::string> commands;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--title" || arg == "--timeout" || arg == "--max-text") && i + 1 < argc) {
            const char* next = argv[++i];
            if (arg == "--title")
                title = wide(next);
            else if (arg == "--timeout")
                timeoutMs = DWORD(std::atof(next) * 1000);
            else
                maxText = size_t(std::atoll(next));
        } else if (arg == "--owner") {
            onOwner = true;
        } else if (arg.rfind("--", 0) == 0) {
            return usage();
        } else {
            commands.push_back(arg);
        }
    }
    if (commands.empty()) return usage();
    CoInitialize(nullptr); // for the accessibility interface

    for (const std::string& command : commands) {
        if (command == "wait") {
            if (!waitFor([] { return findWindow() != nullptr; })) {
                std::printf("error no-window title=%s\n", value(utf8(title)).c_str());
                return 1;
            }
            continue;
        }
        HWND form = findWindow();
        if (command == "wait-gone") {
            if (!waitFor([] { return findWindow() == nullptr; })) {
                std::printf("error still-open\n");
                return 1;
            }
            continue;
        }
        if (!form) {
            std::printf("error no-window title=%s\n", value(utf8(title)).c_str());
            return 1;
        }
        const HWND target = onOwner ? GetWindow(form, GW_OWNER) : form;
        if (!target) {
            std::printf("error no-owner\n");
            return 1;
        }
        if (command == "window") {
            printWindow(target);
        } else if (command == "windows") {
            printWindows(form);
        } else if (command == "controls") {
            printControls(form);
        } else if (command == "focus") {
            printFocus(form);
        } else if (command == "selection") {
            if (!printSelection(form)) {
                std::printf("error no-selection\n");
                return 1;
            }
        } else if (command == "msgbox") {
            printMessageBox(form);
        } else if (command == "wait-msgbox" || command == "wait-no-msgbox") {
            bool wanted = command == "wait-msgbox";
            if (!waitFor([&] { return (messageBox(form) != nullptr) == wanted; })) {
                std::printf("error %s\n", wanted ? "no-msgbox" : "msgbox-open");
                return 1;
            }
        } else if (command == "names") {
            printNames(form);
        } else if (command == "close") {
            PostMessageW(target, WM_CLOSE, 0, 0);
        } else if (command == "sysclose") {
            PostMessageW(target, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if (command == "minimize") {
            PostMessageW(target, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        } else if (command == "restore") {
            PostMessageW(target, WM_SYSCOMMAND, SC_RESTORE, 0);
        } else if (command == "show-restore") {
            ShowWindow(target, SW_RESTORE);
        } else if (command == "open-icon") {
            if (!OpenIcon(target)) {
                std::printf("error not-minimized\n");
                return 1;
            }
        } else if (command == "activate") {
            SetForegroundWindow(target);
        } else if (command == "repaint-labels") {
            // Painted before it returns: the owner's thread gets WM_PAINT sent.
            for (HWND child : children(form))
                if (className(child) == L"Static")
                    RedrawWindow(child, nullptr, nullptr,
                                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        } else if (command == "endsession") {
            // As the system does at log-off: the question, then the end.
            DWORD_PTR agreed = 0, ignored = 0;
            SendMessageTimeoutW(target, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG,
                                5000, &agreed);
            std::printf("endsession agreed=%d\n", agreed ? 1 : 0);
            if (agreed)
                SendMessageTimeoutW(target, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF,
                                    SMTO_ABORTIFHUNG, 5000, &ignored);
        } else {
            return usage();
        }
        std::fflush(stdout);
    }
    return 0;
}
