#include "WebMenus.h"

#include <cctype>

namespace {
// Shows `mnemonic` ("&" before the accelerator, "&&" for "&") in `item`'s
// element with its accelerator underlined, and declares the keys that
// choose it: `modifiers` and the accelerator.
void ShowCaption(TMenuItem& item, const std::string& mnemonic, const std::string& modifiers) {
    TNativeMenuItem& native = *item.Native();
    native.Element.set("textContent", std::string());
    native.Key.clear();
    std::string run;
    for (std::size_t k = 0; k < mnemonic.size(); ++k) {
        if (mnemonic[k] != '&' || k + 1 == mnemonic.size()) {
            run += mnemonic[k];
        } else if (mnemonic[++k] == '&') {
            run += '&';
        } else {
            AppendText(native.Element, run);
            run.clear();
            val underlined = CreateElement("u");
            underlined.set("textContent", mnemonic.substr(k, 1));
            native.Element.call<void>("append", underlined);
            native.Key = std::string(1, static_cast<char>(std::toupper(mnemonic[k])));
        }
    }
    AppendText(native.Element, run);
    if (!native.Key.empty())
        native.Element.call<void>("setAttribute", std::string("aria-keyshortcuts"),
                                  modifiers + native.Key);
}

void ApplyAccelerators(const std::vector<std::unique_ptr<TMenuItem>>& items,
                       const std::string& modifiers) {
    const std::vector<std::string> captions = MnemonicCaptions(items);
    for (std::size_t k = 0; k < items.size(); ++k)
        ShowCaption(*items[k], captions[k], modifiers);
}

const std::string BarModifiers = "Alt+Shift+";
} // namespace

TMenuItem::TMenuItem(std::string name, std::string caption)
    : name_(std::move(name)), caption_(std::move(caption)),
      native_(std::make_unique<TNativeMenuItem>()) {}

TMenuItem::~TMenuItem() = default;

std::string AcceleratorKey(const val& event) {
    const auto key = event["key"].as<std::string>();
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0])))
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))));
    if (!event["altKey"].as<bool>()) return {};
    const auto code = event["code"].as<std::string>();
    if ((code.size() == 4 && code.starts_with("Key")) ||
        (code.size() == 6 && code.starts_with("Digit")))
        return code.substr(code.size() - 1);
    return {};
}

TNativeMenuBar::TNativeMenuBar(TMainMenu& menu, std::function<void()> done)
    : bar_(CreateElement("div", "menubar")), done_(std::move(done)) {
    bar_.call<void>("setAttribute", std::string("role"), std::string("menubar"));
    for (const auto& item : menu.Items())
        Realize(*item, bar_, true);
    ApplyAccelerators(menu.Items(), BarModifiers);
}

void TNativeMenuBar::Realize(TMenuItem& item, const val& parent, bool inBar) {
    TNativeMenuItem& native = *item.Native();
    native.Element = CreateElement("div", "menuitem");
    native.Element.set("id", item.Name());
    native.Element.call<void>("setAttribute", std::string("role"), std::string("menuitem"));
    native.Element.set("tabIndex", -1);
    // Until the rule assigns one, an entry shows no accelerator.
    native.Element.set("textContent", item.Caption());
    if (!inBar) {
        parent.call<void>("append", native.Element);
        listeners_.Listen(native.Element, "click", [this, &item](val) { Choose(item); });
        listeners_.Listen(native.Element, "mousemove",
                          [&native](val) { native.Element.call<void>("focus"); });
        return;
    }
    // The bar's entries open menus; a menu's entries are commands (the
    // designs have no deeper menus).
    const std::size_t index = barItems_.size();
    barItems_.push_back(&item);
    val entry = CreateElement("div", "menuentry");
    entry.call<void>("setAttribute", std::string("role"), std::string("none"));
    entry.call<void>("append", native.Element);
    native.Element.call<void>("setAttribute", std::string("aria-haspopup"), std::string("menu"));
    native.Element.call<void>("setAttribute", std::string("aria-expanded"), std::string("false"));
    native.Submenu = CreateElement("div", "menu");
    native.Submenu.set("id", item.Name() + "-menu");
    native.Submenu.call<void>("setAttribute", std::string("role"), std::string("menu"));
    native.Submenu.call<void>("setAttribute", std::string("aria-labelledby"), item.Name());
    native.Submenu.set("hidden", true);
    native.Element.call<void>("setAttribute", std::string("aria-controls"), item.Name() + "-menu");
    for (const auto& child : item.Items())
        Realize(*child, native.Submenu, false);
    entry.call<void>("append", native.Submenu);
    parent.call<void>("append", entry);

    listeners_.Listen(native.Element, "mousedown",
                      [this, index](val event) { BarItemPressed(index, event); });
    listeners_.Listen(native.Element, "mouseenter", [this, index](val) {
        if (IsOpen() && open_ != index) Open(index);
    });
    // Pressing the mouse in a menu leaves the focus on its entries.
    listeners_.Listen(native.Submenu, "mousedown",
                      [](val event) { event.call<void>("preventDefault"); });
    listeners_.Listen(native.Submenu, "keydown", [this](val event) { SubmenuKey(event); });
    // The page or the window lost the focus: a menu does not stay open.
    listeners_.Listen(native.Submenu, "focusout", [this](val event) {
        if (IsOpen() && !Contains(bar_, event["relatedTarget"])) Close(true);
    });
}

