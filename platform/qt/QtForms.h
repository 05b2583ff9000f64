#pragma once

#include "Native.h"

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

class QScrollArea;
class TQtMenuBar;

// The Qt window behind a TForm: a main window whose client area scrolls,
// parent of the labels and boxes.
class TQtWindow : public QMainWindow, public TNativeWindow {
public:
    explicit TQtWindow(const TFormDef& def);
    ~TQtWindow() override;

    std::string Caption() const override;
    TNativeLabel& AddLabel(const TLabelDef& def) override;
    TNativeEdit& AddBox(const TEditDef& def) override;
    void NameBox(TNativeEdit& box, TNativeLabel& label) override;
    TNativeMenuBar& AddMenuBar(const std::vector<TMenuEntry>& entries, TMenuSink& sink) override;
    int PixelsPerInch(int designed) const override;
    int TextHeight(int fontHeight) const override;
    int BoxHeight() const override;
    void SetFontHeight(int fontHeight) override;
    void SetContentExtent(int width, int height) override;
    void SetFirstFocus(TNativeEdit& box) override;

    // The size of the controls' area; scroll bars appear when the client
    // area is smaller.
    QSize ContentExtent() const;

protected:
    bool event(QEvent* event) override;

private:
    void FitOuterFrame();

    std::string fontName_;
    QScrollArea* scroll_ = nullptr;
    QWidget* client_ = nullptr;
    QWidget* lastBox_ = nullptr; // the tab order's end so far
    std::unique_ptr<TQtMenuBar> menuBar_;
    QSize outerSize_;
    bool frameFitted_ = false;
};
