#pragma once

#include <string>

class QWidget;

// The error box: Qt's message box with the stop icon and OK, modal, over
// `owner` (none: on the primary screen), at the desktop's font and scale.
// The message is shown in lines that fit the screen (ApplicationTexts'
// rules), the typed input isolated; Ctrl+C in the box copies the whole
// message. UTF-8 texts.
void ShowErrorBox(QWidget* owner, const std::string& title, const std::string& message);
