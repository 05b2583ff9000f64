#include "WebForms.h"

#include "Bindings.h"
#include "Dispatch.h"
#include "Scaling.h"
#include "WebMenus.h"
#include "WebStdCtrls.h"
#include "WebStyle.h"

namespace {
// A CSS pixel is a 96th of an inch whatever the screen; the browser's zoom
// scales the whole window.
constexpr int CssPixelsPerInch = 96;
// A box is its text's height and eight border heights (one pixel each).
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

TForm::TForm() : native_(std::make_unique<TNativeForm>()) {}

TForm::~TForm() = default;

std::string TForm::Caption() const {
    return native_->Caption();
}

void TForm::Load(const TFormDef& def, const TBindings& bindings) {
    native_->Load(this, def, bindings);
}

TNativeForm::TNativeForm() = default;

TNativeForm::~TNativeForm() {
    if (!frame_.isUndefined()) frame_.call<void>("remove");
}

void TNativeForm::Load(TForm* form, const TFormDef& def, const TBindings& bindings) {
    frame_ = CreateElement("div", "form");
    frame_.set("id", def.Name);
    frame_.call<void>("setAttribute", std::string("role"), std::string("group"));
    frame_.call<void>("setAttribute", std::string("aria-labelledby"), def.Name + "-caption");
    SetBounds(frame_, {def.Left, def.Top, def.Width, def.Height});
    frame_["style"].set("font", CssFont(def.FontName, def.FontHeight));
    frame_["style"].set("visibility", std::string("hidden")); // until Run shows it
    caption_ = def.Caption;
    val title = CreateElement("div", "caption");
    title.set("id", def.Name + "-caption");
    title.set("textContent", caption_);
    client_ = CreateElement("div", "client");
    frame_.call<void>("append", title, client_);
    Document()["body"].call<void>("append", frame_);

    for (const auto& d : def.Labels) {
        nativeLabels_.push_back(std::make_unique<TNativeLabel>(
            client_, d.Name, d.Caption, TBounds{d.Left, d.Top, d.Width, d.Height}, d.FocusControl));
        labels_.push_back(std::make_unique<TLabel>(nativeLabels_.back().get()));
        BindComponent(bindings, d.Name, labels_.back().get());
    }
    // In tab order, which is also the order a screen reader reads them in.
    for (const std::size_t k : TabOrder(def.Edits)) {
        const TEditDef& d = def.Edits[k];
        nativeEdits_.push_back(std::make_unique<TNativeEdit>(
            client_, d.Name, TBounds{d.Left, d.Top, d.Width, d.Height}));
        edits_.push_back(std::make_unique<TEdit>(nativeEdits_.back().get()));
        BindComponent(bindings, d.Name, edits_.back().get());
    }

    menu_ = BuildMainMenu(def.Menu, bindings);
    menuBar_ = std::make_unique<TNativeMenuBar>(*menu_, [this] { RestoreFocus(); });
    frame_.call<void>("insertBefore", menuBar_->Element(), client_);
    ScaleForScreen(def);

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

    if (const TNotifyEvent onCreate = FindEvent(bindings, def.OnCreate))
        Dispatch([&] { onCreate(form); });
}

void TNativeForm::ScaleForScreen(const TFormDef& def) {
    const TLayoutScale scale =
        ::ScaleForScreen(def.FontHeight, def.TextHeight, CssPixelsPerInch,
                         [&](int height) { return TextHeight(CssFont(def.FontName, height)); });
    if (scale.FontHeight != def.FontHeight)
        frame_["style"].set("font", CssFont(def.FontName, scale.FontHeight));
    // The text's height as the rule measured it; at 96 ppi, where it does
    // not measure, the design's (the page's font may still be loading, and
    // the face was chosen to have it).
    const int boxHeight = (scale.Factor ? scale.Factor->first : def.TextHeight) + BoxBorders;
    // From the definition, not read back from the page: a read between
    // writes would lay the page out again for every control.
    const auto scaled = [&](TBounds b) {
        return scale.Factor ? ScaleBounds(b, scale.Factor->first, scale.Factor->second) : b;
    };
    if (scale.Factor)
        for (std::size_t k = 0; k < labels_.size(); ++k) {
            const TLabelDef& d = def.Labels[k];
            const TBounds b = scaled({d.Left, d.Top, d.Width, d.Height});
            SetPlace(labels_[k]->Native()->Element(), b.Left, b.Top);
        }
    const std::vector<std::size_t> order = TabOrder(def.Edits);
    for (std::size_t k = 0; k < edits_.size(); ++k) {
        const TEditDef& d = def.Edits[order[k]];
        TBounds b = scaled({d.Left, d.Top, d.Width, d.Height});
        b.Height = boxHeight;
        SetBounds(edits_[k]->Native()->Element(), b);
    }
}

void TNativeForm::Show() {
    frame_["style"].set("visibility", std::string("visible"));
    RestoreFocus();
}

void TNativeForm::RestoreFocus() {
    if (focused_ < edits_.size()) edits_[focused_]->Native()->Element().call<void>("focus");
}

std::size_t TNativeForm::BoxIndex(const val& element) const {
    for (std::size_t k = 0; k < edits_.size(); ++k)
        if (edits_[k]->Native()->Element().strictlyEquals(element)) return k;
    return std::string::npos;
}

void TNativeForm::KeyDown(val event) {
    if (event["defaultPrevented"].as<bool>()) return; // a menu took it
    const bool alt = event["altKey"].as<bool>(), shift = event["shiftKey"].as<bool>();
    const bool ctrl = event["ctrlKey"].as<bool>() || event["metaKey"].as<bool>();
    if (IsKey(event, "Tab") && !alt && !ctrl) {
        // The cycle stays in the window and wraps round at both ends.
        const std::size_t k = BoxIndex(event["target"]);
        if (k == std::string::npos || edits_.empty()) return;
        event.call<void>("preventDefault");
        const std::size_t n = edits_.size();
        edits_[(k + (shift ? n - 1 : 1)) % n]->Native()->FocusSelectingAll();
    } else if (alt && shift && !ctrl) {
        if (menuBar_->OpenByAccelerator(AcceleratorKey(event))) event.call<void>("preventDefault");
    }
}

void TNativeForm::MousePressed(val event) {
    const val target = event["target"];
    if (!target["closest"].isUndefined() &&
        !target.call<val>("closest", std::string("dialog")).isNull())
        return; // the error box's own
    const bool box = BoxIndex(target) != std::string::npos;
    menuBar_->PressedOutside(target, box);
    // A press on what takes no focus leaves it in the box: the title bar,
    // a label, the window's or the page's background (not their scroll
    // bars, nor the frame's edge, which resizes the window).
    if (box || Contains(menuBar_->Element(), target) || OnScrollBar(event)) return;
    const val html = Document()["documentElement"];
    const bool background = target.strictlyEquals(client_) || target.strictlyEquals(html) ||
                            target.strictlyEquals(Document()["body"]);
    const bool passive = target["tagName"].as<std::string>() == "LABEL" ||
                         target["className"].as<std::string>() == "caption";
    if (background || passive) event.call<void>("preventDefault");
}
