/*
 * Builds a tree of system menu handles once, from the item tree, then serves lookups both ways:
 * from an item to its entry when a caption changes, and from a popup handle or command id back to
 * the item when the window reports an event. The entries hold plain pointers to the items, so the
 * items must outlive the bar and stay at their addresses.
 */
#include "Win32Menus.h"

#include "Menus.h"
#include "Win32Text.h"

namespace {
// Well clear of the dialog manager's ids (IDOK 1 ... IDCONTINUE 11).
constexpr UINT FirstCommandId = 100;
} // namespace

TWin32MenuBar::TWin32MenuBar(TMainMenu& menu) : menu_(menu), bar_(CreateMenu()) {
    for (const auto& item : menu.Items())
        Realize(*item, bar_);
}

void TWin32MenuBar::Realize(TMenuItem& item, HMENU parent) {
    // Map nodes never move, so this reference stays valid while the recursion below inserts
    // further entries.
    Entry& entry = entries_[&item];
    entry.Parent = parent;
    // Until the rule assigns one, an entry shows no accelerator.
    const std::wstring text = Utf16(MnemonicText(item.Caption(), std::string::npos));
    if (item.Items().empty()) {
        // Taken before the push, so an id less 100 is the item's index in commands_: the third
        // command met gets 102.
        entry.Id = FirstCommandId + static_cast<UINT>(commands_.size());
        commands_.push_back(&item);
        AppendMenuW(parent, MF_STRING, entry.Id, text.c_str());
    } else {
        entry.Submenu = CreatePopupMenu();
        for (const auto& child : item.Items())
            Realize(*child, entry.Submenu);
        AppendMenuW(parent, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(entry.Submenu),
                    text.c_str());
    }
}

void TWin32MenuBar::SetCaption(const TMenuItem& item, const std::string& caption) {
    const Entry& entry = entries_.at(&item);
    const std::wstring wide = Utf16(caption);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<wchar_t*>(wide.c_str());
    // A submenu's Id stays 0, so it is found by its popup handle and addressed by position.
    if (entry.Id)
        SetMenuItemInfoW(entry.Parent, entry.Id, FALSE, &info);
    else
        for (int k = 0, n = GetMenuItemCount(entry.Parent); k < n; ++k)
            if (GetSubMenu(entry.Parent, k) == entry.Submenu)
                SetMenuItemInfoW(entry.Parent, static_cast<UINT>(k), TRUE, &info);
}

void TWin32MenuBar::PopupOpening(HMENU popup) {
    for (const auto& [item, entry] : entries_)
        if (entry.Submenu == popup) return menu_.SubmenuOpening(*item);
}

TMenuItem* TWin32MenuBar::Command(UINT id) const {
    if (id < FirstCommandId || id - FirstCommandId >= commands_.size()) return nullptr;
    return commands_[id - FirstCommandId];
}
