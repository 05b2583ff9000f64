#pragma once

#include "Application.h"
#include "WebDom.h"

#include <string>

// The error box: a modal <dialog> (role alertdialog) captioned with the
// application's title, with the stop icon, the message and a focused OK
// button. While it is up the page behind it is inert; Enter, Escape or OK
// closes it, and the focus goes back where it was.
class TNativeErrorBox {
public:
    TNativeErrorBox();
    ~TNativeErrorBox();

    void Show(const std::string& title, const std::string& text);
    bool IsOpen() const;

private:
    void Close();

    val dialog_;
    val caption_;
    val text_;
    val button_;
    val returnFocus_ = val::null();
    TListeners listeners_;
};

// The browser's side of the application: the page's title and style, and
// the error box.
class TNativeApplication {
public:
    explicit TNativeApplication(const std::string& title);

    TNativeErrorBox& ErrorBox() { return errorBox_; }

private:
    TNativeErrorBox errorBox_;
};

// The page's file name, as a program's executable: the path of its address,
// percent-escapes decoded.
std::string PagePath();
