#include "WebForms.h"

#include "Bindings.h"
#include "LayerTexts.h"

#include "WebMenus.h"
#include "WebStdCtrls.h"
#include "WebStyle.h"

#include <algorithm>
#include <cmath>

namespace {
// A CSS pixel is a 96th of an inch whatever the screen; the browser's zoom
// scales the whole window.
constexpr int CssPixelsPerInch = 96;
// A box is its line's height and eight border heights (one pixel each).
constexpr int BoxBorders = 8;

bool IsKey(const val& event, const char* key) {
    return event["key"].as<std::string>() == key;
}

// Whether a press at `place` (its pointer event: a mouse event rounds its
// offsets to whole pixels, which at 125 % puts the last row of a label past
// it) falls on a scroll bar of `target`: past its client area, within its
// border (even on both sides here); the page's own past the window's.
bool OnScrollBar(const val& target, const val& place) {
    const auto number = [](const val& v, const char* name) { return v[name].as<double>(); };
    if (target.strictlyEquals(Document()["documentElement"]))
        return number(place, "clientX") >= number(target, "clientWidth") ||
               number(place, "clientY") >= number(target, "clientHeight");
    const double x = number(place, "offsetX"), y = number(place, "offsetY");
    const double right = number(target, "offsetWidth") - 2 * number(target, "clientLeft");
    const double bottom = number(target, "offsetHeight") - 2 * number(target, "clientTop");
    return x >= 0 && y >= 0 && x < right && y < bottom &&
           (x >= number(target, "clientWidth") || y >= number(target, "clientHeight"));
}

// The window as markup, handed to the page in one piece: the frame at the
// designed place and size, hidden until Run shows it, its title bar, and the
// client area with every label and, in tab order (which is also the order
// a screen reader reads them in), every box. The layer's AddLabel and
// AddBox bind them by name.
std::string WindowMarkup(const TFormDef& def, const std::string& font, int lineHeight) {
    const std::string name = Escaped(def.Name);
    std::string markup =
        "<div class=\"form\" id=\"" + name + "\" role=\"group\" aria-labelledby=\"" + name +
        "-caption\" style=\"" + PlaceAndSizeStyle({def.Left, def.Top, def.Width, def.Height}) +
        ";font:" + Escaped(font) + ";line-height:" + std::to_string(lineHeight) +
        "px;visibility:hidden\"><div class=\"caption\"><div class=\"title\" id=\"" + name +
        "-caption\">" + Escaped(def.Caption) +
        // A title bar's button is the mouse's (and a screen
        // reader's), not in the Tab cycle and taking no
        // focus from the boxes, as on the desktop.
        "</div><button class=\"maximize\" type=\"button\" tabindex=\"-1\">"
        "</button></div><div class=\"client\">";
    for (const TLabelDef& label : def.Labels)
        markup += TWebLabel::Markup(label);
    for (const std::size_t k : TabOrder(def.Edits))
        markup += TWebEdit::Markup(def.Edits[k]);
    return markup + "</div></div>";
}
} // namespace

