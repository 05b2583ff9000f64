#pragma once

#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "WebDom.h"

#include <memory>
#include <vector>

class TNativeEdit;
class TNativeLabel;
class TNativeMenuBar;

// The window behind a TForm, drawn in the page: a frame at the designed
// place and outer size (CSS pixels) with a title bar, the menu bar, and a
// client area that scrolls when it is smaller than the controls. The user
// can resize it by its corner; the page itself stands for the desktop.
class TNativeForm {
public:
    TNativeForm();
    ~TNativeForm();

    void Load(TForm* form, const TFormDef& def, const TBindings& bindings);

    val Element() const { return frame_; }
    const std::string& Caption() const { return caption_; }

    // Shows the window, the focus in its first box.
    void Show();

    // Gives the focus back to the box that had it last.
    void RestoreFocus();

private:
    void ScaleForScreen(const TFormDef& def);
    std::size_t BoxIndex(const val& element) const; // npos for none
    void KeyDown(val event);
    void MousePressed(val event);

    val frame_ = val::undefined();
    val client_ = val::undefined();
    std::string caption_;
    std::vector<std::unique_ptr<TNativeLabel>> nativeLabels_;
    std::vector<std::unique_ptr<TNativeEdit>> nativeEdits_;
    std::vector<std::unique_ptr<TLabel>> labels_;
    std::vector<std::unique_ptr<TEdit>> edits_; // in tab order
    std::unique_ptr<TMainMenu> menu_;
    std::unique_ptr<TNativeMenuBar> menuBar_;
    std::size_t focused_ = 0; // the box that gets the focus back
    TListeners listeners_;
};
