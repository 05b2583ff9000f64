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

// Whether a press at `event` falls on a scroll bar of its target.
bool OnScrollBar(const val& event) {
    const val target = event["target"];
    return event["offsetX"].as<double>() >= target["clientWidth"].as<double>() ||
           event["offsetY"].as<double>() >= target["clientHeight"].as<double>();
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
    listeners_.Listen(Document(), "mousedown", [this](val event) { MousePressed(event); });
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
    // A press on what takes no focus leaves it in the box: the title bar,
    // a label, the window's or the page's background (not their scroll
    // bars, nor the frame's edge, which resizes the window).
    if (box || (menuBar_ && Contains(menuBar_->Element(), target)) || OnScrollBar(event)) return;
    const val html = Document()["documentElement"];
    const bool background = target.strictlyEquals(client_) || target.strictlyEquals(html) ||
                            target.strictlyEquals(Document()["body"]);
    const bool passive = target["tagName"].as<std::string>() == "LABEL" ||
                         target["className"].as<std::string>() == "caption";
    if (background || passive) event.call<void>("preventDefault");
}