// The line height starts as the design's text height, which the face was
// chosen to have: the face may still be loading now.
TWebWindow::TWebWindow(const TFormDef& def)
    : caption_(def.Caption), fontName_(def.FontName), designFontHeight_(def.FontHeight),
      font_(CssFont(def.FontName, def.FontHeight)), lineHeight_(def.TextHeight),
      fitting_(FreshCanvas()), normal_{def.Left, def.Top, def.Width, def.Height} {
    Document()["body"].call<void>("insertAdjacentHTML", "beforeend",
                                  WindowMarkup(def, font_, lineHeight_));
    frame_ = ElementById(def.Name);
    titleBar_ = frame_["firstElementChild"];
    maximizeButton_ = titleBar_["lastElementChild"];
    client_ = frame_["lastElementChild"];
    ShowState();

    // The captions are measured again once the faces still loading have
    // come. WebKit tells no FontFaceSet listener: only its ready promise
    // settles, and it calls the frame's own dispatchEvent, bound to an
    // event of ours.
    listeners_.Listen(frame_, "tetelek-fonts", [this](val) {
        fitting_ = FreshCanvas();
        for (const auto& label : labels_)
            label->Fit();
    });
    const val ready = val::global("Event").new_("tetelek-fonts");
    Document()["fonts"]["ready"].call<void>(
        "then", frame_["dispatchEvent"].call<val>("bind", frame_, ready));
    listeners_.Listen(frame_, "keydown", [this](val event) { KeyDown(event); });
    // The focus coming back from outside the page (Tab or Shift+Tab from the
    // host of a frame, or from the browser's own bar) activates the window:
    // the box it remembers has it, wherever the browser put it.
    listeners_.Listen(frame_, "focusin", [this](val event) {
        const std::size_t k = BoxIndex(event["target"]);
        if (k == std::string::npos) return;
        const bool activated = !active_;
        active_ = true;
        if (activated && k != focused_)
            RestoreFocus();
        else
            focused_ = k;
    });
    listeners_.Listen(val::global("window"), "blur", [this](val) { active_ = false; });
    listeners_.Listen(Document(), "pointerdown", [this](val event) { press_ = event; });
    listeners_.Listen(Document(), "mousedown", [this](val event) { MousePressed(event); });
    // A press on the resizer goes on to the browser, and WebKit then takes
    // the focus from the box: it has it back when the frame is let go.
    listeners_.Listen(Document(), "mouseup", [this](val) {
        if (resizing_) RestoreFocus();
        resizing_ = false;
    });
    // A label takes no focus and gives none to its box.
    listeners_.Listen(client_, "click", [](val event) {
        if (event["target"]["tagName"].as<std::string>() == "LABEL")
            event.call<void>("preventDefault");
    });
    const auto titleBar = [this](val event) { TitleBarEvent(event); };
    for (const char* type : {"click", "dblclick", "pointerdown", "pointermove", "pointerup",
                             "pointercancel", "lostpointercapture"})
        listeners_.Listen(titleBar_, type, titleBar);
}

TWebWindow::~TWebWindow() {
    frame_.call<void>("remove");
}

TNativeLabel& TWebWindow::AddLabel(const TLabelDef& def) {
    labels_.push_back(std::make_unique<TWebLabel>(font_, lineHeight_, fitting_, def));
    return *labels_.back();
}

// In tab order, as the markup holds them.
TNativeEdit& TWebWindow::AddBox(const TEditDef& def) {
    boxes_.push_back(std::make_unique<TWebEdit>(def));
    return *boxes_.back();
}

void TWebWindow::NameBox(TNativeEdit& box, TNativeLabel& label) {
    static_cast<TWebLabel&>(label).Element().set("htmlFor",
                                                 static_cast<TWebEdit&>(box).Element()["id"]);
}

TNativeMenuBar& TWebWindow::AddMenuBar(const std::vector<TMenuEntry>& entries, TMenuSink& sink) {
    menuBar_ = std::make_unique<TWebMenuBar>(entries, sink, [this] { RestoreFocus(); });
    frame_.call<void>("insertBefore", menuBar_->Element(), client_);
    return *menuBar_;
}

int TWebWindow::PixelsPerInch(int) const {
    return CssPixelsPerInch;
}

int TWebWindow::TextHeight(int fontHeight) const {
    return ::TextHeight(CssFont(fontName_, fontHeight));
}

int TWebWindow::BoxHeight() const {
    return lineHeight_ + BoxBorders;
}

void TWebWindow::SetFontHeight(int fontHeight) {
    font_ = CssFont(fontName_, fontHeight);
    frame_["style"].set("font", font_); // which resets the line height
    if (fontHeight != designFontHeight_) lineHeight_ = TextHeight(fontHeight);
    frame_["style"].set("lineHeight", std::to_string(lineHeight_) + "px");
}

// The client area's scroll bars are the browser's own: they follow the
// labels and boxes in it.
void TWebWindow::SetContentExtent(int, int) {}

