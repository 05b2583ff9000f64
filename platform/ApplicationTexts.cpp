#include "ApplicationTexts.h"

#include "LayerTexts.h"
#include "TextSteps.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace {

// One code point of UTF-8 at `at`: its value and length. A byte that starts
// no valid sequence stands for itself, so any text can be walked.
std::pair<char32_t, std::size_t> Decode(const std::string& s, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(at);
    std::size_t length = lead < 0x80                   ? 1
                         : lead >= 0xF0 && lead < 0xF5 ? 4
                         : lead >= 0xE0                ? 3
                         : lead >= 0xC2                ? 2
                                                       : 0;
    if (length <= 1 || at + length > s.size()) return {lead, 1};
    char32_t value = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return {lead, 1};
        value = (value << 6) | (byte(at + k) & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {lead, 1};
    return {value, length};
}

// Code points that belong to the character before them: combining marks,
// joiners, variation selectors, emoji modifiers and tags.
bool ExtendsPrevious(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) ||
           (c >= 0x0591 && c <= 0x05BD) || (c >= 0x0610 && c <= 0x061A) ||
           (c >= 0x064B && c <= 0x065F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || c == 0x200C || c == 0x200D ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (c >= 0xE0020 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool IsRegionalIndicator(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// Lower case for the alphabets of Europe: Latin (with Latin-1 and Latin
// Extended-A, which hold every Hungarian letter), Greek and Cyrillic.
char32_t LowerCase(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    if (c == 0x130) return 'i';
    if (c == 0x178) return 0xFF;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c + (c & 1);
    if ((c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

// Code points that end a paragraph for the direction of text: lines and
// paragraphs are ordered each on its own.
bool EndsParagraph(char32_t c) {
    return c == '\n' || c == '\r' || (c >= 0x1C && c <= 0x1E) || c == 0x85 || c == 0x2029;
}

// The start of the code point that ends at `end`, a place the walk forward
// with Decode stops at: a continuation byte that no valid sequence before
// it takes in stands for itself, as it does forward.
std::size_t PreviousStart(const std::string& s, std::size_t end) {
    const auto continuation = [&](std::size_t k) {
        return (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80;
    };
    std::size_t lead = end - 1;
    while (lead > 0 && end - lead < 4 && continuation(lead))
        --lead;
    if (!continuation(lead) && Decode(s, lead).second == end - lead) return lead;
    return end - 1;
}

// The end of the character (grapheme) that starts at `at`, and how many
// code points it holds.
std::pair<std::size_t, std::size_t> CharacterEnd(const std::string& s, std::size_t at) {
    auto [previous, length] = Decode(s, at);
    std::size_t end = at + length, count = 1;
    bool pairedIndicators = false; // a flag is two indicators, no more
    while (end < s.size()) {
        const auto [next, nextLength] = Decode(s, end);
        const bool indicators = IsRegionalIndicator(previous) && IsRegionalIndicator(next);
        const bool lineBreak = previous == '\r' && next == '\n';
        if (!lineBreak && EndsParagraph(previous)) break; // nothing joins a line's end
        if (!ExtendsPrevious(next) && previous != 0x200D && !lineBreak &&
            !(indicators && !pairedIndicators))
            break;
        pairedIndicators = pairedIndicators || indicators;
        previous = next;
        end += nextLength;
        ++count;
    }
    return {end, count};
}

// Whether a character boundary lies at `at`, as the walk from the start with
// CharacterEnd finds it, looking only at what comes just before.
bool IsBoundary(const std::string& s, std::size_t at) {
    if (at == 0 || at >= s.size()) return true;
    const char32_t before = Decode(s, PreviousStart(s, at)).first;
    const char32_t after = Decode(s, at).first;
    if (before == '\r' && after == '\n') return false;
    if (EndsParagraph(before)) return true;
    if (ExtendsPrevious(after) || before == 0x200D) return false;
    if (!IsRegionalIndicator(before) || !IsRegionalIndicator(after)) return true;
    std::size_t run = 0; // indicators just before: flags pair them from the run's start
    for (std::size_t k = at; k > 0;) {
        k = PreviousStart(s, k);
        if (!IsRegionalIndicator(Decode(s, k).first)) break;
        ++run;
    }
    return run % 2 == 0;
}

} // namespace

std::string TitleFromFileName(const std::string& path) {
    // The bytes themselves: a library path would convert them through the
    // system's code page on Windows.
#ifdef _WIN32
    constexpr const char* Separators = "\\/:"; // a drive letter ends in ":"
#else
    constexpr const char* Separators = "/";
#endif
    const std::size_t slash = path.find_last_of(Separators);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    if (name.empty()) return name;
    // Every letter after the first character; bytes that are not UTF-8
    // stay as they are.
    const std::size_t first = Decode(name, 0).second;
    std::string title = name.substr(0, first);
    for (std::size_t at = first; at < name.size();) {
        const auto [value, length] = Decode(name, at);
        const bool valid = length > 1 || static_cast<unsigned char>(name[at]) < 0x80;
        title += valid ? Utf8(LowerCase(value)) : name.substr(at, 1);
        at += length;
    }
    return title;
}

std::string ErrorBoxText(std::string_view message) {
    std::string text;
    text.reserve(message.size());
    for (std::size_t at = 0; at < message.size();) { // a run, then its NUL
        const std::size_t nul = std::min(message.find('\0', at), message.size());
        text.append(message.substr(at, nul - at));
        if (nul < message.size()) text += "\u2400";
        at = nul + 1;
    }
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') text += '.';
    return text;
}

std::string ShortenedForDisplay(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text; // no more code points than bytes
    std::size_t total = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::uint64_t eight = 0x80; // eight ASCII bytes at once: a box may hold megabytes
        if (text.size() - at >= 8) std::memcpy(&eight, text.data() + at, 8);
        if ((eight & 0x8080808080808080u) == 0) {
            at += 8;
            total += 8;
        } else {
            at += static_cast<unsigned char>(text[at]) < 0x80 ? 1 : Decode(text, at).second;
            ++total;
        }
    }
    if (total <= limit) return text;
    const std::size_t keep = limit / 2; // code points at either end, at most
    std::size_t headEnd = 0, head = 0;
    for (;;) {
        const auto [end, count] = CharacterEnd(text, headEnd);
        if (head + count > keep) break;
        headEnd = end;
        head += count;
    }
    std::size_t tailStart = text.size(), tail = 0;
    for (; tail < keep; ++tail)
        tailStart = PreviousStart(text, tailStart);
    for (; !IsBoundary(text, tailStart); --tail)
        tailStart += Decode(text, tailStart).second;
    return text.substr(0, headEnd) + "\n\u2026 " + std::to_string(total - head - tail) +
           LayerTexts::CharactersLeftOut + "\u2026\n" + text.substr(tailStart);
}

std::string BrokenForDisplay(const std::string& text, int width, const TTextWidth& widthOf) {
    constexpr std::size_t None = std::string::npos;
    std::string broken;
    std::size_t lineStart = 0;     // of the line not yet written out
    std::size_t afterSpace = None; // the break after the line's last space
    int lineWidth = 0, widthToSpace = 0;
    const auto breakAt = [&](std::size_t at) {
        broken.append(text, lineStart, at - lineStart).push_back('\n');
        lineStart = at;
    };
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = CharacterEnd(text, at).first;
        const std::string_view character(text.data() + at, end - at);
        if (EndsParagraph(Decode(text, at).first)) { // a line of the message's own
            lineWidth = 0;
            afterSpace = None;
            at = end;
            continue;
        }
        const int w = widthOf(character);
        const bool space = character == " ";
        while (!space && lineWidth > 0 && lineWidth + w > width) {
            if (afterSpace != None) {
                breakAt(afterSpace);
                lineWidth -= widthToSpace;
                afterSpace = None;
            } else {
                breakAt(at);
                lineWidth = 0;
            }
        }
        lineWidth += w;
        if (space) {
            afterSpace = end;
            widthToSpace = lineWidth;
            if (lineWidth > width) { // one space may end a full line, no more
                breakAt(end);
                lineWidth = 0;
                afterSpace = None;
            }
        }
        at = end;
    }
    return broken.append(text, lineStart);
}

std::string LaidOutForDisplay(const std::string& message, int width, int widest, int lines,
                              const TTextWidth& widthOf) {
    constexpr std::size_t Least = 200; // a screen that holds less is not worth more cuts
    const auto fitting = static_cast<std::size_t>(std::max(lines, 1));
    std::unordered_map<std::string, int> widths; // each character measured once
    const TTextWidth measured = [&](std::string_view character) {
        const auto [known, added] = widths.try_emplace(std::string(character), 0);
        if (added) known->second = widthOf(character);
        return known->second;
    };
    for (std::size_t limit = DisplayLimit;;) {
        const std::string shortened = ShortenedForDisplay(message, limit);
        std::size_t count = 0;
        for (const int w : {width, std::max(width, widest)}) {
            std::string laidOut = BrokenForDisplay(shortened, w, measured);
            count = static_cast<std::size_t>(std::count(laidOut.begin(), laidOut.end(), '\n')) + 1;
            if (count <= fitting || limit <= Least) return laidOut;
        }
        // What fits, measured in characters, with room for the line that
        // says how many were left out.
        limit = std::max(Least, limit * fitting / count * 9 / 10);
    }
}

std::string IsolatedForDrawing(const std::string& text) {
    const std::size_t first = text.find('\'');
    const std::size_t last = text.rfind('\'');
    if (first == std::string::npos || last == first) return text;
    // Without a direction control the input's own text stays within its
    // quotes, and the drawn text is the message itself (a face without
    // the controls' glyphs, as Wine's, would show them).
    bool controlled = false;
    for (std::size_t at = first + 1; at < last && !controlled;) {
        const auto [c, length] = Decode(text, at);
        controlled = (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
        at += length;
    }
    if (!controlled) return text;
    const std::string firstStrongIsolate = "\u2068", popIsolate = "\u2069";
    std::string result = text.substr(0, first + 1) + firstStrongIsolate;
    // An isolate the input opens is closed before ours; a pop the input
    // holds beyond what it opened would close ours, and is left out. A line
    // ends every isolate: the next line of the input has one of its own.
    int open = 0;
    for (std::size_t at = first + 1; at < last;) {
        const auto [c, length] = Decode(text, at);
        if (EndsParagraph(c)) {
            for (; open >= 0; --open)
                result += popIsolate;
            open = 0;
            const std::size_t end = CharacterEnd(text, at).first; // CR LF together
            result.append(text, at, end - at).append(firstStrongIsolate);
            at = end;
            continue;
        }
        const bool keep = c != 0x2069 || open > 0;
        if (c >= 0x2066 && c <= 0x2068) ++open;
        if (c == 0x2069 && open > 0) --open;
        if (keep) result.append(text, at, length);
        at += length;
    }
    for (; open > 0; --open)
        result += popIsolate;
    return result + popIsolate + text.substr(last);
}

std::string CopiedErrorBox(const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons, std::string_view newline) {
    const std::string end(newline), rule = "---------------------------" + end;
    std::string copied; // in one piece: the message may be megabytes
    copied.reserve(title.size() + message.size() + 256); // the rest: rules and buttons
    copied.append(rule).append(title).append(end).append(rule).append(message).append(end);
    copied.append(rule);
    for (const std::string& button : buttons)
        copied.append(button).append(end);
    copied.append(rule);
    return copied;
}
