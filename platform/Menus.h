#pragma once

#include "Classes.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// For each caption, the index of its accelerator character, or npos when it
// gets none. In order, each caption takes its first digit or letter A-Z
// (compared without case) that no earlier caption has taken.
std::vector<std::size_t> AssignAccelerators(const std::vector<std::string>& captions);

// The caption as menus take it: "&" before the accelerator, a literal "&"
// doubled.
std::string MnemonicText(const std::string& caption, std::size_t accelerator);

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