void TWebWindow::SetFirstFocus(TNativeEdit& box) {
    focused_ = BoxIndex(static_cast<TWebEdit&>(box).Element());
}

// Where the viewport cannot hold the designed place and size (a phone, a
// large zoom), the window opens maximised, as a desktop window started so.
// A page of its own is activated when it opens. One in a frame (a lesson
// of a learning platform) waits for the pupil's first press or Tab: the
// focus taken now would scroll the host page down to the frame.
void TWebWindow::Show() {
    const TViewport screen = Viewport();
    if (screen.Width < normal_.Left + normal_.Width || screen.Height < normal_.Top + normal_.Height)
        Maximize();
    frame_["style"].set("visibility", std::string("visible"));
    const val window = val::global("window");
    if (window.strictlyEquals(window["top"])) {
        active_ = true;
        RestoreFocus();
    }
}

// Maximised, the frame is the viewport's (its edge beyond it, as on the
// desktop) and follows it; its client area scrolls to the rest.
void TWebWindow::Maximize() {
    if (maximized_) return;
    normal_ = {frame_["offsetLeft"].as<int>(), frame_["offsetTop"].as<int>(),
               frame_["offsetWidth"].as<int>(), frame_["offsetHeight"].as<int>()};
    maximized_ = true;
    dragPointer_ = val::null();
    frame_["classList"].call<void>("add", std::string("maximized"));
    val style = frame_["style"];
    style.set("left", std::string("0"));
    style.set("top", std::string("0"));
    style.set("width", std::string("100%"));
    style.set("height", std::string("100%"));
    ShowState();
}

void TWebWindow::Restore() {
    if (!maximized_) return;
    maximized_ = false;
    frame_["classList"].call<void>("remove", std::string("maximized"));
    SetPlaceAndSize(frame_, normal_);
    ShowState();
}

void TWebWindow::ToggleMaximized() {
    if (maximized_)
        Restore();
    else
        Maximize();
}

// The button names what it does, as its tooltip on the desktop.
void TWebWindow::ShowState() {
    const std::string name = maximized_ ? LayerTexts::Restore : LayerTexts::Maximize;
    maximizeButton_.set("title", name);
    maximizeButton_.call<void>("setAttribute", std::string("aria-label"), name);
    maximizeButton_["classList"].call<void>("toggle", std::string("restore"), maximized_);
}

// The button maximises and restores, and so does a double click beside it;
// a press beside it drags the window.
void TWebWindow::TitleBarEvent(val event) {
    const auto type = event["type"].as<std::string>();
    const bool button = Contains(maximizeButton_, event["target"]);
    if (type == "click" || type == "dblclick") {
        if (button == (type == "click")) ToggleMaximized();
    } else if (type == "pointerdown") {
        if (!button) DragStarted(event);
    } else if (type == "pointermove") {
        Dragged(event);
    } else {
        dragPointer_ = val::null();
    }
}

// The title bar holds the window where it was pressed; a maximised window
// stays.
void TWebWindow::DragStarted(val event) {
    if (maximized_ || event["button"].as<int>() != 0 || !event["isPrimary"].as<bool>()) return;
    dragPointer_ = event["pointerId"];
    grabX_ = event["pageX"].as<double>() - frame_["offsetLeft"].as<double>();
    grabY_ = event["pageY"].as<double>() - frame_["offsetTop"].as<double>();
    titleBar_.call<void>("setPointerCapture", dragPointer_);
}

