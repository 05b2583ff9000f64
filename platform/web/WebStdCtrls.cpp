#include "WebStdCtrls.h"

#include "TextSteps.h"
#include "WebForms.h"
#include "WebStyle.h"

TWebLabel::TWebLabel(const TWebWindow& window, const val& parent, const TLabelDef& def)
    : window_(window), element_(CreateElement("label", "label")) {
    element_.set("id", def.Name);
    element_.set("textContent", def.Caption);
    SetBounds({def.Left, def.Top, def.Width, def.Height});
    parent.call<void>("append", element_);
}

std::string TWebLabel::Text() const {
    return element_["textContent"].as<std::string>();
}

void TWebLabel::SetText(const std::string& text) {
    element_.set("textContent", text);
}

void TWebLabel::SetBounds(const TBounds& bounds) {
    bounds_ = bounds;
    SetPlace(element_, bounds.Left, bounds.Top);
}

TBounds TWebLabel::Extent(const std::string& text) const {
    return {0, 0, TextWidth(window_.Font(), text), window_.LineHeight()};
}

TWebEdit::TWebEdit(const val& parent, const TEditDef& def)
    : element_(CreateElement("input", "edit")) {
    element_.set("type", "text");
    element_.set("id", def.Name);
    element_.set("spellcheck", false);
    element_.call<void>("setAttribute", std::string("autocomplete"), std::string("off"));
    SetBounds({def.Left, def.Top, def.Width, def.Height});
    parent.call<void>("append", element_);
}

// The box's UTF-16 read as it is and converted here: Emscripten's own
// conversion takes a lone half of a surrogate pair with the character after
// it.
std::string TWebEdit::Text() const {
    return ToUtf8(element_["value"].as<std::u16string>());
}

void TWebEdit::SetText(const std::string& text) {
    element_.set("value", text);
}

void TWebEdit::SetBounds(const TBounds& bounds) {
    bounds_ = bounds;
    SetPlaceAndSize(element_, bounds);
}

void TWebEdit::FocusSelectingAll() {
    element_.call<void>("focus");
    element_.call<void>("select");
}
