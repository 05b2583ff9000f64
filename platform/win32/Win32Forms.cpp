#include "Win32Forms.h"

#include "Application.h"
#include "Bindings.h"
#include "Dispatch.h"
#include "Scaling.h"
#include "Win32Application.h"
#include "Win32Menus.h"
#include "Win32StdCtrls.h"
#include "Win32Text.h"

#include <algorithm>
#include <exception>

namespace {
constexpr wchar_t FormClass[] = L"TetelekForm";
constexpr int ArrowStep = 8; // pixels per click on a scroll arrow

HFONT MakeFont(const std::string& face, int height) {
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, Utf16(face).c_str());
}

RECT ToRect(const TBounds& b) {
    return {b.Left, b.Top, b.Left + b.Width, b.Top + b.Height};
}

int ScreenPixelsPerInch() {
    HDC dc = GetDC(nullptr);
    const int ppi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return ppi;
}

void RegisterFormClass() {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        // The form's procedure takes over once CreateWindowEx has returned:
        // no message reaches a form whose handle it does not know yet.
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = FormClass;
        if (Application) {
            wc.hIcon = Application->Native()->Icon(false);
            wc.hIconSm = Application->Native()->Icon(true);
        }
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
}
} // namespace

TForm::TForm() : native_(std::make_unique<TNativeForm>()) {}

TForm::~TForm() = default;

std::string TForm::Caption() const {
    return native_->Handle() ? Utf8(WindowText(native_->Handle())) : std::string();
}

void TForm::Load(const TFormDef& def, const TBindings& bindings) {
    native_->Load(this, def, bindings);
}

TNativeForm::TNativeForm() = default;

TNativeForm::~TNativeForm() {
    if (hwnd_) DestroyWindow(hwnd_);
    if (font_) DeleteObject(font_);
}

void TNativeForm::Load(TForm* form, const TFormDef& def, const TBindings& bindings) {
    RegisterFormClass();
    // Exactly the designed outer rectangle; the scroll bars come and go
    // with the client area.
    const HWND owner = Application ? Application->Native()->Handle() : nullptr;
    hwnd_ = CreateWindowExW(0, FormClass, Utf16(def.Caption).c_str(),
                            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, def.Left, def.Top, def.Width,
                            def.Height, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) StartupFailure("cannot create the window " + def.Name);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
    font_ = MakeFont(def.FontName, def.FontHeight);

    const auto addLabel = [&](const TLabelDef& d) {
        nativeLabels_.push_back(std::make_unique<TNativeLabel>(
            hwnd_, d.Caption, TBounds{d.Left, d.Top, d.Width, d.Height}, font_));
        labels_.push_back(std::make_unique<TLabel>(nativeLabels_.back().get()));
        BindComponent(bindings, d.Name, labels_.back().get());
    };
    // Boxes in tab order, as the dialog manager's Tab follows the order of
    // the children; each preceded by its label, as screen readers name a box
    // after the label just before it. Labels are no tab stops.
    std::vector<bool> placed(def.Labels.size(), false);
    for (const std::size_t k : TabOrder(def.Edits)) {
        const TEditDef& d = def.Edits[k];
        HWND label = nullptr;
        for (std::size_t i = 0; i < def.Labels.size(); ++i) {
            if (placed[i] || def.Labels[i].FocusControl != d.Name) continue;
            addLabel(def.Labels[i]);
            label = nativeLabels_.back()->Handle();
            placed[i] = true;
        }
        nativeEdits_.push_back(
            std::make_unique<TNativeEdit>(hwnd_, TBounds{d.Left, d.Top, d.Width, d.Height}, font_));
        edits_.push_back(std::make_unique<TEdit>(nativeEdits_.back().get()));
        BindComponent(bindings, d.Name, edits_.back().get());
        if (label) labelOf_[nativeEdits_.back()->Handle()] = label;
    }
    // Labels that name no box come last, where they precede none.
    for (std::size_t i = 0; i < def.Labels.size(); ++i)
        if (!placed[i]) addLabel(def.Labels[i]);

    menu_ = BuildMainMenu(def.Menu, bindings);
    menuBar_ = std::make_unique<TNativeMenuBar>(*menu_);
    SetMenu(hwnd_, menuBar_->Handle());
    ScaleForScreen(def);
    UpdateScrollBars();
    if (!edits_.empty()) focused_ = edits_.front()->Native()->Handle();

    if (const TNotifyEvent onCreate = FindEvent(bindings, def.OnCreate))
        Dispatch([&] { onCreate(form); });
}

