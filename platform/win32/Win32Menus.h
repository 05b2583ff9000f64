#pragma once

#include "Menus.h"

#include <windows.h>

#include <vector>

// The system's handles of a menu entry. A command entry has an id; a
// submenu entry has its popup menu.
struct TNativeMenuItem {
    HMENU Parent = nullptr;
    HMENU Submenu = nullptr;
    UINT Id = 0;
    bool ChildAcceleratorsAssigned = false;
};

// The system's menu bar of a TMainMenu. The bar's accelerators are assigned
// when it is built, each submenu's the first time it opens.
class TNativeMenuBar {
public:
    explicit TNativeMenuBar(TMainMenu& menu);

    HMENU Handle() const { return bar_; }

    // WM_INITMENUPOPUP: the opening submenu gets its accelerators before it
    // is drawn.
    void PopupOpening(HMENU popup);

    // The command entry of a WM_COMMAND id; none for an id of another origin
    // (the dialog manager sends IDOK and IDCANCEL for Enter and Escape).
    TMenuItem* Command(UINT id) const;

private:
    void Realize(TMenuItem& item, HMENU parent);

    TMainMenu& menu_;
    HMENU bar_ = nullptr; // owned by the window once set; destroyed with it
    std::vector<TMenuItem*> commands_;
    std::vector<TMenuItem*> submenus_;
};
