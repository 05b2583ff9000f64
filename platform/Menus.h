#pragma once

#include "Accelerators.h"
#include "Classes.h"

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TNativeMenuBar; // the back end's window and bar (Native.h)
class TNativeWindow;

// An entry of the main menu: either a command (OnClick) or a submenu (Items).
class TMenuItem : public TObject {
public:
    TMenuItem(std::string name, std::string caption)
        : name_(std::move(name)), caption_(std::move(caption)) {}

    const std::string& Name() const { return name_; }
    const std::string& Caption() const { return caption_; }

    // Runs OnClick; an exception from it goes to the application's error
    // display and goes no further.
    void Click();
    TNotifyEvent OnClick;

    // Adds a child entry; this entry becomes a submenu.
    TMenuItem* Add(std::unique_ptr<TMenuItem> item);
    const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }

private:
    std::string name_;
    std::string caption_;
    std::vector<std::unique_ptr<TMenuItem>> items_;
};

// The menu bar of a form; the back end's window shows it.
class TMainMenu : public TObject {
public:
    explicit TMainMenu(std::string name);
    ~TMainMenu() override;

    const std::string& Name() const { return name_; }
    TMenuItem* Add(std::unique_ptr<TMenuItem> item);
    const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }

    // Shown as `window`'s menu bar: the bar's entries get their
    // accelerators now, a submenu's entries the first time it opens
    // (SubmenuOpening).
    void ShowIn(TNativeWindow& window);
    void SubmenuOpening(const TMenuItem& submenu);

private:
    class TSink;

    void ShowAccelerators(const std::vector<std::unique_ptr<TMenuItem>>& items);

    std::string name_;
    std::vector<std::unique_ptr<TMenuItem>> items_;
    std::vector<TMenuItem*> entries_; // by the bar's ids
    std::map<const TMenuItem*, std::size_t> ids_;
    std::unique_ptr<TSink> sink_;
    TNativeMenuBar* bar_ = nullptr;
    std::set<const TMenuItem*> opened_; // submenus whose accelerators are shown
};
