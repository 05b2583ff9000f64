/*
 * Finds line, word and character boundaries in UTF-16 text and converts it to UTF-8. Word steps
 * sort code units into spaces, separators and word characters. Character steps cut a short stretch
 * around the position, ask the caller's boundary function about it, and turn the answer back into
 * a position in the text. No state is kept between calls.
 */
#include "TextSteps.h"

#include <algorithm>

namespace {

bool EndsTheLine(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029' || c == u'\0';
}

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u00a0' || c == u'\u2028';
}

bool IsSeparator(char16_t c) {
    return std::u16string_view(u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|").find(c) !=
           std::u16string_view::npos;
}

bool IsWordCharacter(char16_t c) {
    // Surrogate halves count as word characters, so a word step does not stop inside a pair.
    return !IsSpace(c) && !IsSeparator(c);
}

constexpr int CharacterReach = 64;

} // namespace

// The first byte carries the length and the top bits, each later byte six more bits: U+20AC
// becomes E2 82 AC.
std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

std::string ToUtf8(std::u16string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        char32_t c = text[k];
        if (c < 0x80) { // most of any text, and a box may hold megabytes
            result += static_cast<char>(c);
            continue;
        }
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; the ++k below consumes the low half.
        if (IsHighSurrogate(text[k]) && k + 1 < text.size() && IsLowSurrogate(text[k + 1]))
            c = 0x10000 + ((c - 0xd800) << 10) + (text[++k] - 0xdc00);
        else if (IsHighSurrogate(text[k]) || IsLowSurrogate(text[k]))
            c = 0xfffd;
        result += Utf8(c);
    }
    return result;
}

std::u16string_view FirstLine(std::u16string_view text) {
    return text.substr(0, static_cast<std::size_t>(
                              std::find_if(text.begin(), text.end(), EndsTheLine) - text.begin()));
}

int NextWordStart(std::u16string_view text, int position) {
    const int size = Length(text);
    // The first code unit decides which kind of run is skipped. In "ab, c" the step from 0 ends at
    // 2, and from 2 at 4, past the comma and its space.
    const bool separators = position < size && IsSeparator(text[position]);
    while (position < size &&
           (separators ? IsSeparator(text[position]) : IsWordCharacter(text[position])))
        ++position;
    while (position < size && IsSpace(text[position]))
        ++position;
    return position;
}

int PreviousWordStart(std::u16string_view text, int position) {
    // Spaces go first here, as they belong to the word before them: in "ab, c" the step from 4
    // ends at 2.
    while (position > 0 && IsSpace(text[position - 1]))
        --position;
    const bool separators = position > 0 && IsSeparator(text[position - 1]);
    while (position > 0 &&
           (separators ? IsSeparator(text[position - 1]) : IsWordCharacter(text[position - 1])))
        --position;
    return position;
}

std::pair<int, int> WordAt(std::u16string_view text, int position) {
    // Starts one further on, so that a position on a word's first letter finds that word and not
    // the one before.
    const int from = PreviousWordStart(text, std::min(position + 1, Length(text)));
    int to = NextWordStart(text, from);
    // Spaces are dropped only back to the position: in "ab  cd", position 3 gives {0, 3}, position
    // 1 gives {0, 2}.
    while (to > position && to > from && IsSpace(text[to - 1]))
        --to;
    return {from, to};
}

int CodePointBoundary(std::u16string_view stretch, int position, bool forward) {
    const int size = Length(stretch);
    if (forward) {
        if (position >= size) return -1;
        // A lone half, or a position between two halves, moves by one unit, so a step always
        // advances.
        const bool pair = position + 1 < size && IsHighSurrogate(stretch[position]) &&
                          IsLowSurrogate(stretch[position + 1]);
        return position + (pair ? 2 : 1);
    }
    if (position <= 0) return -1;
    const bool pair = position >= 2 && IsLowSurrogate(stretch[position - 1]) &&
                      IsHighSurrogate(stretch[position - 2]);
    return position - (pair ? 2 : 1);
}

int NextCharacter(std::u16string_view text, int position, const TCharacterBoundary& boundary) {
    const int size = Length(text);
    if (position >= size) return size;
    const int from = std::max(0, position - CharacterReach);
    const int to = std::min(size, position + CharacterReach);
    const int next = boundary(text.substr(from, to - from), position - from, true);
    // With no boundary found, the step ends at the stretch's edge and still advances. At 1000 in a
    // long text the stretch starts at 936, so an answer of 65 means 1001.
    return next < 0 ? to : from + next;
}

int PreviousCharacter(std::u16string_view text, int position, const TCharacterBoundary& boundary) {
    if (position <= 0) return 0;
    const int size = Length(text);
    position = std::min(position, size);
    const int from = std::max(0, position - CharacterReach);
    const int to = std::min(size, position + CharacterReach);
    const int previous = boundary(text.substr(from, to - from), position - from, false);
    return previous < 0 ? from : from + previous;
}

int CharacterStart(std::u16string_view text, int position, const TCharacterBoundary& boundary) {
    const int size = Length(text);
    if (position <= 0 || position >= size) return std::clamp(position, 0, size);
    // One step back and one forward returns to a position that is a boundary. From inside a
    // character it lands on that character's end: with a pair at 4 and 5, position 5 goes to 4,
    // then 6.
    const int next = NextCharacter(text, PreviousCharacter(text, position, boundary), boundary);
    return next == position ? position : next;
}
