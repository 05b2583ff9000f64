#include "WebMenus.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {
// Has to agree with the Alt and Shift tests in SubmenuKey and in the window's KeyDown; this string
// only declares the keys.
const std::string BarModifiers = "Alt+Shift+";
} // namespace

// The upper-case letter or digit of a key event, or an empty string. The character typed comes
// first, so the keyboard's layout counts. With Alt held, that character may be a special one, and
// then the key's position decides: "KeyF" gives "F", "Digit3" gives "3".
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

TWebMenuBar::TWebMenuBar(const std::vector<TMenuEntry>& entries, TMenuSink& sink,
                         std::function<void()> done)
    : sink_(sink), bar_(CreateElement("div", "menubar")), done_(std::move(done)) {
    bar_.call<void>("setAttribute", std::string("role"), std::string("menubar"));
    for (const auto& item : entries)
        Realize(item, bar_, true);
    listeners_.Listen(Document(), "mousemove", [this](val event) { PointerMoved(event); });
    // An open menu stays with its entry when the page scrolls or the
    // viewport changes under it (the client area's scrolling moves no
    // entry).
    const auto follow = [this](val) {
        if (IsOpen()) Place();
    };
    listeners_.Listen(Document(), "scroll", follow);
    listeners_.Listen(val::global("window"), "resize", follow);
}

void TWebMenuBar::Realize(const TMenuEntry& item, const val& parent, bool inBar) {
    const std::size_t id = item.Id;
    Entry& entry = entries_[id];
    entry.InBar = inBar;
    entry.Caption = item.Caption;
    entry.Element = CreateElement("div", "menuitem");
    entry.Element.set("id", item.Name);
    entry.Element.call<void>("setAttribute", std::string("role"), std::string("menuitem"));
    entry.Element.set("tabIndex", -1);
    // Until the rule assigns one, an entry shows no accelerator.
    entry.Element.set("textContent", item.Caption);
    if (!inBar) {
        parent.call<void>("append", entry.Element);
        listeners_.Listen(entry.Element, "click", [this, id](val) { Choose(id); });
        return;
    }
    // The bar's entries open menus; a menu's entries are commands (the
    // designs have no deeper menus).
    const std::size_t index = barItems_.size();
    barItems_.push_back(id);
    val box = CreateElement("div", "menuentry");
    box.call<void>("setAttribute", std::string("role"), std::string("none"));
    box.call<void>("append", entry.Element);
    entry.Element.call<void>("setAttribute", std::string("aria-haspopup"), std::string("menu"));
    entry.Element.call<void>("setAttribute", std::string("aria-expanded"), std::string("false"));
    entry.Submenu = CreateElement("div", "menu");
    entry.Submenu.set("id", item.Name + "-menu");
    entry.Submenu.call<void>("setAttribute", std::string("role"), std::string("menu"));
    entry.Submenu.call<void>("setAttribute", std::string("aria-labelledby"), item.Name);
    entry.Submenu.set("hidden", true);
    entry.Element.call<void>("setAttribute", std::string("aria-controls"), item.Name + "-menu");
    for (const auto& child : item.Items) {
        entry.Items.push_back(child.Id);
        Realize(child, entry.Submenu, false);
    }
    box.call<void>("append", entry.Submenu);
    parent.call<void>("append", box);

    listeners_.Listen(entry.Element, "mousedown",
                      [this, index](val event) { BarItemPressed(index, event); });
    // Pressing the mouse in a menu leaves the focus on its entries.
    listeners_.Listen(entry.Submenu, "mousedown",
                      [](val event) { event.call<void>("preventDefault"); });
    listeners_.Listen(entry.Submenu, "keydown", [this](val event) { SubmenuKey(event); });
    // The page or the window lost the focus: a menu does not stay open.
    listeners_.Listen(entry.Submenu, "focusout", [this](val event) {
        if (IsOpen() && !Contains(bar_, event["relatedTarget"])) Close(true);
    });
}

