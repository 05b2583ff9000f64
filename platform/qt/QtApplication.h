#pragma once

#include "Native.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

class QApplication;

// The Qt side of the application: Qt's application object, made with the
// environment the layer chooses, every event it delivers dispatched; the
// error box over the window it runs.
class TQtApplication : public TNativeApplication {
public:
    TQtApplication(const TProgramIdentity& program, const std::string& title);
    ~TQtApplication() override;

    std::unique_ptr<TNativeWindow> NewWindow(const TFormDef& def) override;
    int Run(TNativeWindow& main) override;
    void ShowError(std::string message) override;

private:
    std::string title_;
    std::unique_ptr<QApplication> qt_;
    QPointer<QWidget> main_;   // the window Run shows
    std::optional<int> ended_; // the event loop's exit code, once it has ended
};
