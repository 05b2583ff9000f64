#pragma once

#include "WebDom.h"

#include <string>

// How the page draws the window and its controls, in one place.

// The CSS font of a face at a height in pixels (negative: the character
// height, as the window definition gives it).
std::string CssFont(const std::string& face, int height);

// Puts the window's style sheet into the page, once.
void InstallStyleSheet();

// Chooses the page's own colours where the system's read too faintly, now
// and whenever the scheme or forced colours change.
void FollowSystemColours(TListeners& listeners);

// The width of `text`, and the height of a line (ascent and descent), in
// the CSS font `font`, rounded to CSS pixels. Measured on a canvas, which
// lays out nothing of the page. A face still loading measures as the
// fallback the browser shows meanwhile.
int TextWidth(const std::string& font, const std::string& text);
// A new canvas's context, for TextWidthOn: WebKit's canvas keeps the face
// it found for a font the first time, the fallback while it loaded.
val FreshCanvas();
// The width of `text` in `font` measured on `context`, not rounded.
double TextWidthOn(const val& context, const std::string& font, const std::string& text);
int TextHeight(const std::string& font);
