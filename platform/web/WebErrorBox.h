#pragma once

#include "WebDom.h"

#include <string>

// The error box: a modal <dialog> (role alertdialog) captioned with the
// application's title, with the stop icon, the message and a focused OK
// button. While it is up the page behind it is inert; Enter, Escape or OK
// closes it, and the focus goes back where it was, with the caret and
// selection as they were. Ctrl+C copies the whole box as text.
class TWebErrorBox {
public:
    TWebErrorBox();
    ~TWebErrorBox();

    void Show(const std::string& title, std::string message);
    bool IsOpen() const;

private:
    void Close();

    val dialog_;
    val caption_;
    val text_;
    val button_;
    std::string title_, message_; // for a copy of the box
    // Where the focus was, and the selection of the box that had it.
    val returnFocus_ = val::null();
    val returnStart_ = val::null();
    val returnEnd_ = val::null();
    val returnDirection_ = val::null();
    TListeners listeners_;
};