void TNativeForm::ScaleForScreen(const TFormDef& def) {
    const TLayoutScale scale =
        ::ScaleForScreen(def.FontHeight, def.TextHeight, ScreenPixelsPerInch(), [&](int height) {
            const HFONT font = MakeFont(def.FontName, height);
            const int measured = TextHeight(font);
            DeleteObject(font);
            return measured;
        });
    if (scale.FontHeight != def.FontHeight) {
        const HFONT previous = font_;
        font_ = MakeFont(def.FontName, scale.FontHeight);
        for (const auto& label : labels_)
            SendMessageW(label->Native()->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_),
                         FALSE);
        for (const auto& edit : edits_) {
            const HWND box = edit->Native()->Handle();
            SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
            SendMessageW(box, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
        }
        DeleteObject(previous);
    }

    RECT extent{0, 0, 0, 0};
    const auto place = [&](HWND child, bool box) {
        TBounds b = ChildBounds(child);
        if (scale.Factor) b = ScaleBounds(b, scale.Factor->first, scale.Factor->second);
        if (box) b.Height = edits_.front()->Native()->BoxHeight();
        SetChildBounds(child, b);
    };
    for (const auto& label : labels_) {
        place(label->Native()->Handle(), false);
        label->Native()->AutoSize();
    }
    for (const auto& edit : edits_)
        place(edit->Native()->Handle(), true);
    for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const TBounds b = ChildBounds(child);
        extent.right = std::max<LONG>(extent.right, b.Left + b.Width);
        extent.bottom = std::max<LONG>(extent.bottom, b.Top + b.Height);
    }
    extent_ = {extent.right, extent.bottom};
}

bool TNativeForm::IsBox(HWND hwnd) const {
    return std::any_of(edits_.begin(), edits_.end(),
                       [&](const auto& edit) { return edit->Native()->Handle() == hwnd; });
}

void TNativeForm::UpdateScrollBars() {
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

void TNativeForm::Scroll(int bar, int code) {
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

void TNativeForm::ScrollBarTo(int bar, int position) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int last = bar == SB_HORZ ? extent_.cx - client.right : extent_.cy - client.bottom;
    position = std::clamp(position, 0, std::max(0, last));
    if (bar == SB_HORZ)
        ScrollTo(position, scroll_.y);
    else
        ScrollTo(scroll_.x, position);
}

void TNativeForm::Wheel(bool horizontal, int delta) {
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

void TNativeForm::ScrollIntoView(HWND box) {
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

void TNativeForm::ScrollTo(int x, int y) {
    if (x == scroll_.x && y == scroll_.y) return;
    ScrollWindowEx(hwnd_, scroll_.x - x, scroll_.y - y, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    scroll_ = {x, y};
    SetScrollPos(hwnd_, SB_HORZ, x, TRUE);
    SetScrollPos(hwnd_, SB_VERT, y, TRUE);
}

LRESULT CALLBACK TNativeForm::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* form = reinterpret_cast<TNativeForm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!form) return DefWindowProcW(hwnd, message, wParam, lParam);
    // Commands run through Dispatch already; this catches what else could
    // escape, before it meets the system's caller.
    try {
        return form->Handle(message, wParam, lParam);
    } catch (...) {
        Dispatch([error = std::current_exception()] { std::rethrow_exception(error); });
        return 0;
    }
}

LRESULT TNativeForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = hwnd_;
    switch (message) {
    case WM_COMMAND:
        // Menu choices only; Enter and Escape come as IDOK and IDCANCEL from
        // the dialog manager and do nothing.
        if (lParam == 0 && HIWORD(wParam) == 0) {
            if (TMenuItem* item = menuBar_ ? menuBar_->Command(LOWORD(wParam)) : nullptr)
                item->Click();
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
        if ((wParam & 0xFFF0) == SC_MINIMIZE && Application && Application->Native()->Handle()) {
            ShowWindow(Application->Native()->Handle(), SW_MINIMIZE);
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
