#pragma once

#include "Classes.h"
#include "Forms.h"

#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QApplication;

class TApplication : public TObject {
public:
    TApplication();
    ~TApplication() override;

    void Initialize() {}
    void SetDesktopFileName(const std::string& name);

    template <class F> void CreateForm(F*& reference) {
        auto form = std::make_unique<F>();
        reference = form.get();
        if (!mainForm_) mainForm_ = form.get();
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

private:
    explicit TApplication(const std::string& executable);

    std::unique_ptr<QApplication> qt_;
    std::string title_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
};

extern TApplication* Application;

// The title of an application run from `path`: the file name up to its
// first ".", lower case after the first character.
std::string TitleFromFileName(const std::string& path);

// The error box's text: a "." is added unless the message is empty or ends
// in a character whose code is not above that of ".".
std::string ErrorBoxText(const std::string& message);

// The error box shows at most a couple of lines: a long text loses its middle.
QString ElidedForDisplay(const QString& text);