// The accelerator's letter is underlined, and with the bar's modifiers for
// a bar entry, declared.
void TWebMenuBar::SetAccelerator(std::size_t id, std::size_t accelerator) {
    Entry& entry = entries_.at(id);
    const std::string& caption = entry.Caption;
    entry.Key.clear();
    if (accelerator >= caption.size()) {
        entry.Element.set("textContent", caption);
        entry.Element.call<void>("removeAttribute", std::string("aria-keyshortcuts"));
        return;
    }
    entry.Element.set("textContent", std::string());
    AppendText(entry.Element, caption.substr(0, accelerator));
    val underlined = CreateElement("u");
    underlined.set("textContent", caption.substr(accelerator, 1));
    entry.Element.call<void>("append", underlined);
    AppendText(entry.Element, caption.substr(accelerator + 1));
    entry.Key = std::string(
        1, static_cast<char>(std::toupper(static_cast<unsigned char>(caption[accelerator]))));
    entry.Element.call<void>("setAttribute", std::string("aria-keyshortcuts"),
                             (entry.InBar ? BarModifiers : std::string()) + entry.Key);
}

// An open menu follows the pointer only when it really moves. Chromium
// sends enter events, with no move, to what comes under a resting pointer
// when the page changes: after the error box closes, in the next frame,
// which may come after a menu the keys opened. A move of no distance is
// no move either.
void TWebMenuBar::PointerMoved(val event) {
    const double x = event["screenX"].as<double>(), y = event["screenY"].as<double>();
    if (x == pointerX_ && y == pointerY_) return;
    pointerX_ = x;
    pointerY_ = y;
    if (!IsOpen()) return;
    const val target = event["target"];
    for (std::size_t k = 0; k < barItems_.size(); ++k)
        if (Contains(ElementOf(barItems_[k]), target)) {
            if (k != open_) Open(k);
            return;
        }
    for (const std::size_t child : OpenItems())
        if (Contains(ElementOf(child), target)) ElementOf(child).call<void>("focus");
}

void TWebMenuBar::BarItemPressed(std::size_t index, val event) {
    if (event["button"].as<int>() != 0) return;
    // Keeps the press from moving the focus itself; Open and Close decide where it goes.
    event.call<void>("preventDefault");
    if (open_ == index)
        Close(true);
    else
        Open(index);
}

bool TWebMenuBar::OpenByAccelerator(const std::string& key) {
    // Entries without an accelerator have an empty Key, which an empty `key` would match.
    if (key.empty()) return false;
    for (std::size_t k = 0; k < barItems_.size(); ++k)
        if (entries_.at(barItems_[k]).Key == key) {
            Open(k);
            return true;
        }
    return false;
}

void TWebMenuBar::PressedOutside(const val& target, bool takesFocus) {
    // The bar's own background, right of its last entry, is outside too.
    if (IsOpen() && (!Contains(bar_, target) || target.strictlyEquals(bar_))) Close(!takesFocus);
}

void TWebMenuBar::Open(std::size_t index) {
    if (open_ != None && open_ != index) {
        Entry& previous = entries_.at(barItems_[open_]);
        previous.Submenu.set("hidden", true);
        previous.Element.call<void>("setAttribute", std::string("aria-expanded"),
                                    std::string("false"));
    }
    const std::size_t id = barItems_[index];
    sink_.SubmenuOpening(id);
    Entry& entry = entries_.at(id);
    open_ = index;
    entry.Element.call<void>("setAttribute", std::string("aria-expanded"), std::string("true"));
    entry.Submenu.set("hidden", false);
    Place();
    if (!entry.Items.empty()) ElementOf(entry.Items.front()).call<void>("focus");
    // The box's caret stays the page's selection when the focus leaves it
    // for an entry, and an input method's text would go there.
    Document().call<val>("getSelection").call<void>("removeAllRanges");
}

