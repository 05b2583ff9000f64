#include "WebApplication.h"

#include "SysUtils.h"
#include "WebForms.h"
#include "WebStyle.h"

#include <emscripten/emscripten.h>

namespace {
// %XX escapes as bytes; a "%" that starts none stays (decodeURIComponent
// would throw, through the program's frames).
std::string PercentDecoded(const std::string& text) {
    std::string result;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const int high = k + 2 < text.size() ? HexDigit(text[k + 1]) : -1;
        const int low = high < 0 ? -1 : HexDigit(text[k + 2]);
        if (text[k] == '%' && low >= 0) {
            result += static_cast<char>(high * 16 + low);
            k += 2;
        } else {
            result += text[k];
        }
    }
    return result;
}
} // namespace

// The page's file as a program's executable: the path of its address,
// percent-escapes decoded; none for an address that names a folder (a web
// server's index), so that the program's own name gives the title.
std::string NativeExecutablePath() {
    const std::string path = PercentDecoded(val::global("location")["pathname"].as<std::string>());
    return path.ends_with('/') ? std::string() : path;
}

// A page has no window class and no desktop entry: of the program's
// identity, only the title reaches the browser.
std::unique_ptr<TNativeApplication> NewNativeApplication(const TProgramIdentity&,
                                                         const std::string& title) {
    return std::make_unique<TWebApplication>(title);
}

TWebApplication::TWebApplication(const std::string& title) : title_(title) {
    Document().set("title", title);
    InstallStyleSheet();
    FollowSystemColours(listeners_);
}

std::unique_ptr<TNativeWindow> TWebApplication::NewWindow(const TFormDef& def) {
    return std::make_unique<TWebWindow>(def);
}

int TWebApplication::Run(TNativeWindow& main) {
    static_cast<TWebWindow&>(main).Show();
    // The browser runs the loop. main does not return: its locals, the
    // application among them, live as long as the page.
    emscripten_exit_with_live_runtime();
    return 0;
}

void TWebApplication::ShowError(std::string message) {
    if (!errorBox_) errorBox_ = std::make_unique<TWebErrorBox>();
    errorBox_->Show(title_, std::move(message));
}
