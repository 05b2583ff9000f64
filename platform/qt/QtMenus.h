#pragma once

#include "Native.h"

#include <map>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;

// The Qt menu bar of a TMainMenu, set as `owner`'s: an action per entry
// (owned by the window), a menu per submenu; every menu the bar opens takes
// the bar's font.
class TQtMenuBar : public TNativeMenuBar {
public:
    TQtMenuBar(TMainMenu& menu, QMainWindow* owner);

    void SetCaption(const TMenuItem& item, const std::string& caption) override;

    // Alt with a key: a bar entry whose letter it is (Shift or not) opens;
    // true when one did.
    bool OpenByAccelerator(int key);
    // The bar takes the keyboard with its first entry open, as F10 does on
    // the common desktops.
    void EnterKeyboardMode();

    // The action behind an entry, and the menu of a submenu entry.
    QAction* Action(const TMenuItem* item) const { return actions_.at(item); }
    QMenu* Submenu(const TMenuItem* item) const;
    QMenuBar* Bar() const { return bar_; }

private:
    void Realize(TMenuItem& item, QWidget* owner, QMenu* parentMenu);

    TMainMenu& menu_;
    QMenuBar* bar_;
    std::map<const TMenuItem*, QAction*> actions_;
};