void TNativeMenuBar::BarItemPressed(std::size_t index, val event) {
    if (event["button"].as<int>() != 0) return;
    event.call<void>("preventDefault");
    if (open_ == index)
        Close(true);
    else
        Open(index);
}

bool TNativeMenuBar::OpenByAccelerator(const std::string& key) {
    if (key.empty()) return false;
    for (std::size_t k = 0; k < barItems_.size(); ++k)
        if (barItems_[k]->Native()->Key == key) {
            Open(k);
            return true;
        }
    return false;
}

void TNativeMenuBar::PressedOutside(const val& target, bool takesFocus) {
    if (IsOpen() && !Contains(bar_, target)) Close(!takesFocus);
}

void TNativeMenuBar::Open(std::size_t index) {
    if (open_ != None && open_ != index) {
        TNativeMenuItem& previous = *barItems_[open_]->Native();
        previous.Submenu.set("hidden", true);
        previous.Element.call<void>("setAttribute", std::string("aria-expanded"),
                                    std::string("false"));
    }
    TMenuItem& item = *barItems_[index];
    TNativeMenuItem& native = *item.Native();
    if (!native.ChildAcceleratorsAssigned) {
        native.ChildAcceleratorsAssigned = true;
        ApplyAccelerators(item.Items(), "");
    }
    open_ = index;
    native.Element.call<void>("setAttribute", std::string("aria-expanded"), std::string("true"));
    // Under its entry, fixed to the page: a menu is not cut by a small window.
    const val entry = native.Element.call<val>("getBoundingClientRect");
    SetPlace(native.Submenu, entry["left"].as<int>(), entry["bottom"].as<int>());
    native.Submenu.set("hidden", false);
    if (!item.Items().empty()) item.Items().front()->Native()->Element.call<void>("focus");
}

void TNativeMenuBar::Close(bool giveFocusBack) {
    if (open_ == None) return;
    TNativeMenuItem& native = *barItems_[open_]->Native();
    open_ = None; // first: hiding the focused entry moves the focus, which calls here again
    native.Element.call<void>("setAttribute", std::string("aria-expanded"), std::string("false"));
    native.Submenu.set("hidden", true);
    if (giveFocusBack) done_();
}

void TNativeMenuBar::Choose(TMenuItem& item) {
    Close(true);
    item.Click();
}

void TNativeMenuBar::MoveFocus(int step) {
    const auto& items = barItems_[open_]->Items();
    const std::size_t n = items.size();
    if (n == 0) return;
    const val active = Document()["activeElement"];
    std::size_t next = step > 0 ? 0 : n - 1;
    for (std::size_t k = 0; k < n; ++k)
        if (items[k]->Native()->Element.strictlyEquals(active))
            next = (k + (step > 0 ? 1 : n - 1)) % n;
    items[next]->Native()->Element.call<void>("focus");
}

void TNativeMenuBar::SubmenuKey(val event) {
    if (!IsOpen()) return;
    const auto key = event["key"].as<std::string>();
    const bool alt = event["altKey"].as<bool>(), shift = event["shiftKey"].as<bool>();
    const bool ctrl = event["ctrlKey"].as<bool>() || event["metaKey"].as<bool>();
    const auto& items = barItems_[open_]->Items();
    const std::size_t bars = barItems_.size();
    bool handled = true;
    if (key == "ArrowDown") {
        MoveFocus(1);
    } else if (key == "ArrowUp") {
        MoveFocus(-1);
    } else if (key == "Home" && !items.empty()) {
        items.front()->Native()->Element.call<void>("focus");
    } else if (key == "End" && !items.empty()) {
        items.back()->Native()->Element.call<void>("focus");
    } else if (key == "ArrowRight") {
        Open((open_ + 1) % bars);
    } else if (key == "ArrowLeft") {
        Open((open_ + bars - 1) % bars);
    } else if (key == "Escape" || key == "Tab") {
        Close(true);
    } else if (key == "Enter" || key == " ") {
        const val active = Document()["activeElement"];
        for (const auto& child : items)
            if (child->Native()->Element.strictlyEquals(active)) {
                event.call<void>("preventDefault");
                Choose(*child);
                return;
            }
    } else if (alt && shift && !ctrl) {
        handled = OpenByAccelerator(AcceleratorKey(event));
    } else if (!alt && !ctrl) {
        const std::string letter = AcceleratorKey(event);
        handled = false;
        for (const auto& child : items)
            if (!letter.empty() && child->Native()->Key == letter) {
                event.call<void>("preventDefault");
                Choose(*child);
                return;
            }
    } else {
        handled = false;
    }
    if (handled) event.call<void>("preventDefault");
}
