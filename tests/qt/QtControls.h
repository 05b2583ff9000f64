#pragma once

// The Qt widgets behind the layer's components, as tests and benchmarks
// reach them: through each component's native object, and the window's
// object tree, where every menu action bears its entry's name.

#include "Forms.h"
#include "Menus.h"
#include "QtForms.h"
#include "QtStdCtrls.h"
#include "StdCtrls.h"

#include <QAction>
#include <QMenu>
#include <QScrollArea>
#include <QString>

inline TQtWindow* QtOf(const TForm* form) {
    return static_cast<TQtWindow*>(form->Native());
}

inline TQtLabel* QtOf(const TLabel* label) {
    return static_cast<TQtLabel*>(label->Native());
}

inline TQtEdit* QtOf(const TEdit* edit) {
    return static_cast<TQtEdit*>(edit->Native());
}

// The action behind a menu entry, and the menu of a submenu entry.
inline QAction* MenuAction(const TForm* form, const TMenuItem* item) {
    return QtOf(form)->findChild<QAction*>(QString::fromStdString(item->Name()));
}

inline QMenu* Submenu(const TForm* form, const TMenuItem* item) {
    return MenuAction(form, item)->menu();
}

// The scrolling client area.
inline QScrollArea* ScrollBox(const TForm* form) {
    return QtOf(form)->findChild<QScrollArea*>();
}
