#pragma once

#include "Native.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;

// The Qt menu bar of a window's entries, set as `owner`'s: an action per
// entry (owned by the window, named after the entry), a menu per submenu;
// every menu the bar opens takes the bar's font.
class TQtMenuBar : public TNativeMenuBar {
public:
    TQtMenuBar(const std::vector<TMenuEntry>& entries, TMenuSink& sink, QMainWindow* owner);

    void SetAccelerator(std::size_t id, std::size_t accelerator) override;

    // Alt with a key: a bar entry whose letter it is (Shift or not) opens;
    // true when one did.
    bool OpenByAccelerator(int key);
    // The bar takes the keyboard with its first entry open, as F10 does on
    // the common desktops.
    void EnterKeyboardMode();

    QMenuBar* Bar() const { return bar_; }

private:
    // An entry's action, its caption as designed and the key of its
    // accelerator (0 for none).
    struct Entry {
        QAction* Action = nullptr;
        std::string Caption;
        int Key = 0;
    };
    QAction* Realize(const TMenuEntry& entry, QWidget* owner);

    TMenuSink& sink_;
    QMenuBar* bar_;
    std::map<std::size_t, Entry> entries_;
    std::vector<std::size_t> barEntries_;
};
