#include "Win32Forms.h"

#include "Win32Failure.h"
#include "Win32Menus.h"
#include "Win32StdCtrls.h"
#include "Win32Text.h"
#include "Win32WindowProc.h"

#include <algorithm>
#include <utility>

namespace {
constexpr int ArrowStep = 8; // pixels per click on a scroll arrow

HFONT MakeFont(const std::wstring& face, int height) {
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

RECT ToRect(const TBounds& b) {
    return {b.Left, b.Top, b.Left + b.Width, b.Top + b.Height};
}

void RegisterFormClass(const TWin32Owner& owner, const std::wstring& name) {
    static const bool registered = [&] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        // The form's procedure takes over once CreateWindowEx has returned:
        // no message reaches a form whose handle it does not know yet.
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = name.c_str();
        wc.hIcon = owner.Icon;
        wc.hIconSm = owner.SmallIcon;
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
}
} // namespace

TWin32Window::TWin32Window(TWin32Owner owner, const TFormDef& def)
    : owner_(std::move(owner)), fontName_(Utf16(def.FontName)), fontHeight_(def.FontHeight) {
    const std::wstring className = Utf16(owner_.WindowClass + "Form");
    RegisterFormClass(owner_, className);
    // Exactly the designed outer rectangle; the scroll bars come and go
    // with the client area.
    hwnd_ = CreateWindowExW(0, className.c_str(), Utf16(def.Caption).c_str(),
                            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, def.Left, def.Top, def.Width,
                            def.Height, owner_.Handle, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) StartupFailure(owner_.ProgramName, "cannot create the window " + def.Name);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(&DispatchingWindowProc<TWin32Window>));
    font_ = MakeFont(fontName_, fontHeight_);
}

TWin32Window::~TWin32Window() {
    if (hwnd_) DestroyWindow(hwnd_);
    if (font_) DeleteObject(font_);
}

std::string TWin32Window::Caption() const {
    return hwnd_ ? Utf8(WindowText(hwnd_)) : std::string();
}

TNativeLabel& TWin32Window::AddLabel(const TLabelDef& def) {
    labels_.push_back(std::make_unique<TWin32Label>(hwnd_, def, font_));
    return *labels_.back();
}

// Created in tab order: the dialog manager's Tab follows the order of the
// children.
TNativeEdit& TWin32Window::AddBox(const TEditDef& def) {
    boxes_.push_back(std::make_unique<TWin32Edit>(hwnd_, def, font_));
    return *boxes_.back();
}

// The system names an edit control after the static control just before it
// in the children's order; labels are no tab stops, so moving one there
// leaves the tab order as it is.
void TWin32Window::NameBox(TNativeEdit& box, TNativeLabel& label) {
    const HWND edit = static_cast<TWin32Edit&>(box).Handle();
    const HWND caption = static_cast<TWin32Label&>(label).Handle();
    labelOf_[edit] = caption;
    const HWND before = GetWindow(edit, GW_HWNDPREV);
    if (before == caption) return;
    SetWindowPos(caption, before ? before : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TNativeMenuBar& TWin32Window::AddMenuBar(const std::vector<TMenuEntry>& entries, TMenuSink& sink) {
    menuBar_ = std::make_unique<TWin32MenuBar>(entries, sink);
    SetMenu(hwnd_, menuBar_->Handle());
    return *menuBar_;
}

int TWin32Window::PixelsPerInch(int) const {
    HDC dc = GetDC(nullptr);
    const int ppi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return ppi;
}

int TWin32Window::TextHeight(int fontHeight) const {
    const HFONT font = MakeFont(fontName_, fontHeight);
    const int measured = ::TextHeight(font);
    DeleteObject(font);
    return measured;
}

// Text height plus eight border heights: the box follows its font.
int TWin32Window::BoxHeight() const {
    return ::TextHeight(font_) + 8 * GetSystemMetrics(SM_CYBORDER);
}

void TWin32Window::SetFontHeight(int fontHeight) {
    if (fontHeight == fontHeight_) return;
    fontHeight_ = fontHeight;
    const HFONT previous = font_;
    font_ = MakeFont(fontName_, fontHeight);
    for (const auto& label : labels_)
        SendMessageW(label->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    for (const auto& box : boxes_)
        box->SetFont(font_);
    DeleteObject(previous);
}

void TWin32Window::SetContentExtent(int width, int height) {
    extent_ = {width, height};
    UpdateScrollBars();
}

void TWin32Window::SetFirstFocus(TNativeEdit& box) {
    focused_ = static_cast<TWin32Edit&>(box).Handle();
}

bool TWin32Window::IsBox(HWND hwnd) const {
    return std::any_of(boxes_.begin(), boxes_.end(),
                       [&](const auto& box) { return box->Handle() == hwnd; });
}

void TWin32Window::UpdateScrollBars() {
    if (updatingBars_ || !hwnd_) return;
    updatingBars_ = true;
    // A bar that appears takes room from the client area, which may call for
    // the other bar: settle in a few rounds.
    RECT client{};
    for (int round = 0; round < 3; ++round) {
        GetClientRect(hwnd_, &client);
        for (const int bar : {SB_HORZ, SB_VERT}) {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_RANGE | SIF_PAGE;
            info.nMax = (bar == SB_HORZ ? extent_.cx : extent_.cy) - 1;
            info.nPage = static_cast<UINT>(bar == SB_HORZ ? client.right : client.bottom);
            SetScrollInfo(hwnd_, bar, &info, TRUE);
        }
        RECT after{};
        GetClientRect(hwnd_, &after);
        if (EqualRect(&after, &client)) break;
    }
    updatingBars_ = false;
    GetClientRect(hwnd_, &client);
    ScrollTo(std::clamp<int>(scroll_.x, 0, std::max<int>(0, extent_.cx - client.right)),
             std::clamp<int>(scroll_.y, 0, std::max<int>(0, extent_.cy - client.bottom)));
}

void TWin32Window::Scroll(int bar, int code) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(hwnd_, bar, &info);
    int position = bar == SB_HORZ ? scroll_.x : scroll_.y;
    const int page = static_cast<int>(info.nPage);
    switch (code) {
    case SB_LINEUP:
        position -= ArrowStep;
        break;
    case SB_LINEDOWN:
        position += ArrowStep;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break; // not while tracking
    case SB_TOP:
        position = 0;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return;
    }
    ScrollBarTo(bar, position);
}

void TWin32Window::ScrollBarTo(int bar, int position) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int last = bar == SB_HORZ ? extent_.cx - client.right : extent_.cy - client.bottom;
    position = std::clamp(position, 0, std::max(0, last));
    if (bar == SB_HORZ)
        ScrollTo(position, scroll_.y);
    else
        ScrollTo(scroll_.x, position);
}

void TWin32Window::Wheel(bool horizontal, int delta) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    // A turn scrolls up or down, or sideways where the whole height is in view.
    const int bar = horizontal || extent_.cy <= client.bottom ? SB_HORZ : SB_VERT;
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    const int page = bar == SB_HORZ ? client.right : client.bottom;
    const int step = lines == WHEEL_PAGESCROLL ? page : static_cast<int>(lines) * ArrowStep;
    // A turn away from the user scrolls up, a tilt to the right scrolls
    // right; a fine wheel's part-turns scroll part of a step.
    const int pixels = MulDiv(horizontal ? delta : -delta, step, WHEEL_DELTA);
    ScrollBarTo(bar, (bar == SB_HORZ ? scroll_.x : scroll_.y) + pixels);
}

