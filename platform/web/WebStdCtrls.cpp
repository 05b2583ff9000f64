#include "WebStdCtrls.h"

#include "StdCtrls.h"

#include <cmath>

std::string TLabel::Caption() const {
    return native_->Caption();
}

void TLabel::SetCaption(const std::string& caption) {
    native_->SetCaption(caption);
}

std::string TEdit::Text() const {
    return native_->Text();
}

void TEdit::SetText(const std::string& text) {
    native_->SetText(text);
}

TNativeLabel::TNativeLabel(const val& parent, const std::string& name, const std::string& caption,
                           const TBounds& b, const std::string& box)
    : element_(CreateElement("label", "label")), caption_(caption) {
    element_.set("id", name);
    if (!box.empty()) element_.set("htmlFor", box);
    // Width and height follow the caption; only the place is the design's.
    SetPlace(element_, b.Left, b.Top);
    element_.set("textContent", caption);
    parent.call<void>("append", element_);
}

void TNativeLabel::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    element_.set("textContent", caption);
}

TNativeEdit::TNativeEdit(const val& parent, const std::string& name, const TBounds& b)
    : element_(CreateElement("input", "edit")) {
    element_.set("type", "text");
    element_.set("id", name);
    element_.set("spellcheck", false);
    element_.call<void>("setAttribute", std::string("autocomplete"), std::string("off"));
    SetBounds(element_, b);
    parent.call<void>("append", element_);
}

std::string TNativeEdit::Text() const {
    return element_["value"].as<std::string>();
}

void TNativeEdit::SetText(const std::string& text) {
    element_.set("value", text);
}

void TNativeEdit::FocusSelectingAll() {
    element_.call<void>("focus");
    element_.call<void>("select");
}

int TextHeight(const std::string& font) {
    // A line of "0" as the page lays it out: ascent, descent and line gap.
    val line = CreateElement("span");
    val style = line["style"];
    style.set("font", font);
    style.set("position", std::string("absolute"));
    style.set("visibility", std::string("hidden"));
    line.set("textContent", "0");
    Document()["body"].call<void>("append", line);
    const double height = line.call<val>("getBoundingClientRect")["height"].as<double>();
    line.call<void>("remove");
    return static_cast<int>(std::lround(height));
}