// Under its entry, fixed to the viewport: a menu is not cut by a small
// window. Wholly in the viewport, as the desktop keeps a menu on its
// screen: moved left where it would pass the right edge, above its entry
// where there is no room below.
void TWebMenuBar::Place() {
    const Entry& entry = entries_.at(barItems_[open_]);
    const val place = entry.Element.call<val>("getBoundingClientRect");
    const TViewport screen = Viewport();
    const double width = entry.Submenu["offsetWidth"].as<double>();
    const double height = entry.Submenu["offsetHeight"].as<double>();
    const double left = std::clamp(std::floor(place["left"].as<double>()), 0.0,
                                   std::max(0.0, std::floor(screen.Width - width)));
    double top = std::floor(place["bottom"].as<double>());
    const double above = std::ceil(place["top"].as<double>()) - height;
    if (top + height > screen.Height && above >= 0) top = above;
    top = std::clamp(top, 0.0, std::max(0.0, std::floor(screen.Height - height)));
    SetPlace(entry.Submenu, static_cast<int>(left), static_cast<int>(top));
}

void TWebMenuBar::Close(bool giveFocusBack) {
    if (open_ == None) return;
    Entry& entry = entries_.at(barItems_[open_]);
    open_ = None; // first: hiding the focused entry moves the focus, which calls here again
    entry.Element.call<void>("setAttribute", std::string("aria-expanded"), std::string("false"));
    entry.Submenu.set("hidden", true);
    if (giveFocusBack) done_();
}

void TWebMenuBar::Choose(std::size_t id) {
    Close(true);
    sink_.EntryChosen(id);
}

void TWebMenuBar::MoveFocus(int step) {
    const auto& items = OpenItems();
    const std::size_t n = items.size();
    if (n == 0) return;
    const val active = Document()["activeElement"];
    std::size_t next = step > 0 ? 0 : n - 1;
    for (std::size_t k = 0; k < n; ++k)
        if (ElementOf(items[k]).strictlyEquals(active)) next = (k + (step > 0 ? 1 : n - 1)) % n;
    ElementOf(items[next]).call<void>("focus");
}

void TWebMenuBar::SubmenuKey(val event) {
    if (!IsOpen()) return;
    const auto key = event["key"].as<std::string>();
    const bool alt = event["altKey"].as<bool>(), shift = event["shiftKey"].as<bool>();
    const bool ctrl = event["ctrlKey"].as<bool>() || event["metaKey"].as<bool>();
    const auto& items = OpenItems();
    const std::size_t bars = barItems_.size();
    bool handled = true;
    if (key == "ArrowDown") {
        MoveFocus(1);
    } else if (key == "ArrowUp") {
        MoveFocus(-1);
    } else if (key == "Home" && !items.empty()) {
        ElementOf(items.front()).call<void>("focus");
    } else if (key == "End" && !items.empty()) {
        ElementOf(items.back()).call<void>("focus");
    } else if (key == "ArrowRight") {
        Open((open_ + 1) % bars);
    } else if (key == "ArrowLeft") {
        Open((open_ + bars - 1) % bars);
    } else if (key == "Escape" || key == "Tab") {
        Close(true);
    } else if (key == "Enter" || key == " ") {
        const val active = Document()["activeElement"];
        for (const std::size_t child : items)
            if (ElementOf(child).strictlyEquals(active)) {
                event.call<void>("preventDefault");
                Choose(child);
                return;
            }
    } else if (alt && shift && !ctrl) {
        handled = OpenByAccelerator(AcceleratorKey(event));
    } else if (ctrl && !alt && (key == "z" || key == "Z" || key == "y" || key == "Y")) {
        // Undo and redo are the page's, wherever the focus is: they would
        // change the box beneath.
    } else if (!alt && !ctrl) {
        const std::string letter = AcceleratorKey(event);
        handled = false;
        for (const std::size_t child : items)
            if (!letter.empty() && entries_.at(child).Key == letter) {
                event.call<void>("preventDefault");
                Choose(child);
                return;
            }
    } else {
        handled = false;
    }
    if (handled) event.call<void>("preventDefault");
}
