#pragma once

#include <windows.h>

#include <string>

// The error box: the system's message box with the stop icon and OK, modal
// to `owner`'s windows. The message is shown in lines that fit the work
// area of the owner's monitor (ApplicationTexts' rules), the typed input
// isolated; Ctrl+C in the box copies the whole message. UTF-8 texts.
void ShowErrorBox(HWND owner, const std::string& title, const std::string& message);
