#pragma once

#include "Classes.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// For each caption, the index of its accelerator character, or npos when it
// gets none. In order, each caption takes its first digit or letter A-Z
// (compared without case) that no earlier caption has taken.
std::vector<std::size_t> AssignAccelerators(const std::vector<std::string>& captions);

// The caption as Qt shows it: the accelerator underlined, "&" kept literal.
std::string MnemonicText(const std::string& caption, std::size_t accelerator);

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

    QAction* Action() const { return action_; }
    QMenu* Submenu() const { return submenu_; }

private:
    friend class TMainMenu;
    void Realize(QWidget* owner, QMenuBar* bar, QMenu* parentMenu);
    void AssignChildAccelerators();

    std::string name_;
    std::string caption_;
    std::vector<std::unique_ptr<TMenuItem>> items_;
    QAction* action_ = nullptr; // owned by the Qt widget tree
    QMenu* submenu_ = nullptr;
    bool childAcceleratorsAssigned_ = false;
};

// The menu bar of a form.
class TMainMenu : public TObject {
public:
    explicit TMainMenu(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    TMenuItem* Add(std::unique_ptr<TMenuItem> item);
    const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }

    // Builds the Qt menus; the bar's accelerators are assigned now, each
    // submenu's the first time it opens.
    void Realize(QWidget* owner, QMenuBar* bar);

    // Alt with a key: a bar entry whose letter it is (Shift or not) opens;
    // true when one did.
    bool OpenByAccelerator(int key);
    // The bar takes the keyboard with its first entry open, as F10 does on
    // the common desktops.
    void EnterKeyboardMode();

private:
    QMenuBar* bar_ = nullptr;
    std::string name_;
    std::vector<std::unique_ptr<TMenuItem>> items_;
};
