#include "Menus.h"

#include "Dispatch.h"

void TMenuItem::Click() {
    if (OnClick) Dispatch([&] { OnClick(this); });
}

TMenuItem* TMenuItem::Add(std::unique_ptr<TMenuItem> item) {
    items_.push_back(std::move(item));
    return items_.back().get();
}

TMenuItem* TMainMenu::Add(std::unique_ptr<TMenuItem> item) {
    items_.push_back(std::move(item));
    return items_.back().get();
}
