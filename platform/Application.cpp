/*
 * Sets up the application object, hands the event loop and error box to the back end, and passes a
 * command's exception to OnException or else to that box.
 */
#include "Application.h"

#include "Dispatch.h"
#include "Native.h"
#include "SysUtils.h"

TApplication* Application = nullptr;

TApplication::TApplication(const TProgramIdentity& program) {
    const std::string executable = NativeExecutablePath();
    title_ = TitleFromFileName(executable.empty() ? program.Name : executable);
    native_ = NewNativeApplication(program, title_);
    SetErrorDisplay([this](const std::exception& error) { HandleException(error); });
    Application = this;
}

TApplication::~TApplication() {
    SetErrorDisplay(nullptr);
    // Deleted while Application and native_ are still there for the forms' destructors.
    forms_.clear();
    Application = nullptr;
}

int TApplication::Run() {
    // Without a form there is no window to run.
    if (!mainForm_) return 0;
    return native_->Run(*mainWindow_);
}

void TApplication::HandleException(const std::exception& error) {
    if (OnException)
        OnException(error);
    else
        ShowException(error);
}

void TApplication::ShowException(const std::exception& error) {
    native_->ShowError(ErrorBoxText(MessageOf(error)));
}
