/*
 * Holds the menu tree, runs click handlers and hands the native bar captions marked with
 * accelerators. This is done one level at a time: the top level in ShowIn, which must come first,
 * and a submenu when it first opens.
 */
#include "Menus.h"

#include "Dispatch.h"
#include "Native.h"

void TMenuItem::Click() {
    if (OnClick) Dispatch([&] { OnClick(this); });
}

TMenuItem* TMenuItem::Add(std::unique_ptr<TMenuItem> item) {
    items_.push_back(std::move(item));
    // The returned pointer survives later additions, since the vector moves only the owning
    // pointers when it grows.
    return items_.back().get();
}

TMenuItem* TMainMenu::Add(std::unique_ptr<TMenuItem> item) {
    items_.push_back(std::move(item));
    return items_.back().get();
}

void TMainMenu::ShowIn(TNativeMenuBar& bar) {
    bar_ = &bar;
    opened_.clear();
    ShowAccelerators(items_);
}

void TMainMenu::SubmenuOpening(const TMenuItem& submenu) {
    // The insertion fails for a submenu already seen, so its captions are set once until ShowIn
    // clears the set.
    if (!bar_ || !opened_.insert(&submenu).second) return;
    ShowAccelerators(submenu.Items());
}

void TMainMenu::ShowAccelerators(const std::vector<std::unique_ptr<TMenuItem>>& items) {
    const std::vector<std::string> captions = MnemonicCaptions(items);
    for (std::size_t k = 0; k < items.size(); ++k)
        bar_->SetCaption(*items[k], captions[k]);
}

std::vector<std::string> MnemonicCaptions(const std::vector<std::unique_ptr<TMenuItem>>& items) {
    std::vector<std::string> captions;
    for (const auto& item : items)
        captions.push_back(item->Caption());
    const auto accelerators = AssignAccelerators(captions);
    for (std::size_t k = 0; k < captions.size(); ++k)
        captions[k] = MnemonicText(captions[k], accelerators[k]);
    return captions;
}
