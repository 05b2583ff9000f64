#include "WebStdCtrls.h"

#include "TextSteps.h"
#include "WebStyle.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {
bool IsHistory(const val& event) {
    const auto type = event["inputType"].as<std::string>();
    return type == "historyUndo" || type == "historyRedo";
}

// The letter of a key pressed with Ctrl, whatever the layout: its own where
// it is a Latin letter, else the one at its place on a US keyboard.
char ShortcutLetter(const val& event) {
    const auto key = event["key"].as<std::string>();
    if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])))
        return static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
    const auto code = event["code"].as<std::string>();
    return code.size() == 4 && code.starts_with("Key")
               ? static_cast<char>(std::tolower(static_cast<unsigned char>(code[3])))
               : '\0';
}

// Ctrl+Z, and the keys for redo (Ctrl+Y, Ctrl+Shift+Z), which undo again: a
// box keeps one step, as on the desktop.
bool IsUndoKey(const val& event) {
    const bool ctrl = event["ctrlKey"].as<bool>() || event["metaKey"].as<bool>();
    if (!ctrl || event["altKey"].as<bool>() || event["isComposing"].as<bool>()) return false;
    const char letter = ShortcutLetter(event);
    return letter == 'z' || (letter == 'y' && !event["shiftKey"].as<bool>());
}
} // namespace

TWebLabel::TWebLabel(const std::string& font, const int& lineHeight, const val& fitting,
                     const TLabelDef& def)
    : font_(font), lineHeight_(lineHeight), fitting_(fitting),
      element_(ElementById(def.Name)), bounds_{def.Left, def.Top, def.Width, def.Height},
      caption_(def.Caption), designedWidth_(def.Width) {
    Fit();
}

std::string TWebLabel::Markup(const TLabelDef& def) {
    return "<label class=\"label\" id=\"" + Escaped(def.Name) + "\" style=\"" +
           PlaceStyle(def.Left, def.Top) + "\">" + Escaped(def.Caption) + "</label>";
}

// Where the face's glyphs come out wider than the designed caption, the
// caption is drawn condensed to its designed width, so that it ends where
// the design has it, clear of its box: WebKit rounds each glyph's advance to
// a whole pixel at the window's size, up to 16 px more on a caption, and the
// face's hinting, which would mend most of it, weighs 12 KB in the page.
void TWebLabel::Fit() {
    std::string spacing;
    if (Text() == caption_ && !caption_.empty()) {
        const double over = TextWidthOn(fitting_, font_, caption_) - designedWidth_;
        // In thousandths of a pixel, written out by hand: formatting a double
        // would bring printf's floating point into the page, and WebKit
        // rounds a calc() of a letter spacing to whole pixels.
        const long step = std::lround(over * 1000 / element_["textContent"]["length"].as<double>());
        const std::string thousandths = std::to_string(1000 + step % 1000).substr(1);
        if (step > 0) spacing = "-" + std::to_string(step / 1000) + "." + thousandths + "px";
    }
    element_["style"].set("letterSpacing", spacing);
}

std::string TWebLabel::Text() const {
    return element_["textContent"].as<std::string>();
}

void TWebLabel::SetText(const std::string& text) {
    element_.set("textContent", text);
    Fit();
}

void TWebLabel::SetBounds(const TBounds& bounds) {
    if (bounds == bounds_) return;
    bounds_ = bounds;
    SetPlace(element_, bounds.Left, bounds.Top);
}

TBounds TWebLabel::Extent(const std::string& text) const {
    return {0, 0, TextWidth(font_, text), lineHeight_};
}