void TWin32Window::ScrollIntoView(HWND box) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    // The position along one bar that shows [start, end), moving as little
    // as it can; the far edge first, so that what is wider than the view
    // shows its beginning.
    const auto fit = [](int position, int start, int end, int view) {
        if (end > position + view) position = end - view;
        return std::min(position, start);
    };
    // The box with its label where both fit, the box alone where not.
    RECT area = ToRect(ChildBounds(box));
    RECT both = area;
    if (const auto label = labelOf_.find(box); label != labelOf_.end()) {
        const RECT named = ToRect(ChildBounds(label->second));
        UnionRect(&both, &area, &named);
    }
    POINT to = scroll_;
    for (const RECT& r : {both, area}) {
        to.x = fit(to.x, r.left + scroll_.x, r.right + scroll_.x, client.right);
        to.y = fit(to.y, r.top + scroll_.y, r.bottom + scroll_.y, client.bottom);
    }
    ScrollBarTo(SB_HORZ, to.x);
    ScrollBarTo(SB_VERT, to.y);
}

void TWin32Window::ScrollTo(int x, int y) {
    if (x == scroll_.x && y == scroll_.y) return;
    ScrollWindowEx(hwnd_, scroll_.x - x, scroll_.y - y, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    scroll_ = {x, y};
    SetScrollPos(hwnd_, SB_HORZ, x, TRUE);
    SetScrollPos(hwnd_, SB_VERT, y, TRUE);
}

LRESULT TWin32Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = hwnd_;
    switch (message) {
    case WM_COMMAND:
        // Menu choices only; Enter and Escape come as IDOK and IDCANCEL from
        // the dialog manager and do nothing.
        if (lParam == 0 && HIWORD(wParam) == 0) {
            if (menuBar_) menuBar_->Choose(LOWORD(wParam));
            return 0;
        }
        if (HIWORD(wParam) == EN_SETFOCUS) {
            focused_ = reinterpret_cast<HWND>(lParam);
            ScrollIntoView(focused_);
        }
        return 0;
    case WM_INITMENUPOPUP:
        if (menuBar_ && !HIWORD(lParam)) menuBar_->PopupOpening(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (const HWND focus = GetFocus(); IsBox(focus)) focused_ = focus;
        } else if (focused_ && !HIWORD(wParam)) {
            SetFocus(focused_);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        if (focused_) SetFocus(focused_);
        return 0;
    case WM_SIZE:
        UpdateScrollBars();
        break;
    case WM_HSCROLL:
        Scroll(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_VSCROLL:
        Scroll(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        // Also what a box under the pointer passes up.
        Wheel(message == WM_MOUSEHWHEEL, GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_CLOSE:
        // Not while a modal box is up: the run would end under it.
        if (!IsWindowEnabled(hwnd)) return 0;
        break;
    case WM_SYSCOMMAND:
        // The application minimises as a whole, to its taskbar button.
        if ((wParam & 0xFFF0) == SC_MINIMIZE && owner_.Handle) {
            ShowWindow(owner_.Handle, SW_MINIMIZE);
            return 0;
        }
        break;
    case WM_QUERYENDSESSION:
        return TRUE; // never objects to a log-off
    case WM_ENDSESSION:
        if (wParam) DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        hwnd_ = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
