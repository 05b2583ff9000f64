// The rules every back end applies: titles, the error text, accelerators
// and layout scaling. Free of any toolkit, so they run on every platform.
#include "ApplicationTexts.h"
#include "Menus.h"
#include "Scaling.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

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

INSTANTIATE_TEST_SUITE_P(
    FileNames, Titles,
    testing::Values(
#ifdef _WIN32
        TitleCase{"DriveRemoved", "C:DEMO.EXE", "Demo"},
        TitleCase{"WindowsDirectoryRemoved", "C:\\Program Files\\tetelek\\DEMO.EXE", "Demo"},
#else
        TitleCase{"DriveLetterKept", "C:DEMO.EXE", "C:demo"},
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
        TitleCase{"LeadingDotGivesEmpty", "/tmp/.hidden", ""}),
    [](const auto& info) { return std::string(info.param.name); });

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

// Whether `shown` holds a part of `unit` without the rest: with every whole
// unit and the ellipsis taken out, only the filler letters may remain.
bool CutsInside(std::string shown, const std::string& unit) {
    for (const std::string& whole : {unit, std::string("\xe2\x80\xa6")})
        for (std::size_t at; (at = shown.find(whole)) != std::string::npos;)
            shown.erase(at, whole.size());
    return shown.find_first_not_of("ab") != std::string::npos;
}

struct UnitCase {
    const char* name;
    const char* unit;
};

class Shortened : public testing::TestWithParam<UnitCase> {};

TEST_P(Shortened, CutsOnlyBetweenWholeCharacters) {
    // The character at every place around both cuts.
    const std::string unit = GetParam().unit;
    for (std::size_t k = 0; k < 120; ++k) {
        const std::string text = std::string(k, 'a') + unit + std::string(120 - k, 'b');
        const std::string shown = ShortenedForDisplay(text);
        ASSERT_FALSE(CutsInside(shown, unit)) << k << ": " << shown;
        EXPECT_LT(shown.size(), 120u);
    }
}

INSTANTIATE_TEST_SUITE_P(Characters, Shortened,
                         testing::Values(UnitCase{"Astral", "\xf0\x9f\x98\x80"},
                                         UnitCase{"CombiningAccent", "e\xcc\x81"},
                                         UnitCase{"ZwjFamily",
                                                  "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9"},
                                         UnitCase{"Flag", "\xf0\x9f\x87\xad\xf0\x9f\x87\xba"},
                                         UnitCase{"SkinTone", "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShortenedForDisplay, LongTextKeepsItsStartAndEnd) {
    EXPECT_EQ(ShortenedForDisplay("short"), "short");
    // Built by appending: "'" + std::string&& trips a false -Wrestrict in GCC 12.
    std::string message = "'";
    message.append(1 << 20, '1').append("' is not a valid integer value.");
    const std::string shown = ShortenedForDisplay(message);
    EXPECT_LT(shown.size(), 100u);
    EXPECT_EQ(shown.rfind("'111", 0), 0u);
    EXPECT_TRUE(shown.ends_with("' is not a valid integer value."));
    EXPECT_NE(shown.find("\xe2\x80\xa6"), std::string::npos) << "an ellipsis marks the cut";
}

TEST(ShortenedForDisplay, BytesThatAreNotUtf8AreCharactersOfTheirOwn) {
    const std::string text = std::string(200, '\xff');
    EXPECT_EQ(ShortenedForDisplay(text),
              std::string(48, '\xff') + "\xe2\x80\xa6" + std::string(40, '\xff'));
}

// ---- The accelerator rule ----

struct AcceleratorCase {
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
    const auto chosen = AssignAccelerators(c.captions);
    std::vector<std::string> shown;
    for (std::size_t k = 0; k < c.captions.size(); ++k)
        shown.push_back(MnemonicText(c.captions[k], chosen[k]));
    EXPECT_EQ(shown, c.shown);
}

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

// ---- Scaling ----

struct ScalingCase {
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
    return MulDivRound(-fontHeight, 13, 11);
}

TEST_P(Scaling, FontHeightAndFactorForTheScreen) {
    const auto& c = GetParam();
    const TLayoutScale scale = ScaleForScreen(-11, 13, c.ppi, ModelTextHeight);
    EXPECT_EQ(scale.FontHeight, c.fontHeight);
    EXPECT_EQ(scale.Factor, c.factor);
}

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
    EXPECT_EQ(ScaleBounds({440, 64, 41, 21}, 17, 13), (TBounds{575, 84, 54, 27}));
    EXPECT_EQ(ScaleBounds({16, 72, 49, 13}, 2, 1), (TBounds{32, 144, 98, 26}));
    EXPECT_EQ(ScaleBounds({80, 16, 57, 21}, 13, 13), (TBounds{80, 16, 57, 21}));
    EXPECT_EQ(MulDivRound(-11, 120, 96), -14);
    EXPECT_EQ(MulDivRound(-11, 144, 96), -17) << "halves round away from zero";
    EXPECT_EQ(MulDivRound(5, 1, 2), 3);
}

} // namespace