TWebEdit::TWebEdit(const TEditDef& def)
    : element_(ElementById(def.Name)), bounds_{def.Left, def.Top, def.Width, def.Height} {
    // What the box does to its text reaches the model: an input method's
    // composition once, when it ends.
    listeners_.Listen(element_, "beforeinput", [this](val event) {
        if (!event["isComposing"].as<bool>() && !IsHistory(event)) Follow();
    });
    listeners_.Listen(element_, "input", [this](val event) {
        if (event["isComposing"].as<bool>()) return;
        const auto type = event["inputType"].as<std::string>();
        Edited(!pasting_ && (type == "insertText" || type == "insertCompositionText"));
    });
    listeners_.Listen(element_, "compositionstart", [this](val) { Follow(); });
    listeners_.Listen(element_, "compositionend", [this](val) { Edited(true); });
    listeners_.Listen(element_, "keydown", [this](val event) {
        if (!IsUndoKey(event)) return;
        event.call<void>("preventDefault");
        Undo();
    });
    // The page's own undo (the context menu's, or Ctrl+Z where no box has
    // the focus) comes to the box whose edit it would take back: it is not
    // done, and the box with the focus, if any, undoes its own.
    listeners_.Listen(Document(), "beforeinput", [this](val event) {
        if (!IsHistory(event)) return;
        event.call<void>("preventDefault");
        if (Document()["activeElement"].strictlyEquals(element_)) Undo();
    });
    listeners_.Listen(element_, "paste",
                      [this](val event) { KeepFirstLine(event, event["clipboardData"], false); });
    listeners_.Listen(element_, "drop",
                      [this](val event) { KeepFirstLine(event, event["dataTransfer"], true); });
}

// The browser pastes a single line as it is; where the rule every back end
// shares cuts the text, the first line goes in by the browser's own editing
// command, one edit that the box's undo takes back whole. A drop goes in
// where it falls.
void TWebEdit::KeepFirstLine(val event, const val& data, bool dropped) {
    const val pasted = data.call<val>("getData", std::string("text/plain"));
    const auto text = pasted.as<std::u16string>();
    const std::size_t kept = FirstLine(text).size();
    if (kept == text.size()) return;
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
    pasting_ = true; // an edit of its own for undo, not a run of typing
    document.call<bool>("execCommand", std::string("insertText"), false,
                        pasted.call<val>("substring", 0, kept));
    pasting_ = false;
}

// A lone half of a surrogate pair comes as U+FFFD, as ToUtf8 has it.
std::string TWebEdit::Text() const {
    return element_["value"].as<std::string>();
}

// A text input drops line breaks: "a\nb" reads back as "ab". Setting the value from code fires no
// input event.
void TWebEdit::SetText(const std::string& text) {
    element_.set("value", text);
}

std::string TWebEdit::Markup(const TEditDef& def) {
    return "<input class=\"edit\" type=\"text\" id=\"" + Escaped(def.Name) +
           "\" spellcheck=\"false\" autocomplete=\"off\" style=\"" +
           PlaceAndSizeStyle({def.Left, def.Top, def.Width, def.Height}) + "\">";
}

void TWebEdit::SetBounds(const TBounds& bounds) {
    if (bounds == bounds_) return;
    bounds_ = bounds;
    SetPlaceAndSize(element_, bounds);
}

void TWebEdit::FocusSelectingAll() {
    element_.call<void>("focus");
    element_.call<void>("select");
}

// A text the program or a script wrote since cannot be undone; a selection
// moved since ends a run of typing.
void TWebEdit::Follow() {
    const auto text = element_["value"].as<std::u16string>();
    if (text != model_.Text()) model_.SetText(text);
    const int start = element_["selectionStart"].as<int>(),
              end = element_["selectionEnd"].as<int>();
    const bool backward = element_["selectionDirection"].as<std::string>() == "backward";
    const int anchor = backward ? end : start, caret = backward ? start : end;
    if (anchor != model_.Anchor() || caret != model_.Caret()) model_.Select(anchor, caret);
}

void TWebEdit::Edited(bool typing) {
    model_.Edited(element_["value"].as<std::u16string>(), element_["selectionEnd"].as<int>(),
                  typing);
}

void TWebEdit::Undo() {
    Follow();
    if (!model_.CanUndo()) return;
    model_.Undo();
    element_.set("value", PageString(model_.Text()));
    const int anchor = model_.Anchor(), caret = model_.Caret();
    element_.call<void>("setSelectionRange", std::min(anchor, caret), std::max(anchor, caret),
                        std::string(anchor > caret ? "backward" : "forward"));
}
