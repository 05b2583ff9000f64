#pragma once

// A back end made of plain data, standing in for a toolkit: it records what
// the layer asks of it, so that the layer's own rules (the order of
// building a window, binding, scaling, accelerators, the error display) are
// tested the same way on every platform.

#include "Native.h"

#include <string>
#include <vector>

struct TFakeScreen {
    int PixelsPerInch = 96;
    std::string ExecutablePath = "/opt/tetelek/TETELEK.EXE";
};
extern TFakeScreen FakeScreen;

// What the back end was asked, in order: "label Label1", "box Edit2", ...
extern std::vector<std::string> FakeLog;

class TFakeControl {
public:
    std::string text;
    TBounds bounds;
    int fontHeight = 0;
};

class TFakeLabel : public TNativeLabel, public TFakeControl {
public:
    std::string Text() const override { return text; }
    void SetText(const std::string& value) override;
    TBounds Bounds() const override { return bounds; }
    void SetBounds(const TBounds& value) override { bounds = value; }
    // Six pixels a character at font height 11, growing with the font.
    TBounds Extent(const std::string& value) const override;
    const TFakeControl* namedBox = nullptr;
};

class TFakeEdit : public TNativeEdit, public TFakeControl {
public:
    std::string Text() const override { return text; }
    void SetText(const std::string& value) override {
        text = value;
        ++writes;
    }
    TBounds Bounds() const override { return bounds; }
    void SetBounds(const TBounds& value) override { bounds = value; }
    int writes = 0; // SetText calls: each empties a real box's undo
};

// Logs each accelerator it is given as "caption NAME &caption".
class TFakeMenuBar : public TNativeMenuBar {
public:
    TFakeMenuBar(const std::vector<TMenuEntry>& entries, TMenuSink& sink);

    void SetAccelerator(std::size_t id, std::size_t accelerator) override;

    std::vector<TMenuEntry> entries; // by id
    TMenuSink& sink;
};

class TFakeWindow : public TNativeWindow {
public:
    explicit TFakeWindow(const TFormDef& def);

    std::string Caption() const override { return caption; }
    TNativeLabel& AddLabel(const TLabelDef& def) override;
    TNativeEdit& AddBox(const TEditDef& def) override;
    void NameBox(TNativeEdit& box, TNativeLabel& label) override;
    TNativeMenuBar& AddMenuBar(const std::vector<TMenuEntry>& entries, TMenuSink& sink) override;
    int PixelsPerInch(int) const override { return FakeScreen.PixelsPerInch; }
    // The design's face: 13 pixels of text at height 11, in proportion.
    int TextHeight(int fontHeight) const override;
    int BoxHeight() const override { return TextHeight(fontHeight) + 8; }
    void SetFontHeight(int height) override;
    void SetContentExtent(int width, int height) override;
    void SetFirstFocus(TNativeEdit& box) override;

    std::string caption;
    int fontHeight;
    std::vector<std::unique_ptr<TFakeLabel>> labels;
    std::vector<std::unique_ptr<TFakeEdit>> boxes;
    std::unique_ptr<TFakeMenuBar> bar;
    int extentWidth = 0, extentHeight = 0;
    const TFakeEdit* firstFocus = nullptr;
};