// Within the page: not past its top or left, and the title bar never wholly
// out of the viewport's right or bottom.
void TWebWindow::Dragged(val event) {
    if (dragPointer_.isNull() || !event["pointerId"].strictlyEquals(dragPointer_)) return;
    constexpr double Kept = 40; // of the title bar, in view
    const TViewport screen = Viewport();
    const val window = val::global("window");
    const double right = window["scrollX"].as<double>() + screen.Width - Kept;
    const double bottom =
        window["scrollY"].as<double>() + screen.Height - titleBar_["offsetHeight"].as<double>();
    const double left = std::clamp(event["pageX"].as<double>() - grabX_, 0.0, std::max(0.0, right));
    const double top = std::clamp(event["pageY"].as<double>() - grabY_, 0.0, std::max(0.0, bottom));
    SetPlace(frame_, static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
}

// Without scrolling: where the box is out of sight, the press or key that
// brought the focus back is not there.
void TWebWindow::RestoreFocus() {
    if (focused_ >= boxes_.size()) return;
    val options = val::object();
    options.set("preventScroll", true);
    boxes_[focused_]->Element().call<void>("focus", options);
}

std::size_t TWebWindow::BoxIndex(const val& element) const {
    for (std::size_t k = 0; k < boxes_.size(); ++k)
        if (boxes_[k]->Element().strictlyEquals(element)) return k;
    return std::string::npos;
}

void TWebWindow::KeyDown(val event) {
    if (event["defaultPrevented"].as<bool>()) return; // a menu took it
    const bool alt = event["altKey"].as<bool>(), shift = event["shiftKey"].as<bool>();
    const bool ctrl = event["ctrlKey"].as<bool>() || event["metaKey"].as<bool>();
    if (IsKey(event, "Tab") && !alt && !ctrl) {
        // The cycle stays in the window and wraps round at both ends.
        const std::size_t k = BoxIndex(event["target"]);
        if (k == std::string::npos) return;
        event.call<void>("preventDefault");
        const std::size_t n = boxes_.size();
        boxes_[(k + (shift ? n - 1 : 1)) % n]->FocusSelectingAll();
    } else if (alt && shift && !ctrl && menuBar_) {
        if (menuBar_->OpenByAccelerator(AcceleratorKey(event))) event.call<void>("preventDefault");
    }
}

void TWebWindow::MousePressed(val event) {
    const val target = event["target"];
    if (!target["closest"].isUndefined() &&
        !target.call<val>("closest", std::string("dialog")).isNull())
        return; // the error box's own
    const bool box = BoxIndex(target) != std::string::npos;
    if (menuBar_) menuBar_->PressedOutside(target, box);
    const bool onWindow = Contains(frame_, target);
    if (onWindow) active_ = true;
    if (box) return;
    // Only a box takes the focus from a press: on the title bar, the menu
    // bar, a label, the frame's edge or the background it stays in its box.
    // Scroll bars and the frame's resizer are the browser's, and a
    // cancelled press stops the resizer.
    const val place = press_["target"].strictlyEquals(target) ? press_ : event;
    resizing_ = OnResizer(target, place);
    if (!resizing_ && !OnScrollBar(target, place)) event.call<void>("preventDefault");
    // A press anywhere on the window activates it, with the focus in the box
    // it remembers: a cancelled press gives the focus to nothing, and in a
    // frame it would stay with the host page.
    if (onWindow && !(menuBar_ && menuBar_->IsOpen())) RestoreFocus();
}

// The resizer lies over the client area's corner, where a press hits the
// frame itself; elsewhere in it the frame shows only its edge and the line
// under the title bar.
bool TWebWindow::OnResizer(const val& target, const val& place) const {
    if (!target.strictlyEquals(frame_)) return false;
    // The offsets from the frame's padding edge. WebKit counts them from the
    // border edge: the client coordinates tell which.
    const auto number = [](const val& v, const char* name) { return v[name].as<double>(); };
    const double border = number(frame_, "clientLeft");
    const bool fromBorder = number(place, "clientX") -
                                number(frame_.call<val>("getBoundingClientRect"), "left") -
                                number(place, "offsetX") <
                            border / 2;
    const double x = number(place, "offsetX") - (fromBorder ? border : 0);
    const double y = number(place, "offsetY") - (fromBorder ? number(frame_, "clientTop") : 0);
    return x >= 0 && x < number(frame_, "clientWidth") && y >= number(client_, "offsetTop") &&
           y < number(frame_, "clientHeight");
}
