#pragma once

#include "Classes.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

class TEdit;
class TLabel;
class TMainMenu;
class TMenuItem;

// What a form is built from, as plain data.

struct TLabelDef {
    std::string Name;
    int Left, Top, Width, Height;
    std::string Caption;
    std::string FocusControl; // the box it names, for screen readers
};

struct TEditDef {
    std::string Name;
    int Left, Top, Width, Height;
    int TabOrder;
};

struct TMenuItemDef {
    std::string Name;
    std::string Caption;
    std::string OnClick; // handler name; empty for none
    std::vector<TMenuItemDef> Items;
};

struct TMainMenuDef {
    std::string Name;
    std::vector<TMenuItemDef> Items;
};

struct TFormDef {
    std::string Name;
    std::string ClassName;
    int Left, Top, Width, Height; // outer frame, in pixels
    std::string Caption;
    std::string FontName;
    int FontHeight;
    int PixelsPerInch;
    int TextHeight;
    std::string OnCreate;
    std::vector<TLabelDef> Labels;
    std::vector<TEditDef> Edits;
    TMainMenuDef Menu;
};

// How a definition meets its form class: component names to the form's
// reference fields, handler names to its methods.
using TComponentRef = std::variant<TLabel**, TEdit**, TMainMenu**, TMenuItem**>;

struct TBindings {
    std::map<std::string, TComponentRef> Components;
    std::map<std::string, TNotifyEvent> Events;
};
