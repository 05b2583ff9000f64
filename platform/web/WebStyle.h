#pragma once

#include <string>

// How the page draws the window and its controls, in one place.

// The CSS font of a face at a height in pixels (negative: the character
// height, as the window definition gives it).
std::string CssFont(const std::string& face, int height);

// Puts the window's style sheet into the page, once.
void InstallStyleSheet();
