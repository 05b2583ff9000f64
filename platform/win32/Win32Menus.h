#pragma once

#include "Native.h"

#include <windows.h>

#include <map>
#include <vector>

// The system's menu bar of a TMainMenu. A command entry has an id; a
// submenu entry has its popup menu.
class TWin32MenuBar : public TNativeMenuBar {
public:
    explicit TWin32MenuBar(TMainMenu& menu);

    void SetCaption(const TMenuItem& item, const std::string& caption) override;

    HMENU Handle() const { return bar_; }

    // WM_INITMENUPOPUP: the opening submenu gets its accelerators before it
    // is drawn.
    void PopupOpening(HMENU popup);

    // The command entry of a WM_COMMAND id; none for an id of another origin
    // (the dialog manager sends IDOK and IDCANCEL for Enter and Escape).
    TMenuItem* Command(UINT id) const;

private:
    struct Entry {
        HMENU Parent = nullptr;
        HMENU Submenu = nullptr;
        UINT Id = 0;
    };
    void Realize(TMenuItem& item, HMENU parent);

    TMainMenu& menu_;
    HMENU bar_ = nullptr; // owned by the window once set; destroyed with it
    std::map<const TMenuItem*, Entry> entries_;
    std::vector<TMenuItem*> commands_; // by id
};
