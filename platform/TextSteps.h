#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

// Where the lines, words and characters of an edit box's text end. Text is
// UTF-16 and positions count its code units, as the toolkits' strings do.
// No toolkit: the boundaries between characters as the reader sees them
// (grapheme clusters) come from a function the caller gives.

// Halves of a surrogate pair, and a text's length as a position.
inline bool IsHighSurrogate(char16_t c) {
    return c >= 0xd800 && c < 0xdc00;
}
inline bool IsLowSurrogate(char16_t c) {
    return c >= 0xdc00 && c < 0xe000;
}
inline int Length(std::u16string_view text) {
    return static_cast<int>(text.size());
}

// One code point as UTF-8.
std::string Utf8(char32_t c);

// UTF-16 as the layer's UTF-8. A half of a surrogate pair that stands alone
// becomes U+FFFD, as Windows converts it, and the next character stays.
std::string ToUtf8(std::u16string_view text);

// The first line of a text: a single-line box takes no more of what is
// typed, pasted or dropped, on every back end. A line ends at CR, LF (and so
// at CR LF), a Unicode line or paragraph separator, or a NUL: text on the
// Windows clipboard ends at its first NUL, and so it ends there everywhere.
std::u16string_view FirstLine(std::u16string_view text);

// Word steps as Qt's line edit takes them: a run of punctuation is a word of
// its own, and the spaces after a word belong to it.
int NextWordStart(std::u16string_view text, int position);
int PreviousWordStart(std::u16string_view text, int position);

// The word at a position, without the spaces after it, as a double click
// selects it: [first, second).
std::pair<int, int> WordAt(std::u16string_view text, int position);

// The boundary between characters after (`forward`) or before `position` in
// a stretch of text, counted in the stretch; -1 when there is none. The
// stretch's ends count as boundaries.
using TCharacterBoundary =
    std::function<int(std::u16string_view stretch, int position, bool forward)>;

// Code points, never half of a surrogate pair: the boundary for a back end
// without grapheme rules of its own.
int CodePointBoundary(std::u16string_view stretch, int position, bool forward);

// Steps over whole characters, each looked for in a stretch of 64 code
// units either side of the position, never through megabytes: a character
// longer than that is stepped through in pieces.
int NextCharacter(std::u16string_view text, int position, const TCharacterBoundary& boundary);
int PreviousCharacter(std::u16string_view text, int position, const TCharacterBoundary& boundary);

// The nearest boundary between characters at or after a position.
int CharacterStart(std::u16string_view text, int position, const TCharacterBoundary& boundary);
