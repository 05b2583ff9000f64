#include "WebErrorBox.h"

#include "ApplicationTexts.h"
#include "LayerTexts.h"
#include "WebStyle.h"

namespace {
// The classic stop icon: a red disc with a white cross, 32 x 32.
constexpr const char* StopIcon =
    "data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 32 32'%3E"
    "%3Ccircle cx='16' cy='16' r='15' fill='%23d00' stroke='%23800' stroke-width='1.5'/%3E"
    "%3Cpath d='M10 10l12 12M22 10L10 22' stroke='white' stroke-width='3.5'/%3E%3C/svg%3E";
} // namespace

TWebErrorBox::TWebErrorBox()
    : dialog_(CreateElement("dialog", "errorbox")), caption_(CreateElement("div", "caption")),
      text_(CreateElement("p")), button_(CreateElement("button")) {
    dialog_.call<void>("setAttribute", std::string("role"), std::string("alertdialog"));
    dialog_.call<void>("setAttribute", std::string("aria-labelledby"),
                       std::string("errorbox-caption"));
    dialog_.call<void>("setAttribute", std::string("aria-describedby"),
                       std::string("errorbox-text"));
    dialog_["style"].set("font", CssFont("MS Sans Serif", -11));
    caption_.set("id", "errorbox-caption");
    text_.set("id", "errorbox-text");
    text_.set("dir", "ltr");
    val icon = CreateElement("img", "icon");
    icon.set("src", std::string(StopIcon));
    icon.set("alt", std::string());
    val message = CreateElement("div", "message");
    message.call<void>("append", icon, text_);
    button_.set("type", "button");
    button_.set("textContent", LayerTexts::Ok);
    val buttons = CreateElement("div", "buttons");
    buttons.call<void>("append", button_);
    dialog_.call<void>("append", caption_, message, buttons);
    Document()["body"].call<void>("append", dialog_);

    listeners_.Listen(button_, "click", [this](val) { Close(); });
    // Escape: the dialog's own cancel, closed the same way as by OK.
    listeners_.Listen(dialog_, "cancel", [this](val event) {
        event.call<void>("preventDefault");
        Close();
    });
    // OK keeps the focus: Tab would take it out to the browser, a press
    // beside the button or outside the box would take it away. A press on
    // OK itself takes nothing either: after one, Chromium leaves the box
    // that gets the focus back deaf to keys until the focus moves again.
    // The message's text takes a press, to be selected.
    listeners_.Listen(dialog_, "keydown", [](val event) {
        if (event["key"].as<std::string>() == "Tab") event.call<void>("preventDefault");
    });
    listeners_.Listen(dialog_, "mousedown", [this](val event) {
        if (!event["target"].strictlyEquals(text_)) event.call<void>("preventDefault");
    });
    // A press on the message focuses the dialog itself: OK has the focus
    // back when the mouse button is released, wherever (at the press, no
    // selection would start).
    // The button taking the focus drops the selection (WebKit) or collapses
    // it (Firefox, in the range it returned too): a copy of it is put back.
    listeners_.Listen(Document(), "mouseup", [this](val) {
        if (!IsOpen()) return;
        const val selection = Document().call<val>("getSelection");
        const val range = selection["rangeCount"].as<int>() > 0
                              ? selection.call<val>("getRangeAt", 0).call<val>("cloneRange")
                              : val::null();
        button_.call<void>("focus");
        if (range.isNull() || range["collapsed"].as<bool>()) return;
        if (selection["rangeCount"].as<int>() == 0 ||
            selection.call<val>("getRangeAt", 0)["collapsed"].as<bool>()) {
            selection.call<void>("removeAllRanges");
            selection.call<void>("addRange", range);
        }
    });
    // The page's copy while the box is up is the box's, whatever is
    // selected, as on the desktop.
    listeners_.Listen(Document(), "copy", [this](val event) {
        if (!IsOpen()) return;
        event.call<void>("preventDefault");
        event["clipboardData"].call<void>("setData", "text/plain",
                                          CopiedErrorBox(title_, message_, {LayerTexts::Ok}, "\n"));
    });
}

TWebErrorBox::~TWebErrorBox() {
    dialog_.call<void>("remove");
}

bool TWebErrorBox::IsOpen() const {
    return dialog_["open"].as<bool>();
}

void TWebErrorBox::Show(const std::string& title, std::string message) {
    caption_.set("textContent", title);
    // The typed input set apart, so that its direction controls cannot
    // reorder the program's own words.
    text_.set("textContent", IsolatedForDrawing(ShortenedForDisplay(message)));
    title_ = title;
    message_ = std::move(message);
    if (IsOpen()) return;
    returnFocus_ = Document()["activeElement"];
    // A box's selection, which the page may lose while the box is up (to
    // Ctrl+A or a press there), and with it the next paste.
    const auto held = [this](const char* name) {
        return returnFocus_.isNull() ? val::null() : returnFocus_[name];
    };
    returnStart_ = held("selectionStart");
    returnEnd_ = held("selectionEnd");
    returnDirection_ = held("selectionDirection");
    dialog_.call<void>("showModal");
    button_.call<void>("focus");
}

void TWebErrorBox::Close() {
    if (!IsOpen()) return;
    dialog_.call<void>("close");
    // Now, not in the dialog's later close event: a menu opened at once
    // after would lose the focus to it.
    if (!returnFocus_.isNull() && !returnFocus_.isUndefined()) {
        returnFocus_.call<void>("focus");
        if (returnStart_.isNumber())
            returnFocus_.call<void>("setSelectionRange", returnStart_, returnEnd_,
                                    returnDirection_);
    }
    returnFocus_ = returnStart_ = returnEnd_ = returnDirection_ = val::null();
}
