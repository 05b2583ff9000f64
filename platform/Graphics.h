#pragma once

#include <string>

class QFont;

// The window font: a face name and a height in pixels, negative for the
// character height as the window definitions give it.
QFont WindowFont(const std::string& name, int height);

// The height of a line of text in the font, internal leading included: the
// figure that layouts and edit boxes are sized by.
int TextHeight(const QFont& font);
