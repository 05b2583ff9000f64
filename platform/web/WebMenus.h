#pragma once

#include "Native.h"
#include "WebDom.h"

#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

// The menu bar of a window's entries, as the WAI-ARIA menubar pattern builds it:
// elements with the roles menubar, menu and menuitem, the focus moving
// among the entries of the open menu. Alt with a letter belongs to the
// browser, so a bar entry opens with Alt+Shift and its letter; every entry
// declares its keys in aria-keyshortcuts.
class TWebMenuBar : public TNativeMenuBar {
public:
    // `done` gives the focus back to the window when a menu closes, before
    // a chosen entry runs. The bar is not in the page until its window puts
    // it there.
    TWebMenuBar(const std::vector<TMenuEntry>& entries, TMenuSink& sink,
                std::function<void()> done);

    // Underlines the accelerator and declares its keys.
    void SetAccelerator(std::size_t id, std::size_t accelerator) override;

    val Element() const { return bar_; }
    bool IsOpen() const { return open_ != None; }

    // Alt+Shift and `key` pressed in the window: opens the bar entry of that
    // accelerator, if any; whether one was.
    bool OpenByAccelerator(const std::string& key);

    // A press of the mouse anywhere in the page: outside the bar's entries
    // and their menus it closes an open menu, giving the focus back unless the press
    // gives it to something else.
    void PressedOutside(const val& target, bool takesFocus);

private:
    static constexpr std::size_t None = static_cast<std::size_t>(-1);

    // An entry's elements: its menuitem, and the menu it opens when it has
    // entries of its own, by their ids.
    struct Entry {
        val Element = val::undefined();
        val Submenu = val::undefined();
        bool InBar = false;
        std::string Caption;
        std::string Key; // the accelerator, upper case; empty for none
        std::vector<std::size_t> Items;
    };

    void Realize(const TMenuEntry& item, const val& parent, bool inBar);
    val ElementOf(std::size_t id) const { return entries_.at(id).Element; }
    const std::vector<std::size_t>& OpenItems() const {
        return entries_.at(barItems_[open_]).Items;
    }
    void Open(std::size_t index);
    void Place();
    void Close(bool giveFocusBack);
    void Choose(std::size_t id);
    void MoveFocus(int step);
    void SubmenuKey(val event);
    void BarItemPressed(std::size_t index, val event);
    void PointerMoved(val event);

    TMenuSink& sink_;
    val bar_;
    std::function<void()> done_;
    std::map<std::size_t, Entry> entries_;
    std::vector<std::size_t> barItems_;
    std::size_t open_ = None;
    // Where the pointer was last, on the screen; none yet.
    double pointerX_ = std::numeric_limits<double>::quiet_NaN();
    double pointerY_ = std::numeric_limits<double>::quiet_NaN();
    TListeners listeners_;
};

// The accelerator of a keyboard event as a menu compares it: the upper-case
// letter or digit of the key or, with Alt (Option on a Mac, which makes
// other characters of the letters), of the key's place; empty for any
// other key.
std::string AcceleratorKey(const val& event);
