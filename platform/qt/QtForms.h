#pragma once

#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"

#include <QMainWindow>
#include <memory>
#include <vector>

class QScrollArea;
class TNativeEdit;
class TNativeLabel;

// The Qt window behind a TForm: a main window whose client area scrolls, and
// the components it owns.
class TNativeForm : public QMainWindow {
public:
    TNativeForm();
    ~TNativeForm() override;

    void Load(TForm* form, const TFormDef& def, const TBindings& bindings);

    // The size of the controls' area; scroll bars appear when the client
    // area is smaller.
    QSize ContentExtent() const;
    QScrollArea* ScrollBox() const { return scroll_; }

protected:
    bool event(QEvent* event) override;

private:
    void ScaleForScreen(const TFormDef& def);
    void FitOuterFrame();

    QScrollArea* scroll_ = nullptr;
    QWidget* client_ = nullptr;
    std::vector<std::unique_ptr<TLabel>> labels_;
    std::vector<std::unique_ptr<TEdit>> edits_; // in tab order
    std::unique_ptr<TMainMenu> menu_;
    QSize outerSize_;
    bool frameFitted_ = false;
};
