#include "WebForms.h"

#include "WebMenus.h"
#include "WebStdCtrls.h"
#include "WebStyle.h"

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
} // namespace

// The line height starts as the design's text height, which the face was
// chosen to have: the face may still be loading now.
TWebWindow::TWebWindow(const TFormDef& def)
    : caption_(def.Caption), fontName_(def.FontName), designFontHeight_(def.FontHeight),
      font_(CssFont(def.FontName, def.FontHeight)), lineHeight_(def.TextHeight),
      frame_(CreateElement("div", "form")), client_(CreateElement("div", "client")) {
    frame_.set("id", def.Name);
    frame_.call<void>("setAttribute", std::string("role"), std::string("group"));
    frame_.call<void>("setAttribute", std::string("aria-labelledby"), def.Name + "-caption");
    SetPlaceAndSize(frame_, {def.Left, def.Top, def.Width, def.Height});
    frame_["style"].set("font", font_);
    frame_["style"].set("lineHeight", std::to_string(lineHeight_) + "px");
    frame_["style"].set("visibility", std::string("hidden")); // until Run shows it
    val title = CreateElement("div", "caption");
    title.set("id", def.Name + "-caption");
    title.set("textContent", caption_);
    frame_.call<void>("append", title, client_);
    Document()["body"].call<void>("append", frame_);

    listeners_.Listen(frame_, "keydown", [this](val event) { KeyDown(event); });
    listeners_.Listen(frame_, "focusin", [this](val event) {
        if (const std::size_t k = BoxIndex(event["target"]); k != std::string::npos) focused_ = k;
    });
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
}

TWebWindow::~TWebWindow() {
    frame_.call<void>("remove");
}

TNativeLabel& TWebWindow::AddLabel(const TLabelDef& def) {
    labels_.push_back(std::make_unique<TWebLabel>(*this, client_, def));
    return *labels_.back();
}

// In tab order, which is also the order a screen reader reads them in.
TNativeEdit& TWebWindow::AddBox(const TEditDef& def) {
    boxes_.push_back(std::make_unique<TWebEdit>(client_, def));
    return *boxes_.back();
}

void TWebWindow::NameBox(TNativeEdit& box, TNativeLabel& label) {
    static_cast<TWebLabel&>(label).Element().set("htmlFor",
                                                 static_cast<TWebEdit&>(box).Element()["id"]);
}

TNativeMenuBar& TWebWindow::AddMenuBar(TMainMenu& menu) {
    menuBar_ = std::make_unique<TWebMenuBar>(menu, [this] { RestoreFocus(); });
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

void TWebWindow::Show() {
    frame_["style"].set("visibility", std::string("visible"));
    RestoreFocus();
}

void TWebWindow::RestoreFocus() {
    if (focused_ < boxes_.size()) boxes_[focused_]->Element().call<void>("focus");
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
    if (box) return;
    // Only a box takes the focus from a press: on the title bar, the menu
    // bar, a label, the frame's edge or the background it stays in its box.
    // Scroll bars and the frame's resizer are the browser's, and a
    // cancelled press stops the resizer.
    const val place = press_["target"].strictlyEquals(target) ? press_ : event;
    resizing_ = OnResizer(target, place);
    if (!resizing_ && !OnScrollBar(target, place)) event.call<void>("preventDefault");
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
