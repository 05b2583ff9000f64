#pragma once

#include "Native.h"
#include "WebDom.h"
#include "WebErrorBox.h"

#include <memory>
#include <string>

// The browser's side of the application: the page's title and style, the
// error box, and the loop, which is the browser's own.
class TWebApplication : public TNativeApplication {
public:
    explicit TWebApplication(const std::string& title);

    std::unique_ptr<TNativeWindow> NewWindow(const TFormDef& def) override;
    // Hands the page to the browser; main does not return.
    int Run(TNativeWindow& main) override;
    void ShowError(std::string message) override;

private:
    std::string title_;
    std::unique_ptr<TWebErrorBox> errorBox_; // made for the first error: the page opens sooner
    TListeners listeners_;
};
