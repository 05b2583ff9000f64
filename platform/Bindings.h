#pragma once

#include "FormDefinition.h"
#include "Menus.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// How a back end meets a definition: components are bound to the form's
// fields and handlers to its methods by name, the same way everywhere.

// Fills the field bound to `name`, if any, with `component`.
template <class T>
void BindComponent(const TBindings& bindings, const std::string& name, T* component) {
    const auto found = bindings.Components.find(name);
    if (found == bindings.Components.end()) return;
    T** const* reference = std::get_if<T**>(&found->second);
    if (!reference)
        throw std::logic_error("component " + name + " is bound to a field of another kind");
    **reference = component;
}

// The handler named `name`; none for an empty name.
TNotifyEvent FindEvent(const TBindings& bindings, const std::string& name);

// The menu of the definition, its entries bound; not yet shown anywhere.
std::unique_ptr<TMainMenu> BuildMainMenu(const TMainMenuDef& def, const TBindings& bindings);

// The indices of the boxes in tab order (equal orders keep their places).
std::vector<std::size_t> TabOrder(const std::vector<TEditDef>& edits);
