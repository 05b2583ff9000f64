#pragma once

#include "Native.h"

#include <windows.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// The system's menu bar of a window's entries. A command entry has a
// command id; a submenu entry has its popup menu.
class TWin32MenuBar : public TNativeMenuBar {
public:
    TWin32MenuBar(const std::vector<TMenuEntry>& entries, TMenuSink& sink);

    void SetAccelerator(std::size_t id, std::size_t accelerator) override;

    HMENU Handle() const { return bar_; }

    // WM_INITMENUPOPUP: the opening submenu gets its accelerators before it
    // is drawn.
    void PopupOpening(HMENU popup);

    // WM_COMMAND: the command entry of `command` is chosen; an id of another
    // origin (the dialog manager sends IDOK and IDCANCEL for Enter and
    // Escape) chooses none.
    void Choose(UINT command);

private:
    struct Entry {
        HMENU Parent = nullptr;
        HMENU Submenu = nullptr;
        UINT Command = 0;
        std::string Caption;
    };
    void Realize(const TMenuEntry& item, HMENU parent);

    TMenuSink& sink_;
    HMENU bar_ = nullptr; // owned by the window once set; destroyed with it
    std::map<std::size_t, Entry> entries_;
    std::vector<std::size_t> commands_; // entry ids by command id
};
