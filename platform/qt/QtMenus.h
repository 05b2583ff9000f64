#pragma once

#include "Menus.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The Qt side of a menu entry: its action, and its menu when it has one.
// Both are owned by the window.
struct TNativeMenuItem {
    QAction* Action = nullptr;
    QMenu* Submenu = nullptr;
    bool ChildAcceleratorsAssigned = false;
};

// Builds the Qt menu bar of `menu`, its actions owned by `owner`; the bar's
// accelerators are assigned now, each submenu's the first time it opens.
// Every menu the bar opens takes the bar's font.
QMenuBar* RealizeMenu(TMainMenu& menu, QWidget* owner);

// Alt with a key: a bar entry whose letter it is (Shift or not) opens;
// true when one did.
bool OpenByAccelerator(const TMainMenu& menu, QMenuBar* bar, int key);

// The bar takes the keyboard with its first entry open, as F10 does on the
// common desktops.
void EnterKeyboardMode(const TMainMenu& menu, QMenuBar* bar);
