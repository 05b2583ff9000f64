#pragma once

#include "Classes.h"
#include "FormDefinition.h"

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

class QScrollArea;
class TEdit;
class TLabel;
class TMainMenu;
class TMenuItem;

class TForm : public QMainWindow, public TObject {
public:
    TForm();
    ~TForm() override;

    std::string Caption() const;

    // The size of the controls' area; scroll bars appear when the client
    // area is smaller.
    QSize ContentExtent() const;
    QScrollArea* ScrollBox() const { return scroll_; }

protected:
    // Builds every component of `def`, fills the bound references, scales
    // for the screen, then fires the creation event.
    void Load(const TFormDef& def, const TBindings& bindings);

    bool event(QEvent* event) override;

private:
    void BuildMenu(const TFormDef& def, const TBindings& bindings);
    void ScaleForScreen(const TFormDef& def);
    void FitOuterFrame();

    QScrollArea* scroll_ = nullptr;
    QWidget* client_ = nullptr;
    std::vector<TLabel*> labels_;
    std::vector<TEdit*> edits_; // in tab order
    std::unique_ptr<TMainMenu> menu_;
    QSize outerSize_;
    bool frameFitted_ = false;
};
