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
    listeners_.Listen(element_, "paste",
                      [this](val event) { KeepFirstLine(event, event["clipboardData"], false); });
    listeners_.Listen(element_, "drop",
                      [this](val event) { KeepFirstLine(event, event["dataTransfer"], true); });
}

// The browser pastes a single line as it is; where the rule every back end
// shares cuts the text, the first line goes in by the browser's own editing
// command, so that its undo takes the paste back. A drop goes in where it
// falls.
void TWebEdit::KeepFirstLine(val event, const val& data, bool dropped) {
    const auto text = data.call<std::u16string>("getData", std::string("text/plain"));
    const std::u16string line(FirstLine(text));
    if (line.size() == text.size()) return;
    event.call<void>("preventDefault");
    const val document = Document();
    if (dropped) {
        element_.call<void>("focus");
        if (!document["caretPositionFromPoint"].isUndefined()) {
            const val at =
                document.call<val>("caretPositionFromPoint", event["clientX"], event["clientY"]);
            if (!at.isNull() && at["offsetNode"].strictlyEquals(element_))
                element_.call<void>("setSelectionRange", at["offset"], at["offset"]);
        }
    }
    document.call<bool>("execCommand", std::string("insertText"), false, line);
}

std::string TWebEdit::Text() const {
    return element_["value"].as<std::string>();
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
