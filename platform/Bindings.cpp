/*
 * Builds a form's menu from its definition and resolves handler names and tab order. A menu is
 * built depth first: each entry gets its handler and is bound to the form's field before its
 * children are added. A handler name that the bindings lack ends the build with an exception.
 */
#include "Bindings.h"

#include <algorithm>
#include <numeric>

namespace {
std::unique_ptr<TMenuItem> BuildMenuItem(const TMenuItemDef& def, const TBindings& bindings) {
    auto item = std::make_unique<TMenuItem>(def.Name, def.Caption);
    item->OnClick = FindEvent(bindings, def.OnClick);
    // The bound pointer stays good when the entry is later moved into its parent, because only the
    // owning pointer moves.
    BindComponent(bindings, def.Name, item.get());
    for (const auto& child : def.Items)
        item->Add(BuildMenuItem(child, bindings));
    return item;
}
} // namespace

TNotifyEvent FindEvent(const TBindings& bindings, const std::string& name) {
    if (name.empty()) return {};
    const auto found = bindings.Events.find(name);
    if (found == bindings.Events.end()) throw std::logic_error("no event handler named " + name);
    return found->second;
}

std::unique_ptr<TMainMenu> BuildMainMenu(const TMainMenuDef& def, const TBindings& bindings) {
    auto menu = std::make_unique<TMainMenu>(def.Name);
    BindComponent(bindings, def.Name, menu.get());
    for (const auto& item : def.Items)
        menu->Add(BuildMenuItem(item, bindings));
    return menu;
}

std::vector<std::size_t> TabOrder(const std::vector<TEditDef>& edits) {
    std::vector<std::size_t> order(edits.size());
    std::iota(order.begin(), order.end(), 0);
    // TabOrder values 2, 0, 1 give the indices 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return edits[a].TabOrder < edits[b].TabOrder;
    });
    return order;
}
