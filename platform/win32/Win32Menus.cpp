#include "Win32Menus.h"

#include "Win32Text.h"

namespace {
// Well clear of the dialog manager's ids (IDOK 1 ... IDCONTINUE 11).
constexpr UINT FirstCommandId = 100;

void SetItemText(const TMenuItem& item, const std::string& text) {
    const std::wstring wide = Utf16(text);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<wchar_t*>(wide.c_str());
    const TNativeMenuItem& native = *item.Native();
    if (native.Id)
        SetMenuItemInfoW(native.Parent, native.Id, FALSE, &info);
    else
        for (int k = 0, n = GetMenuItemCount(native.Parent); k < n; ++k)
            if (GetSubMenu(native.Parent, k) == native.Submenu)
                SetMenuItemInfoW(native.Parent, static_cast<UINT>(k), TRUE, &info);
}

// Shows the accelerators of `items` as the rule assigns them.
void ApplyAccelerators(const std::vector<std::unique_ptr<TMenuItem>>& items) {
    const std::vector<std::string> captions = MnemonicCaptions(items);
    for (std::size_t k = 0; k < items.size(); ++k)
        SetItemText(*items[k], captions[k]);
}
} // namespace

TMenuItem::TMenuItem(std::string name, std::string caption)
    : name_(std::move(name)), caption_(std::move(caption)),
      native_(std::make_unique<TNativeMenuItem>()) {}

TMenuItem::~TMenuItem() = default;

TNativeMenuBar::TNativeMenuBar(TMainMenu& menu) : menu_(menu), bar_(CreateMenu()) {
    for (const auto& item : menu.Items())
        Realize(*item, bar_);
    ApplyAccelerators(menu.Items());
}

void TNativeMenuBar::Realize(TMenuItem& item, HMENU parent) {
    TNativeMenuItem& native = *item.Native();
    native.Parent = parent;
    // Until the rule assigns one, an entry shows no accelerator.
    const std::wstring text = Utf16(MnemonicText(item.Caption(), std::string::npos));
    if (item.Items().empty()) {
        native.Id = FirstCommandId + static_cast<UINT>(commands_.size());
        commands_.push_back(&item);
        AppendMenuW(parent, MF_STRING, native.Id, text.c_str());
    } else {
        native.Submenu = CreatePopupMenu();
        submenus_.push_back(&item);
        for (const auto& child : item.Items())
            Realize(*child, native.Submenu);
        AppendMenuW(parent, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(native.Submenu),
                    text.c_str());
    }
}

void TNativeMenuBar::PopupOpening(HMENU popup) {
    for (TMenuItem* item : submenus_) {
        TNativeMenuItem& native = *item->Native();
        if (native.Submenu != popup) continue;
        if (native.ChildAcceleratorsAssigned) return;
        native.ChildAcceleratorsAssigned = true;
        ApplyAccelerators(item->Items());
        return;
    }
}

TMenuItem* TNativeMenuBar::Command(UINT id) const {
    if (id < FirstCommandId || id - FirstCommandId >= commands_.size()) return nullptr;
    return commands_[id - FirstCommandId];
}
