#pragma once

#include "Native.h"
#include "WebDom.h"

#include <memory>
#include <string>
#include <vector>

class TWebEdit;
class TWebLabel;
class TWebMenuBar;

// The window behind a TForm, drawn in the page: a frame at the designed
// place and outer size (CSS pixels) with a title bar, the menu bar, and a
// client area that scrolls when it is smaller than the controls. The page
// itself stands for the desktop: the user moves the window by its title
// bar, resizes it by its corner, and maximises it to the viewport by the
// title bar's button (or a double click there), as it opens where the
// viewport is smaller than its designed place and size. The Tab cycle stays
// in the window, and the focus goes back to the box that had it when a
// menu, the error box or a press elsewhere leaves.
class TWebWindow : public TNativeWindow {
public:
    explicit TWebWindow(const TFormDef& def);
    ~TWebWindow() override;

    std::string Caption() const override { return caption_; }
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

    // Shows the window, the focus in its first box unless the page is in a
    // frame.
    void Show();

    // Gives the focus back to the box that had it last.
    void RestoreFocus();

    bool IsMaximized() const { return maximized_; }
    void Maximize();
    void Restore();

private:
    std::size_t BoxIndex(const val& element) const; // npos for none
    void KeyDown(val event);
    void MousePressed(val event);
    bool OnResizer(const val& target, const val& place) const;
    void ToggleMaximized();
    void ShowState();
    void TitleBarEvent(val event);
    void DragStarted(val event);
    void Dragged(val event);

    std::string caption_;
    std::string fontName_;
    int designFontHeight_;
    std::string font_;
    int lineHeight_;
    val frame_;
    val titleBar_;
    val maximizeButton_;
    val client_;
    val fitting_; // the canvas labels fit their captions on, new once the faces have come
    std::vector<std::unique_ptr<TWebLabel>> labels_;
    std::vector<std::unique_ptr<TWebEdit>> boxes_; // in tab order
    std::unique_ptr<TWebMenuBar> menuBar_;
    std::size_t focused_ = 0;   // the box that gets the focus back
    bool active_ = false;       // whether the page has had the focus since it last lost it
    val press_ = val::object(); // the last press's pointer event
    TBounds normal_;            // the place and size a restore brings back
    bool maximized_ = false;
    // A drag of the title bar: its pointer, and where it holds the window.
    val dragPointer_ = val::null();
    double grabX_ = 0, grabY_ = 0;
    bool resizing_ = false; // a press on the resizer, until its release
    TListeners listeners_;
};
