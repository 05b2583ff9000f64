#pragma once

#include <string>

class QFont;

// The window font: a face name and a height in pixels, negative for the
// character height as the window definitions give it.
QFont WindowFont(const std::string& name, int height);

// The height of a line of text in the font, internal leading included: the
// figure that layouts and edit boxes are sized by.
int TextHeight(const QFont& font);

class QScreen;

// Takes the scale that the desktop asks of Qt through its variables
// (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS) and removes them with Qt's other
// scaling switches, so that Qt never scales a window itself: the form scales
// its controls by its own rule instead. A factor outside 0.25 to 8, or a
// QT_FONT_DPI outside that many times 96, is ignored with one line on
// standard error that names `program`. Call before Qt's application exists.
void TakeDesktopScale(const std::string& program);

// The screen's pixels per inch as the desktop asks for them: its logical
// DPI times the desktop's scale.
int ScreenPixelsPerInch(const QScreen* screen, int fallback);

class QWidget;

// The font Qt gives `widget` for its kind (a menu bar's, a menu's) at the
// desktop's scale, which Qt no longer applies to its own fonts: they grow
// with the screen's pixels per inch as the window's font does.
QFont DesktopFont(const QWidget* widget);
