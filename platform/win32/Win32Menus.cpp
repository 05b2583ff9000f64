/*
 * Builds the system's menu from the application's entries and translates between the handles and
 * command ids Windows reports and the entry ids the sink knows. The constructor walks the entry
 * tree once, and `entries_` and `commands_` then hold what the later calls look up. Opening a
 * popup tells the sink, and a chosen command reaches it by entry id.
 */
#include "Win32Menus.h"

#include "Accelerators.h"
#include "Win32Text.h"

namespace {
// Well clear of the dialog manager's ids (IDOK 1 ... IDCONTINUE 11).
constexpr UINT FirstCommandId = 100;
} // namespace

TWin32MenuBar::TWin32MenuBar(const std::vector<TMenuEntry>& entries, TMenuSink& sink)
    : sink_(sink), bar_(CreateMenu()) {
    for (const auto& item : entries)
        Realize(item, bar_);
}

void TWin32MenuBar::Realize(const TMenuEntry& item, HMENU parent) {
    // The reference outlives the recursion below: inserting into a std::map moves no existing
    // element.
    Entry& entry = entries_[item.Id];
    entry.Parent = parent;
    entry.Caption = item.Caption;
    // Until the rule assigns one, an entry shows no accelerator.
    const std::wstring text = Utf16(MnemonicText(item.Caption, std::string::npos));
    if (item.Items.empty()) {
        // Ids run on in creation order, so an id less 100 indexes `commands_`: the second command
        // gets 101 and sits at index 1.
        entry.Command = FirstCommandId + static_cast<UINT>(commands_.size());
        commands_.push_back(item.Id);
        AppendMenuW(parent, MF_STRING, entry.Command, text.c_str());
    } else {
        entry.Submenu = CreatePopupMenu();
        for (const auto& child : item.Items)
            Realize(child, entry.Submenu);
        AppendMenuW(parent, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(entry.Submenu),
                    text.c_str());
    }
}

void TWin32MenuBar::SetAccelerator(std::size_t id, std::size_t accelerator) {
    const Entry& entry = entries_.at(id);
    const std::wstring wide = Utf16(MnemonicText(entry.Caption, accelerator));
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<wchar_t*>(wide.c_str());
    // A submenu has no command id (0), so its position is found by comparing popup handles.
    if (entry.Command)
        SetMenuItemInfoW(entry.Parent, entry.Command, FALSE, &info);
    else
        for (int k = 0, n = GetMenuItemCount(entry.Parent); k < n; ++k)
            if (GetSubMenu(entry.Parent, k) == entry.Submenu)
                SetMenuItemInfoW(entry.Parent, static_cast<UINT>(k), TRUE, &info);
}

void TWin32MenuBar::PopupOpening(HMENU popup) {
    for (const auto& [id, entry] : entries_)
        if (entry.Submenu == popup) return sink_.SubmenuOpening(id);
}

void TWin32MenuBar::Choose(UINT command) {
    if (command < FirstCommandId || command - FirstCommandId >= commands_.size()) return;
    sink_.EntryChosen(commands_[command - FirstCommandId]);
}
