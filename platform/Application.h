#pragma once

#include "ApplicationTexts.h"
#include "Classes.h"
#include "ProgramIdentity.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TForm;              // a form class's base, which CreateForm's caller has (Forms.h)
class TNativeApplication; // the back end's event loop and error box (Native.h)
class TNativeWindow;

class TApplication : public TObject {
public:
    explicit TApplication(const TProgramIdentity& program);
    ~TApplication() override;

    void Initialize() {}

    template <class F> void CreateForm(F*& reference) {
        auto form = std::make_unique<F>();
        reference = form.get();
        if (!mainForm_) {
            mainForm_ = form.get();
            mainWindow_ = form->Native();
        }
        forms_.push_back(std::move(form));
    }

    // Shows the main form and runs the event loop until it closes.
    int Run();

    const std::string& Title() const { return title_; }
    TForm* MainForm() const { return mainForm_; }

    // An exception that a command raised: passed to OnException when set,
    // otherwise shown in the error box.
    void HandleException(const std::exception& error);
    void ShowException(const std::exception& error);
    std::function<void(const std::exception&)> OnException;

    TNativeApplication* Native() const { return native_.get(); }

private:
    std::string title_;
    std::unique_ptr<TNativeApplication> native_;
    std::vector<std::unique_ptr<TObject>> forms_; // the forms, deleted through TObject
    TForm* mainForm_ = nullptr;
    TNativeWindow* mainWindow_ = nullptr; // the main form's
};

extern TApplication* Application;
