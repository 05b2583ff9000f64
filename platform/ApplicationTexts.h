#pragma once

#include <string>

// What the application shows in words, the same on every back end.

// The title of an application run from `path`: the file name up to its
// first ".", lower case after the first character.
std::string TitleFromFileName(const std::string& path);

// The error box's text: a "." is added unless the message is empty or ends
// in a character whose code is not above that of ".".
std::string ErrorBoxText(const std::string& message);

// A message fit for a box on screen: a long one loses its middle (a pasted
// megabyte could not be laid out in time, nor fit any screen), cut only
// between whole characters. UTF-8 in and out.
std::string ShortenedForDisplay(const std::string& text);

// The error box's text as drawn: the quoted input (from the first "'" to
// the last) in a directional isolate (U+2068 ... U+2069), so that nothing
// typed there, a right-to-left override or an isolate left open included,
// changes the order of the program's own words. The text the box reports
// and copies stays the message itself. UTF-8 in and out.
std::string IsolatedForDrawing(const std::string& text);
