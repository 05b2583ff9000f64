#pragma once

#include "Accelerators.h"
#include "Classes.h"

#include <memory>
#include <string>
#include <vector>

struct TNativeMenuItem; // the back end's handles of an entry

// An entry of the main menu: either a command (OnClick) or a submenu (Items).
class TMenuItem : public TObject {
public:
    TMenuItem(std::string name, std::string caption);
    ~TMenuItem() override;

    const std::string& Name() const { return name_; }
    const std::string& Caption() const { return caption_; }

    // Runs OnClick; an exception from it goes to the application's error
    // display and goes no further.
    void Click();
    TNotifyEvent OnClick;

    // Adds a child entry; this entry becomes a submenu.
    TMenuItem* Add(std::unique_ptr<TMenuItem> item);
    const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }

    TNativeMenuItem* Native() const { return native_.get(); }

private:
    std::string name_;
    std::string caption_;
    std::vector<std::unique_ptr<TMenuItem>> items_;
    std::unique_ptr<TNativeMenuItem> native_;
};

// The captions of sibling entries as a menu shows them: each with "&" before
// the accelerator the rule gives it among its siblings.
std::vector<std::string> MnemonicCaptions(const std::vector<std::unique_ptr<TMenuItem>>& items);

// The menu bar of a form; the back end's window shows it.
class TMainMenu : public TObject {
public:
    explicit TMainMenu(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    TMenuItem* Add(std::unique_ptr<TMenuItem> item);
    const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }

private:
    std::string name_;
    std::vector<std::unique_ptr<TMenuItem>> items_;
};
