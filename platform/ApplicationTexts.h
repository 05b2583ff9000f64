#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What the application shows in words, the same on every back end.

// The title of an application run from `path`: the file name up to its
// first ".", lower case after the first character.
std::string TitleFromFileName(const std::string& path);

// The error box's text: a "." is added unless the message is empty or ends
// in a character whose code is not above that of ".", and a NUL (a box
// takes one through its interface) is shown as its symbol, U+2400: the
// text a screen reader gets (a D-Bus string) and the text of Windows' box
// end at a NUL. What the box draws, reads out and copies is this text.
std::string ErrorBoxText(std::string_view message);

// The longest message, in characters (code points), that the error box shows
// whole: one this long, in digits or Latin letters, fits a screen of
// 1024 x 768 pixels at 96 pixels per inch. A smaller screen, or wider
// characters, holds less (LaidOutForDisplay).
inline constexpr std::size_t DisplayLimit = 3000;

// A message fit for a box on screen: one of more than `limit` characters
// keeps about half the limit at either end, cut only between whole
// characters (graphemes), with a line between them saying how many
// characters were left out. Memory beyond the result stays the same
// whatever the length. UTF-8 in and out.
std::string ShortenedForDisplay(const std::string& text, std::size_t limit = DisplayLimit);

// How wide a piece of text (one character) is drawn, in the units of the
// line width.
using TTextWidth = std::function<int(std::string_view)>;

// `text` with a line break ("\n") added wherever a line would grow wider
// than `width`: after the line's last space, or where a run has none,
// between two whole characters. A line may end in one space that does not
// fit; a character wider than a line stands on a line of its own. The
// message's own line breaks stay. UTF-8 in and out.
std::string BrokenForDisplay(const std::string& text, int width, const TTextWidth& widthOf);

// The error box's text laid out for a screen: shortened to DisplayLimit and
// broken into lines no wider than `width`, or where more than `lines` lines
// would come of that, no wider than `widest`; where they still would, the
// message is shortened further until they fit.
std::string LaidOutForDisplay(const std::string& message, int width, int widest, int lines,
                              const TTextWidth& widthOf);

// The error box's text as drawn: the quoted input (from the first "'" to
// the last) in a directional isolate (U+2068 ... U+2069), one on each of
// its lines, so that nothing typed there, a right-to-left override or an
// isolate left open included, changes the order of the program's own words. The text the box
// reports and copies stays the message itself. UTF-8 in and out.
std::string IsolatedForDrawing(const std::string& text);

// The error box as Ctrl+C copies it, as a Windows message box does: the
// title, the whole message (not the lines it is shown in) and the buttons'
// captions, one to a line, each part between rules; every line ends in
// `newline`.
std::string CopiedErrorBox(const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons, std::string_view newline);
