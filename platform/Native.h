#pragma once

// What a back end provides: the few primitives on which every public member
// of the layer is written once (Application.cpp, Forms.cpp, StdCtrls.cpp,
// Menus.cpp). A back end (qt/, win32/, web/) implements these classes and
// NewNativeApplication, and nothing of the public classes.
//
// Virtual interfaces rather than one implementation picked at link time:
// the compiler holds each back end to them (`override`), and a back end of
// plain data stands in for a toolkit in the layer's own tests. The calls are
// few and happen at start-up and per event, never in a loop over text.
//
// Sizes and places are in the window's pixels; texts are UTF-8.

#include "FormDefinition.h"
#include "ProgramIdentity.h"
#include "Scaling.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// A label or a box: a child of its window with a place and a text.
class TNativeControl {
public:
    virtual ~TNativeControl() = default;

    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual TBounds Bounds() const = 0;
    virtual void SetBounds(const TBounds& bounds) = 0;
};

// A caption; never takes the focus.
class TNativeLabel : public TNativeControl {
public:
    // The size `text` takes in the label's font, as the label would show it.
    virtual TBounds Extent(const std::string& text) const = 0;
};

// A single-line editable box with no length limit of its own.
class TNativeEdit : public TNativeControl {};

// An entry of the menu bar: a command, or a submenu with entries of its
// own. `Id` is how the bar and the layer name it to each other.
struct TMenuEntry {
    std::size_t Id = 0;
    std::string Name;
    std::string Caption; // as designed, with no accelerator
    std::vector<TMenuEntry> Items;
};

// Where a menu bar reports what the user does with it; the layer's side.
class TMenuSink {
public:
    // The user chose a command entry.
    virtual void EntryChosen(std::size_t id) = 0;
    // A submenu entry's menu is about to show: its entries take their
    // accelerators the first time.
    virtual void SubmenuOpening(std::size_t id) = 0;

protected:
    ~TMenuSink() = default;
};

// The window's menu bar, built from its entries; until the layer gives an
// entry its accelerator, the entry shows none.
class TNativeMenuBar {
public:
    virtual ~TNativeMenuBar() = default;

    // Entry `id` shows the character of its caption at `accelerator` as its
    // accelerator; npos for none.
    virtual void SetAccelerator(std::size_t id, std::size_t accelerator) = 0;
};

// A top-level window at its designed outer rectangle, with its caption and
// font; it owns the controls and the menu bar it makes.
class TNativeWindow {
public:
    virtual ~TNativeWindow() = default;

    virtual std::string Caption() const = 0;

    virtual TNativeLabel& AddLabel(const TLabelDef& def) = 0;
    // Boxes are added in tab order.
    virtual TNativeEdit& AddBox(const TEditDef& def) = 0;
    // A screen reader names `box` by `label`.
    virtual void NameBox(TNativeEdit& box, TNativeLabel& label) = 0;
    // The bar reports to `sink`, which outlives it.
    virtual TNativeMenuBar& AddMenuBar(const std::vector<TMenuEntry>& entries, TMenuSink& sink) = 0;

    // Measuring for the layout: the screen's pixels per inch (`designed`
    // where the screen cannot tell), the text height of the window's face
    // at a font height, and a box's height in the current font.
    virtual int PixelsPerInch(int designed) const = 0;
    virtual int TextHeight(int fontHeight) const = 0;
    virtual int BoxHeight() const = 0;
    // Labels and boxes take the window's face at this height.
    virtual void SetFontHeight(int fontHeight) = 0;
    // Scroll bars appear when the client area is smaller than this.
    virtual void SetContentExtent(int width, int height) = 0;
    // The box that has the focus when the window first activates.
    virtual void SetFirstFocus(TNativeEdit& box) = 0;
};

// The event loop and the error box, under the application's title.
class TNativeApplication {
public:
    virtual ~TNativeApplication() = default;

    virtual std::unique_ptr<TNativeWindow> NewWindow(const TFormDef& def) = 0;
    // Shows `main` as the process was started to show it and runs the loop
    // until it closes; the process's exit code.
    virtual int Run(TNativeWindow& main) = 0;
    // The error box: modal, with the stop icon and OK; the message whole,
    // handed over (it may be megabytes).
    virtual void ShowError(std::string message) = 0;
};

// This build's back end: the file this process runs (empty when the system
// cannot tell), then the application. Each is called once, by TApplication,
// in that order, before anything else of the back end.
std::string NativeExecutablePath();
std::unique_ptr<TNativeApplication> NewNativeApplication(const TProgramIdentity& program,
                                                         const std::string& title);
