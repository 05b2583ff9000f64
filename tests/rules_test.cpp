// The rules every back end applies: titles, the error text, accelerators,
// layout scaling and what a box keeps of a paste. Free of any toolkit, so they run on every
// platform.
#include "Accelerators.h"
#include "ApplicationTexts.h"
#include "Scaling.h"
#include "TextSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace std::string_view_literals;

namespace {

// path is what the program was started as, title what its window and error box are to show.
struct TitleCase {
    const char* name;
    const char* path;
    const char* title;
};
void PrintTo(const TitleCase& c, std::ostream* os) {
    *os << c.name;
}

class Titles : public testing::TestWithParam<TitleCase> {};

TEST_P(Titles, NameUpToTheFirstDotLowerCasedAfterTheFirstCharacter) {
    EXPECT_EQ(TitleFromFileName(GetParam().path), GetParam().title);
}

// Stands outside the instantiation because #ifdef within a macro's arguments is undefined. On
// Windows a drive letter and backslashes separate directories; elsewhere they belong to the name,
// so "C:DEMO.EXE" becomes "C:demo". Lower-casing works on characters and not bytes: the first
// letter of the Hungarian name stays a capital though it takes two bytes. Some literals are split
// because a hex escape takes every hex digit that follows, and "\x80AB" would be one escape.
const TitleCase titleCases[] = {
#ifdef _WIN32
    TitleCase{"DriveLetterRemoved", "C:DEMO.EXE", "Demo"},
    TitleCase{"BackslashDirectory", "C:\\Program Files\\Tetelek\\TETELEK.EXE", "Tetelek"},
#else
    TitleCase{"DriveLetterKept", "C:DEMO.EXE", "C:demo"},
    TitleCase{"BackslashIsPartOfTheName", "/tmp/A\\B.exe", "A\\b"},
#endif
    TitleCase{"DirectoryRemoved", "/opt/x/DEMO.EXE", "Demo"},
    TitleCase{"NoExtension", "/usr/bin/tetelek", "tetelek"},
    TitleCase{"CutAtTheFirstDot", "/tmp/a.b.c", "a"},
    TitleCase{"FirstCharacterKept", "/tmp/tETELEK", "tetelek"},
    TitleCase{"HungarianCapitals", "/tmp/\xc3\x81RV\xc3\x8dZT\xc5\xb0R\xc5\x90.exe",
              "\xc3\x81rv\xc3\xadzt\xc5\xb1r\xc5\x91"},
    TitleCase{"AstralFirstCharacter",
              "/tmp/\xf0\x9d\x90\x80"
              "AB",
              "\xf0\x9d\x90\x80"
              "ab"},
    TitleCase{"Spaces", "/tmp/MY PROGRAM.exe", "My program"},
    TitleCase{"InvalidUtf8KeptButAsciiLowered",
              "/tmp/A\xff"
              "B",
              "A\xff"
              "b"},
    TitleCase{"LeadingDotGivesEmpty", "/tmp/.hidden", ""},
};

// The case names become test names, which GoogleTest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(FileNames, Titles, testing::ValuesIn(titleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The last character is compared with '.', code 0x2E. The '!' (0x21), '-' (0x2D) and space (0x20)
// lie below it and get no dot, nor does the dot itself; letters, digits and '/' (0x2F, the very
// next code) do. An empty text has no last character and stays empty.
TEST(ErrorBoxText, DotAddedOnlyAfterACharacterAboveTheDot) {
    EXPECT_EQ(ErrorBoxText("Done."), "Done.");
    EXPECT_EQ(ErrorBoxText("Stop!"), "Stop!");
    EXPECT_EQ(ErrorBoxText("a-"), "a-");
    EXPECT_EQ(ErrorBoxText("trailing "), "trailing ");
    EXPECT_EQ(ErrorBoxText(""), "");
    EXPECT_EQ(ErrorBoxText("'x' is not a valid integer value"),
              "'x' is not a valid integer value.");
    EXPECT_EQ(ErrorBoxText("ends in 7"), "ends in 7.");
    EXPECT_EQ(ErrorBoxText("path/"), "path/.");
}

// Ctrl+C in the error box: title, whole message and buttons between rules,
// in the line ends of the system it goes to.
TEST(CopiedErrorBox, TitleMessageAndButtonsBetweenRules) {
    const std::string rule = "---------------------------";
    // Every part is followed by a line end, the closing rule included.
    EXPECT_EQ(CopiedErrorBox("tetelek", "'x' is not a valid integer value.", {"OK"}, "\n"),
              rule + "\ntetelek\n" + rule + "\n'x' is not a valid integer value.\n" + rule +
                  "\nOK\n" + rule + "\n");
    // Each button gets a line of its own. The "\n" inside the message is not turned into the
    // "\r\n" used around it.
    EXPECT_EQ(CopiedErrorBox("T", "a\nb", {"Igen", "Nem"}, "\r\n"),
              rule + "\r\nT\r\n" + rule + "\r\na\nb\r\n" + rule + "\r\nIgen\r\nNem\r\n" + rule +
                  "\r\n")
        << "the message's own line breaks as they are";
}

// A box's UTF-16 as the layer's UTF-8: a lone half of a surrogate pair is
// U+FFFD and never takes the character after it.
TEST(ToUtf8, LoneSurrogatesBecomeReplacementCharacters) {
    // Literals are joined with + where a digit follows an escape, since \xd800 and a 5 written
    // together would be read as one longer escape. The cases cover a lone half before an ordinary
    // character, at the end, in the wrong order (two halves, two replacements) and right before a
    // valid pair, which must survive. U+FFFF is no surrogate and passes through. The text with a
    // NUL is built with its length, as a plain literal would stop at the NUL.
    const std::pair<std::u16string, std::string> cases[] = {
        {u"", ""},
        {u"12a", "12a"},
        {u"\u00e9\u20ac\uffff", "\xc3\xa9\xe2\x82\xac\xef\xbf\xbf"},
        {u"\U0001F600", "\xf0\x9f\x98\x80"},
        {u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
        {std::u16string(u"\xd800") + u"5", std::string("\xef\xbf\xbd") + "5"},
        {std::u16string(u"7") + u"\xd83d", "7\xef\xbf\xbd"},
        {u"\xdc00", "\xef\xbf\xbd"},
        {u"\xdc00\xd800", "\xef\xbf\xbd\xef\xbf\xbd"},
        {u"\xd800\U0001F600", "\xef\xbf\xbd\xf0\x9f\x98\x80"},
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& [text, utf8] : cases)
        EXPECT_EQ(ToUtf8(text), utf8) << testing::PrintToString(text);
}

// The line that stands for the characters a shortened message leaves out.
std::string LeftOut(std::size_t count) {
    // The count is in characters, not bytes, and the wording does not change for one: LeftOut(1)
    // says "1 characters left out". Both line breaks belong to it, so it stands on its own line
    // between the two ends.
    return "\n\xe2\x80\xa6 " + std::to_string(count) + " characters left out \xe2\x80\xa6\n";
}

// A NUL in the message is quoted as its symbol, U+2400, the rest as it is:
// a screen reader's text and Windows' box would end at the NUL itself.
struct NulCase {
    // message is a view because it must carry its length past the NULs; text has none left and can
    // be a plain string.
    const char* name;
    std::string_view message;
    const char* text;
};
void PrintTo(const NulCase& c, std::ostream* os) {
    *os << c.name;
}
class NulInTheMessage : public testing::TestWithParam<NulCase> {};

TEST_P(NulInTheMessage, ShownAsItsSymbol) {
    EXPECT_EQ(ErrorBoxText(std::string(GetParam().message)), GetParam().text);
}

// A macro rather than a constant, so that it joins the string literals next to it.
#define NUL_SYMBOL "\u2400"
// Literals are split after \0 where a digit follows, as an octal escape takes up to three digits
// and "\02" would be one character. "Stop" with a NUL at its end gets no dot: the dot depends on
// the NUL itself, which lies below '.', and not on the symbol shown in its place. A symbol already
// in the message is kept and not marked in any way.
INSTANTIATE_TEST_SUITE_P(
    ErrorText, NulInTheMessage,
    testing::Values(NulCase{"InTheMiddle",
                            "'1\0"
                            "2' is not a valid integer value"sv,
                            "'1" NUL_SYMBOL "2' is not a valid integer value."},
                    NulCase{"AtTheStart",
                            "'\0"
                            "12' is not a valid integer value"sv,
                            "'" NUL_SYMBOL "12' is not a valid integer value."},
                    NulCase{"AtTheEnd", "'12\0' is not a valid integer value"sv,
                            "'12" NUL_SYMBOL "' is not a valid integer value."},
                    NulCase{"Several",
                            "'\0\0"
                            "1\0"
                            "2\0' is not a valid integer value"sv,
                            "'" NUL_SYMBOL NUL_SYMBOL "1" NUL_SYMBOL "2" NUL_SYMBOL
                            "' is not a valid integer value."},
                    NulCase{"AloneInTheQuotes", "'\0' is not a valid integer value"sv,
                            "'" NUL_SYMBOL "' is not a valid integer value."},
                    NulCase{"EndingTheMessageNoDot", "Stop\0"sv, "Stop" NUL_SYMBOL},
                    NulCase{"TheSymbolItselfAsItIs", "'" NUL_SYMBOL "' is not"sv,
                            "'" NUL_SYMBOL "' is not."}),
    [](const auto& info) { return std::string(info.param.name); });

// Shortened, each NUL counts as the one character it is shown as, and the
// ones kept at either end are shown as their symbol.
TEST(ErrorBoxText, NulsShortenedAsTheirSymbolsAre) {
    // Long enough that both cuts fall among the digits, with one mark kept at the start, one left
    // out in the middle and one kept at the end.
    const std::string digits(2000, '9');
    const auto message = [&](const std::string& mark) {
        return "'" + mark + digits + mark + digits + mark + "' is not a valid integer value";
    };
    const std::string shown = ShortenedForDisplay(ErrorBoxText(message(std::string(1, '\0'))));
    // Counted as anything but one character, the NULs would move the cuts, and the two results
    // would differ.
    EXPECT_EQ(shown, ShortenedForDisplay(ErrorBoxText(message(NUL_SYMBOL))));
    const std::string words = "' is not a valid integer value.";
    // The quote and the symbol take two of the characters kept at the start; nines fill the rest.
    const std::string head = "'" NUL_SYMBOL + std::string(DisplayLimit / 2 - 2, '9');
    // The tail is filled the same way: the closing words, one symbol, then nines. words is plain
    // ASCII, so its size is its number of characters.
    const std::string tail =
        std::string(DisplayLimit / 2 - words.size() - 1, '9') + NUL_SYMBOL + words;
    // The whole message has 1 quote, 3 marks and 4000 digits, 4004 in all, plus the closing words;
    // DisplayLimit of them are kept.
    EXPECT_EQ(shown, head + LeftOut(4004 + words.size() - DisplayLimit) + tail);
}

// Whether `shown` holds a part of `unit` without the rest: with every whole
// unit and the line of what was left out taken out, only the filler letters
// may remain.
bool CutsInside(std::string shown, const std::string& unit) {
    // The line of what was left out is found by its ellipses, which occur nowhere else in these
    // texts.
    const std::size_t from = shown.find("\n\xe2\x80\xa6"), to = shown.find("\xe2\x80\xa6\n");
    // The closing mark is four bytes long, three for the ellipsis and one for the line break, so
    // the erased range ends after it.
    if (from != std::string::npos && to != std::string::npos) shown.erase(from, to + 4 - from);
    for (std::size_t at; (at = shown.find(unit)) != std::string::npos;)
        shown.erase(at, unit.size());
    // The units hold no whole piece made of filler letters, so a byte other than a or b must come
    // from a unit cut in two.
    return shown.find_first_not_of("ab") != std::string::npos;
}

struct UnitCase {
    const char* name;
    const char* unit;
};
void PrintTo(const UnitCase& c, std::ostream* os) {
    *os << c.name;
}

class Shortened : public testing::TestWithParam<UnitCase> {};

TEST_P(Shortened, CutsOnlyBetweenWholeCharacters) {
    // The character at every place around both cuts.
    const std::string unit = GetParam().unit;
    // With a limit of 88, 44 characters are kept at either end of a text of more than 120. Moving
    // the unit one place at a time takes it across both cuts.
    for (std::size_t k = 0; k < 120; ++k) {
        const std::string text = std::string(k, 'a') + unit + std::string(120 - k, 'b');
        const std::string shown = ShortenedForDisplay(text, 88);
        ASSERT_FALSE(CutsInside(shown, unit)) << k << ": " << shown;
        // The 40 bytes leave room for the line in the middle, 32 bytes with a count of two digits,
        // and for a kept unit with more bytes than characters: the joined family has 11 bytes for
        // 3 characters, 8 more.
        EXPECT_LE(shown.size(), 88u + 40u);
    }
}

// Each unit is seen as one character but made of several bytes or code points: a four-byte
// sequence, a letter with its accent, two people held by a joiner, the pair of letters of a flag,
// a hand with its skin tone, and a line end.
INSTANTIATE_TEST_SUITE_P(Characters, Shortened,
                         testing::Values(UnitCase{"Astral", "\xf0\x9f\x98\x80"},
                                         UnitCase{"CombiningAccent", "e\xcc\x81"},
                                         UnitCase{"ZwjFamily",
                                                  "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9"},
                                         UnitCase{"Flag", "\xf0\x9f\x87\xad\xf0\x9f\x87\xba"},
                                         UnitCase{"SkinTone", "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd"},
                                         UnitCase{"CarriageReturnLineFeed", "\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShortenedForDisplay, WholeUpToTheLimitInCharactersNotBytes) {
    EXPECT_EQ(ShortenedForDisplay("short"), "short");
    const std::string atLimit(DisplayLimit, '9');
    EXPECT_EQ(ShortenedForDisplay(atLimit), atLimit);
    std::string accented;
    // Measured in bytes this text would be over the limit and would be cut.
    for (std::size_t k = 0; k < DisplayLimit; ++k)
        accented += "\xc3\xa1"; // twice as many bytes as characters
    EXPECT_EQ(ShortenedForDisplay(accented), accented);
    // One character too many leaves out exactly one, which needs an even DisplayLimit, as each end
    // keeps half of it. The result is longer than the text was: the limit covers the characters
    // kept, not the line put between them.
    EXPECT_EQ(ShortenedForDisplay(atLimit + "9"),
              std::string(DisplayLimit / 2, '9') + LeftOut(1) + std::string(DisplayLimit / 2, '9'));
}

TEST(ShortenedForDisplay, LongTextKeepsItsStartAndEndAndSaysHowMuchWentMissing) {
    std::string message = "'";
    // 1 << 20 is over a million digits, the size a careless paste can reach.
    message.append(1 << 20, '1').append("' is not a valid integer value.");
    const std::size_t keep = DisplayLimit / 2;
    // All ASCII, so sizes and positions in bytes are also those in characters.
    EXPECT_EQ(ShortenedForDisplay(message), message.substr(0, keep) +
                                                LeftOut(message.size() - 2 * keep) +
                                                message.substr(message.size() - keep));
}

TEST(ShortenedForDisplay, BytesThatAreNotUtf8AreCharactersOfTheirOwn) {
    // Lone bytes of every kind, a stray continuation byte after a whole
    // sequence included, at both ends.
    const std::string odd = "\xff\xe2\x82\xac\x80\xc3";
    std::string text;
    for (int k = 0; k < 40; ++k)
        text += odd; // four characters each
    // Of 160 characters a limit of 10 keeps five at each end: one whole group and one byte of its
    // neighbour. 150 are left out.
    EXPECT_EQ(ShortenedForDisplay(text, 10), odd + "\xff" + LeftOut(150) + "\xc3" + odd);
}

// A seeded sweep against the pieces the text was made of: the ends kept are
// the longest runs of whole pieces within half the limit, and the count
// left out is what lies between.
TEST(ShortenedForDisplay, SweepKeepsTheMostWholeCharactersAtEitherEnd) {
    // Each piece comes with the number of code points it counts for, though it is kept or dropped
    // as a whole. None of them joins with the piece before it, so the pieces are also the places
    // where a cut may fall.
    const std::vector<std::pair<std::string, std::size_t>> pieces{
        {"a", 1},
        {"\xc3\xa1", 1},
        {"\xf0\x9f\x98\x80", 1},
        {"e\xcc\x81", 2},
        {"\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9", 3},
        {"\xf0\x9f\x87\xad\xf0\x9f\x87\xba", 2},
        {"\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", 2},
        {"\xff", 1},
        {"\r\n", 2}};
    // The seed is fixed and the numbers are taken with % rather than through a distribution, whose
    // results differ between libraries, so a failing round can be repeated anywhere.
    std::mt19937 random(20);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::size_t> chosen(random() % 40);
        std::string text;
        std::size_t total = 0;
        for (auto& k : chosen) {
            k = random() % pieces.size();
            text += pieces[k].first;
            total += pieces[k].second;
        }
        // Limits from 2 to 31, so half of one is at least 1 and at times smaller than a single
        // piece; an end may then be empty.
        const std::size_t limit = 2 + random() % 30, keep = limit / 2;
        const std::string shown = ShortenedForDisplay(text, limit);
        // At the limit exactly the text still stays whole.
        if (total <= limit) {
            ASSERT_EQ(shown, text);
            continue;
        }
        std::string head, tail;
        std::size_t headCount = 0, tailCount = 0;
        for (std::size_t k : chosen) {
            // Stops at the first piece that does not fit instead of trying a smaller one after it,
            // since the part kept must be unbroken. With room for 3, "a" and then the family of 3
            // keep "a" alone, and two places stay unused.
            if (headCount + pieces[k].second > keep) break;
            head += pieces[k].first;
            headCount += pieces[k].second;
        }
        // The same from the end, each piece put in front of those already taken so that the order
        // stays.
        for (auto k = chosen.rbegin(); k != chosen.rend(); ++k) {
            if (tailCount + pieces[*k].second > keep) break;
            tail.insert(0, pieces[*k].first);
            tailCount += pieces[*k].second;
        }
        // The count comes from what was really kept and not from the limit, as whole pieces may
        // leave part of either half unused.
        ASSERT_EQ(shown, head + LeftOut(total - headCount - tailCount) + tail)
            << "round " << round << ", limit " << limit;
    }
}

// Every character one unit wide, "W" five: lines broken at a width of a few
// units show where each break goes.
struct BreakCase {
    // broken holds the expected text with its line breaks in place.
    const char* name;
    const char* text;
    int width;
    const char* broken;
};
void PrintTo(const BreakCase& c, std::ostream* os) {
    *os << c.name;
}
class Broken : public testing::TestWithParam<BreakCase> {};

TEST_P(Broken, LinesNoWiderThanTheWidth) {
    // Called with a whole character, accents included, so an e with its accent is one unit wide
    // and not two.
    const auto widthOf = [](std::string_view character) { return character == "W" ? 5 : 1; };
    EXPECT_EQ(BrokenForDisplay(GetParam().text, GetParam().width, widthOf), GetParam().broken);
}

// At width 8, "aaa bbb " fills the line and ccc moves down. A run longer than a line is cut
// between characters, but starts on a new line if a space comes before it: "ab ", "cdef", "ghij".
// One space may hang over the end, so "abcd " stands at width 4, and nine spaces after an a break
// into "a" with four and then five. At width 3 a W of five fits nowhere and gets a line to itself,
// as a line must hold at least one character.
INSTANTIATE_TEST_SUITE_P(
    Rule, Broken,
    testing::Values(BreakCase{"FitsAsItIs", "abc def", 7, "abc def"},
                    BreakCase{"AfterTheLastSpaceThatFits", "aaa bbb ccc", 8, "aaa bbb \nccc"},
                    BreakCase{"RunWithoutSpacesBetweenCharacters", "aaaaaaaaaa", 4,
                              "aaaa\naaaa\naa"},
                    BreakCase{"LongRunAfterASpace", "ab cdefghij", 4, "ab \ncdef\nghij"},
                    BreakCase{"OwnLineBreaksStay", "ab\ncdef\r\ngh", 3, "ab\ncde\nf\r\ngh"},
                    BreakCase{"OneSpaceMayEndAFullLine", "abcd efgh", 4, "abcd \nefgh"},
                    BreakCase{"RunOfSpacesBrokenToo", "a         b", 4, "a    \n     \nb"},
                    BreakCase{"CharacterWiderThanALineStandsAlone", "WWaW", 3, "W\nW\na\nW"},
                    BreakCase{"AccentsStayWithTheirLetter",
                              "e\xcc\x81"
                              "e\xcc\x81"
                              "e\xcc\x81",
                              2,
                              "e\xcc\x81"
                              "e\xcc\x81\n"
                              "e\xcc\x81"},
                    BreakCase{"FlagsStayWhole",
                              "\xf0\x9f\x87\xad\xf0\x9f\x87\xba\xf0\x9f\x87\xad\xf0\x9f\x87\xba", 1,
                              "\xf0\x9f\x87\xad\xf0\x9f\x87\xba\n\xf0\x9f\x87\xad\xf0\x9f\x87\xba"},
                    BreakCase{"Empty", "", 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BrokenForDisplay, OnlyLineBreaksAreAdded) {
    std::mt19937 random(7);
    const auto widthOf = [](std::string_view character) {
        // A character is as wide as it has bytes, so line widths can be checked by size.
        return static_cast<int>(character.size());
    };
    for (int round = 0; round < 500; ++round) {
        std::string text;
        // Picks single bytes, a space, an a or either half of the two-byte letter, so whole
        // letters and stray halves mix at random.
        for (int k = random() % 200; k > 0; --k)
            text += " a\xc3\xa1\xf0\x9f\x98\x80"[random() % 4];
        const int width = 1 + static_cast<int>(random() % 30);
        std::string broken = BrokenForDisplay(text, width, widthOf);
        // Goes on while start is no further than the size, so the last line is checked even when
        // it is empty; a search that finds no break ends at the text's end.
        for (std::size_t start = 0, end; start <= broken.size(); start = end + 1) {
            end = std::min(broken.find('\n', start), broken.size());
            std::string_view line(broken.data() + start, end - start);
            // Spaces at a line's end are taken off down to one, and the check below does not count
            // that one, so it is the text before them that is held to the width.
            while (line.ends_with(' ') && line.size() > 1 && line[line.size() - 2] == ' ')
                line.remove_suffix(1);
            // The bound is never below 4, the longest UTF-8 sequence, because a character wider
            // than the width still gets a line of its own.
            ASSERT_LE(static_cast<int>(line.size()) - (line.ends_with(' ') ? 1 : 0),
                      std::max(width, 4))
                << "round " << round;
        }
        // The text was made without line breaks, so every one in the result was added, and taking
        // them out must give the text back.
        std::erase(broken, '\n');
        ASSERT_EQ(broken, text) << "round " << round;
    }
}

TEST(LaidOutForDisplay, WholeWhereItFitsWiderOrShortenedFurtherWhereNot) {
    const auto widthOf = [](std::string_view) { return 1; };
    // One more than the breaks, as the last line has none after it.
    const auto lineCount = [](const std::string& s) {
        return std::count(s.begin(), s.end(), '\n') + 1;
    };
    // 1 + 2000 + 31 = 2032 characters, few enough that the first two layouts expect it whole.
    const std::string message = "'" + std::string(2000, '9') + "' is not a valid integer value.";
    // 100 characters a line: 21 lines.
    EXPECT_EQ(LaidOutForDisplay(message, 100, 200, 21, widthOf),
              BrokenForDisplay(message, 100, widthOf));
    // Fewer fit: the widest lines, 200 characters, give 11.
    EXPECT_EQ(LaidOutForDisplay(message, 100, 200, 11, widthOf),
              BrokenForDisplay(message, 200, widthOf));
    // Fewer still: cut in the middle, its ends kept.
    const std::string fitted = LaidOutForDisplay(message, 100, 200, 5, widthOf);
    // Where exactly it is cut is left open; what counts is that it fits, keeps both ends and says
    // that something is gone.
    EXPECT_LE(lineCount(fitted), 5);
    EXPECT_TRUE(fitted.starts_with("'999")) << fitted;
    EXPECT_TRUE(fitted.ends_with("' is not a valid integer value.")) << fitted;
    EXPECT_NE(fitted.find(" characters left out "), std::string::npos);
    // Past the limit it is cut whatever the screen holds.
    const std::string huge = "'" + std::string(1 << 20, '9') + "' is not a valid integer value.";
    // A thousand lines would be allowed, yet the text is first shortened to the limit and then
    // broken at the narrower width.
    EXPECT_EQ(LaidOutForDisplay(huge, 100, 200, 1000, widthOf),
              BrokenForDisplay(ShortenedForDisplay(huge), 100, widthOf));
}

// The drawn error text: the quoted input isolated (FSI ... PDI), the
// program's words untouched, whatever direction controls the input holds.
struct IsolationCase {
    // drawn is what goes to the screen; text is the message as it was composed.
    const char* name;
    const char* text;
    const char* drawn;
};
void PrintTo(const IsolationCase& c, std::ostream* os) {
    *os << c.name;
}
class Isolation : public testing::TestWithParam<IsolationCase> {};

TEST_P(Isolation, QuotedInputIsIsolated) {
    EXPECT_EQ(IsolatedForDrawing(GetParam().text), GetParam().drawn);
}

// Macros, so they join the literals around them; undefined again after the table. FSI opens an
// isolate, PDI closes one, and RLO and RLI turn the text after them right to left.
#define FSI "\u2068"
#define PDI "\u2069"
#define RLO "\u202e"
#define RLI "\u2067"
// Input without direction controls is left alone, right-to-left letters included. Otherwise the
// quoted part, from the first quote to the last, is wrapped in FSI and PDI. A PDI that closes
// nothing of the input's own would end the wrapping early and is dropped; an RLI left open gets
// its own PDI, hence two at the end. A line break ends every open isolate, so each line is wrapped
// anew. With no quote, or just one, there is no quoted part and the text stays.
INSTANTIATE_TEST_SUITE_P(
    ErrorText, Isolation,
    testing::Values(
        IsolationCase{"PlainInputAsItIs", "'12x' is not a valid integer value.",
                      "'12x' is not a valid integer value."},
        IsolationCase{"RightToLeftLettersAsTheyAre", "'\u05d0\u05d1' is not",
                      "'\u05d0\u05d1' is not"},
        IsolationCase{"EmptyInput", "'' is not a valid integer value.",
                      "'' is not a valid integer value."},
        IsolationCase{"OverrideStaysInside", "'" RLO "5' is not a valid integer value.",
                      "'" FSI RLO "5" PDI "' is not a valid integer value."},
        IsolationCase{"EmbeddingStaysInside", "'\u202ax' is not", "'" FSI "\u202ax" PDI "' is not"},
        IsolationCase{"QuotesInsideTheInput", "'a'" RLO "b' is not a valid integer value.",
                      "'" FSI "a'" RLO "b" PDI "' is not a valid integer value."},
        IsolationCase{"APopBeyondItsOwnIsLeftOut", "'" PDI RLO "5' is not",
                      "'" FSI RLO "5" PDI "' is not"},
        IsolationCase{"AnIsolateLeftOpenIsClosed", "'" RLI "5' is not",
                      "'" FSI RLI "5" PDI PDI "' is not"},
        IsolationCase{"MatchedIsolatesStay", "'" RLI "5" PDI "' is not",
                      "'" FSI RLI "5" PDI PDI "' is not"},
        IsolationCase{"EachLineIsolated", "'" RLO "ab\ncd' is not",
                      "'" FSI RLO "ab" PDI "\n" FSI "cd" PDI "' is not"},
        IsolationCase{"ALineEndsWhatTheInputOpened", "'" RLI "a\r\nb' is not",
                      "'" FSI RLI "a" PDI PDI "\r\n" FSI "b" PDI "' is not"},
        IsolationCase{"NoQuotes", "Out of memory", "Out of memory"},
        IsolationCase{"OneQuote", "don't", "don't"}),
    [](const auto& info) { return std::string(info.param.name); });
#undef FSI
#undef PDI
#undef RLO
#undef RLI

// ---- The accelerator rule ----

struct AcceleratorCase {
    // captions belong to one menu: letters are unique within it and are given out in this order,
    // so the order of the captions matters.
    const char* name;
    std::vector<std::string> captions;
    std::vector<std::string> shown;
};
void PrintTo(const AcceleratorCase& c, std::ostream* os) {
    *os << c.name;
}

class Accelerators : public testing::TestWithParam<AcceleratorCase> {};

TEST_P(Accelerators, FirstFreeDigitOrLetterInOrder) {
    const auto& c = GetParam();
    // Choosing and writing are separate steps: the first gives one choice per caption, which may
    // be none, and the second puts the "&" in. Comparing the written text covers both.
    const auto chosen = AssignAccelerators(c.captions);
    std::vector<std::string> shown;
    for (std::size_t k = 0; k < c.captions.size(); ++k)
        shown.push_back(MnemonicText(c.captions[k], chosen[k]));
    EXPECT_EQ(shown, c.shown);
}

// In the first menu o, e and m go to the first three entries. "min elem" finds m taken and gets i,
// "logaritmikus kereses" finds l and o taken and gets g, and "megszamlalas" passes over m, e and g
// to s. In "-- x" the x is taken and the signs do not count, so it gets none. An ampersand of the
// caption's own is doubled, so that it shows as a character and marks no letter.
INSTANTIATE_TEST_SUITE_P(
    Rule, Accelerators,
    testing::Values(
        AcceleratorCase{"SubmenuOfOneArray",
                        {"osszegzes", "eldontes", "max elem", "min elem", "linearis kereses",
                         "logaritmikus kereses", "megszamlalas"},
                        {"&osszegzes", "&eldontes", "&max elem", "m&in elem", "&linearis kereses",
                         "lo&garitmikus kereses", "meg&szamlalas"}},
        AcceleratorCase{"CaseIsIgnored", {"Alma", "alma", "ALMA"}, {"&Alma", "a&lma", "AL&MA"}},
        AcceleratorCase{"DigitsCount", {"1 egy", "1 ketto"}, {"&1 egy", "1 &ketto"}},
        AcceleratorCase{"SpacesAndSignsAreSkipped", {"- ? x", "-- x"}, {"- ? &x", "-- x"}},
        AcceleratorCase{"NoFreeCharacterGivesNone", {"ab", "ba", "ab"}, {"&ab", "&ba", "ab"}},
        AcceleratorCase{"AmpersandStaysLiteral", {"& b", "&b"}, {"&& &b", "&&b"}},
        AcceleratorCase{"NonAsciiIsSkipped",
                        {"\xc3\xa1"
                         "b"},
                        {"\xc3\xa1"
                         "&b"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- What a box keeps of a paste or a drop ----

struct PasteCase {
    const char* name;
    // Views that carry their length, since some of these texts hold a NUL. In u"1\0002" the escape
    // ends after three octal digits, so the 2 is a character of its own.
    std::u16string_view pasted;
    std::u16string_view kept;
};
void PrintTo(const PasteCase& c, std::ostream* os) {
    *os << c.name;
}

class Pasted : public testing::TestWithParam<PasteCase> {};

TEST_P(Pasted, KeepsTheFirstLine) {
    // The text ends at whichever comes first: a carriage return, a line feed, a NUL or one of the
    // Unicode separators U+2028 and U+2029. "12\r\n34\n56" gives "12", and a break at the very
    // start gives nothing, even with text after it. Tabs, vertical tabs, form feeds and U+0085 end
    // no line here and are kept, as are surrogates, paired or not.
    EXPECT_EQ(FirstLine(GetParam().pasted), GetParam().kept);
}

using namespace std::literals;

// The first four are the pastes the back ends once took each their own way.
INSTANTIATE_TEST_SUITE_P(
    Rule, Pasted,
    testing::Values(PasteCase{"CarriageReturnLineFeedThenLineFeed", u"12\r\n34\n56"sv, u"12"sv},
                    PasteCase{"FirstLineEmpty", u"\n7"sv, u""sv},
                    PasteCase{"NulEndsTheText", u"1\0002"sv, u"1"sv},
                    PasteCase{"TrailingCarriageReturn", u"8\r"sv, u"8"sv},
                    PasteCase{"LoneCarriageReturn", u"7\r8"sv, u"7"sv},
                    PasteCase{"TrailingLineFeed", u"7\n"sv, u"7"sv},
                    PasteCase{"LineFeedBeforeCarriageReturn", u"7\n\r8"sv, u"7"sv},
                    PasteCase{"NulFirst", u"\0007\n8"sv, u""sv},
                    PasteCase{"NulAfterTheLine", u"7\r\0008"sv, u"7"sv},
                    PasteCase{"UnicodeLineSeparator", u"7\u20288"sv, u"7"sv},
                    PasteCase{"UnicodeParagraphSeparator", u"7\u20298"sv, u"7"sv},
                    PasteCase{"OtherControlsAndSpacesStay", u" 1\t2\v3\f4\u00855"sv,
                              u" 1\t2\v3\f4\u00855"sv},
                    PasteCase{"AstralCharacterAndSurrogatesStay", u"\U0001F600\xd800x"sv,
                              u"\U0001F600\xd800x"sv},
                    PasteCase{"Empty", u""sv, u""sv}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Scaling ----

struct ScalingCase {
    // factor is the measured text height over the design's, or nothing where the layout keeps its
    // designed places.
    int ppi;
    int fontHeight;
    std::optional<std::pair<int, int>> factor;
};
void PrintTo(const ScalingCase& c, std::ostream* os) {
    *os << c.ppi << " ppi";
}

class Scaling : public testing::TestWithParam<ScalingCase> {};

// A face whose text height is 13/11 of its character height, as the window font's.
int ModelTextHeight(int fontHeight) {
    // Takes a negative font height, as fonts are given here, and returns a positive text height:
    // -11 gives 13, and -14 gives 14 x 13 / 11 = 16.5, so 17.
    return MulDivRound(-fontHeight, 13, 11);
}

TEST_P(Scaling, FontHeightAndFactorForTheScreen) {
    const auto& c = GetParam();
    // The measure is passed in as a function, so the rule can be tested without a font.
    const TLayoutScale scale = ScaleForScreen(-11, 13, c.ppi, ModelTextHeight);
    EXPECT_EQ(scale.FontHeight, c.fontHeight);
    EXPECT_EQ(scale.Factor, c.factor);
}

// At 120 the font becomes 11 x 120 / 96 = 13.75, so -14, which measures 17 and gives 17 / 13. The
// factor is not reduced: 192 gives 26 / 13 and not 2 / 1. At 103 the font stays at -11 although 11
// x 103 / 96 is 11.8, so that rounding alone does not decide where scaling begins; the step lies
// between 103 and 104.
INSTANTIATE_TEST_SUITE_P(Screens, Scaling,
                         testing::Values(ScalingCase{96, -11, std::nullopt},
                                         ScalingCase{100, -11,
                                                     std::nullopt}, // default font is -11 too
                                         ScalingCase{103, -11, std::nullopt},
                                         ScalingCase{104, -12, std::make_pair(14, 13)},
                                         ScalingCase{120, -14, std::make_pair(17, 13)},
                                         ScalingCase{144, -17, std::make_pair(20, 13)},
                                         ScalingCase{192, -22, std::make_pair(26, 13)}),
                         [](const auto& info) { return std::to_string(info.param.ppi); });

TEST(Scaling, EdgesAreScaledAndRoundedSizeFollows) {
    // Left 440 x 17 / 13 = 575.4 and right 481 x 17 / 13 = 629 give the width 629 - 575 = 54; top
    // 83.7 and bottom 111.2 give 111 - 84 = 27. As edges are rounded and sizes follow from them,
    // two controls that touch in the design still touch when scaled.
    EXPECT_EQ(ScaleBounds({440, 64, 41, 21}, 17, 13), (TBounds{575, 84, 54, 27}));
    EXPECT_EQ(ScaleBounds({16, 72, 49, 13}, 2, 1), (TBounds{32, 144, 98, 26}));
    // Equal numbers above and below change nothing, so no rounding creeps in.
    EXPECT_EQ(ScaleBounds({80, 16, 57, 21}, 13, 13), (TBounds{80, 16, 57, 21}));
    // -13.75 goes to the nearest whole number; the two checks below are exact halves, -16.5 and
    // 2.5, one on either side of zero.
    EXPECT_EQ(MulDivRound(-11, 120, 96), -14);
    EXPECT_EQ(MulDivRound(-11, 144, 96), -17) << "halves round away from zero";
    EXPECT_EQ(MulDivRound(5, 1, 2), 3);
}

} // namespace
