#pragma once

#include "Classes.h"
#include "FormDefinition.h"

#include <memory>
#include <string>
#include <vector>

class TNativeWindow; // the back end's window (Native.h)

// A window built from a definition; the program's forms derive from it and
// add fields and handlers only.
class TForm : public TObject {
public:
    TForm();
    ~TForm() override;

    std::string Caption() const;

    TNativeWindow* Native() const { return window_.get(); }

protected:
    // Builds every component of `def`, fills the bound references, scales
    // for the screen, then fires the creation event.
    void Load(const TFormDef& def, const TBindings& bindings);

private:
    void ScaleForScreen(const TFormDef& def);

    std::vector<std::unique_ptr<TLabel>> labels_;
    std::vector<std::unique_ptr<TEdit>> edits_; // in tab order
    std::unique_ptr<TMainMenu> menu_;
    std::unique_ptr<TNativeWindow> window_; // goes first: its controls and bar point into the above
};
