/*
 * Hands a menu to the back end's bar as numbered entries and leads the bar's reports back to the
 * items. ShowIn assigns the numbers; entries_ turns a number into its item and ids_ an item into
 * its number. Choices arrive through the sink and end in Click, while an opening submenu gets its
 * accelerators through SubmenuOpening.
 */
#include "Menus.h"

#include "Dispatch.h"
#include "Native.h"

// What the bar reports, back to the entries it names.
class TMainMenu::TSink final : public TMenuSink {
public:
    explicit TSink(TMainMenu& menu) : menu_(menu) {}

    void EntryChosen(std::size_t id) override {
        // A number outside the current entries is ignored.
        if (id < menu_.entries_.size()) menu_.entries_[id]->Click();
    }
    void SubmenuOpening(std::size_t id) override {
        if (id < menu_.entries_.size()) menu_.SubmenuOpening(*menu_.entries_[id]);
    }

private:
    TMainMenu& menu_;
};

namespace {
// The entries of `items` as plain data, numbered depth first from the size
// of `entries`, which gets each of them at its id.
std::vector<TMenuEntry> Entries(const std::vector<std::unique_ptr<TMenuItem>>& items,
                                std::vector<TMenuItem*>& entries) {
    std::vector<TMenuEntry> result;
    for (const auto& item : items) {
        TMenuEntry entry{entries.size(), item->Name(), item->Caption(), {}};
        // Added before its children are numbered, so that they get later ids: a first entry with
        // two children is 0, they are 1 and 2, and the next top entry is 3.
        entries.push_back(item.get());
        entry.Items = Entries(item->Items(), entries);
        result.push_back(std::move(entry));
    }
    return result;
}
} // namespace

void TMenuItem::Click() {
    if (OnClick) Dispatch([&] { OnClick(this); });
}

TMenuItem* TMenuItem::Add(std::unique_ptr<TMenuItem> item) {
    items_.push_back(std::move(item));
    return items_.back().get();
}

TMainMenu::TMainMenu(std::string name) : name_(std::move(name)) {}

TMainMenu::~TMainMenu() = default;

TMenuItem* TMainMenu::Add(std::unique_ptr<TMenuItem> item) {
    items_.push_back(std::move(item));
    return items_.back().get();
}

void TMainMenu::ShowIn(TNativeWindow& window) {
    entries_.clear();
    ids_.clear();
    const std::vector<TMenuEntry> entries = Entries(items_, entries_);
    for (std::size_t id = 0; id < entries_.size(); ++id)
        ids_[entries_[id]] = id;
    if (!sink_) sink_ = std::make_unique<TSink>(*this);
    bar_ = &window.AddMenuBar(entries, *sink_);
    // A new bar starts without accelerators, so each submenu must be given them again.
    opened_.clear();
    ShowAccelerators(items_);
}

void TMainMenu::SubmenuOpening(const TMenuItem& submenu) {
    // The bar is tested first, so that a submenu is not marked as done while there is nothing to
    // show it on.
    if (!bar_ || !opened_.insert(&submenu).second) return;
    ShowAccelerators(submenu.Items());
}

// Accelerators are assigned among the entries of one level. An item added after ShowIn has no id,
// and ids_.at throws for it.
void TMainMenu::ShowAccelerators(const std::vector<std::unique_ptr<TMenuItem>>& items) {
    std::vector<std::string> captions;
    for (const auto& item : items)
        captions.push_back(item->Caption());
    const std::vector<std::size_t> accelerators = AssignAccelerators(captions);
    for (std::size_t k = 0; k < items.size(); ++k)
        bar_->SetAccelerator(ids_.at(items[k].get()), accelerators[k]);
}
