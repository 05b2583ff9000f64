#include "ApplicationTexts.h"

#include <cstdint>
#include <vector>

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

std::string Encode(char32_t c) {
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

struct CodePoint {
    std::size_t offset;
    char32_t value;
};

std::vector<CodePoint> CodePoints(const std::string& s) {
    std::vector<CodePoint> points;
    for (std::size_t at = 0; at < s.size();) {
        const auto [value, length] = Decode(s, at);
        points.push_back({at, value});
        at += length;
    }
    return points;
}

// Whether a cut before code point k falls between two whole characters.
bool IsBoundary(const std::vector<CodePoint>& p, std::size_t k) {
    if (k == 0 || k >= p.size()) return true;
    if (ExtendsPrevious(p[k].value) || p[k - 1].value == 0x200D) return false;
    if (p[k - 1].value == '\r' && p[k].value == '\n') return false;
    if (IsRegionalIndicator(p[k].value)) { // flags are pairs of indicators
        std::size_t run = 0;
        while (run < k && IsRegionalIndicator(p[k - 1 - run].value))
            ++run;
        return run % 2 == 0;
    }
    return true;
}

} // namespace

std::string TitleFromFileName(const std::string& path) {
    // Cut by hand: a narrow path on Windows would pass through the ANSI code
    // page, which cannot hold every UTF-8 name.
#ifdef _WIN32
    const char* const separators = "/\\:";
#else
    const char* const separators = "/";
#endif
    const std::size_t directory = path.find_last_of(separators);
    std::string name = directory == std::string::npos ? path : path.substr(directory + 1);
    name = name.substr(0, name.find('.'));
    if (name.empty()) return name;
    // Every letter after the first character; bytes that are not UTF-8
    // stay as they are.
    const std::size_t first = Decode(name, 0).second;
    std::string title = name.substr(0, first);
    for (std::size_t at = first; at < name.size();) {
        const auto [value, length] = Decode(name, at);
        const bool valid = length > 1 || static_cast<unsigned char>(name[at]) < 0x80;
        title += valid ? Encode(LowerCase(value)) : name.substr(at, 1);
        at += length;
    }
    return title;
}

std::string ErrorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

std::string ShortenedForDisplay(const std::string& text) {
    constexpr std::size_t Head = 48; // characters (code points) kept at each end
    constexpr std::size_t Tail = 40;
    const std::vector<CodePoint> points = CodePoints(text);
    if (points.size() <= Head + Tail + 1) return text;
    std::size_t head = Head;
    while (!IsBoundary(points, head))
        --head;
    std::size_t tail = points.size() - Tail;
    while (!IsBoundary(points, tail))
        ++tail;
    const std::size_t tailOffset = tail < points.size() ? points[tail].offset : text.size();
    return text.substr(0, points[head].offset) + "\u2026" + text.substr(tailOffset);
}
