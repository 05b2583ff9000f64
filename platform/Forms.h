#pragma once

#include "Classes.h"
#include "FormDefinition.h"

#include <memory>
#include <string>

class TNativeForm; // the back end's window, with the controls it owns

// A window built from a definition; the program's forms derive from it and
// add fields and handlers only.
class TForm : public TObject {
public:
    TForm();
    ~TForm() override;

    std::string Caption() const;

    TNativeForm* Native() const { return native_.get(); }

protected:
    // Builds every component of `def`, fills the bound references, scales
    // for the screen, then fires the creation event.
    void Load(const TFormDef& def, const TBindings& bindings);

private:
    std::unique_ptr<TNativeForm> native_;
};
