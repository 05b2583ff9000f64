// The edit box's text without a box: typing, replacing, undo, word and
// character steps, the input method's commits and the first character in
// view. Free of any toolkit, so they run on every platform.
#include "EditText.h"
#include "TextSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// A text with its caret at "|" and any selection between "[" and "]" (the
// caret at the bracket it stands beside), as a box holds it.
TEditText Box(std::u16string_view marked, TCharacterBoundary boundary = CodePointBoundary) {
    // A selection needs both brackets with "|" directly outside one of them, and a text without a
    // selection needs just the "|". The marks are taken out before the text reaches the box, so
    // the characters used as marks cannot be part of a tested text.
    std::u16string text(marked);
    // Both are positions in the text as marked, before anything is erased. What follows corrects
    // them for the marks that stood in front.
    const auto open = text.find(u'[');
    const auto caret = text.find(u'|');
    TEditText box(std::move(boundary));
    if (open == std::u16string::npos) {
        // The caret's index was read before the erase, and no other mark stands before it, so it
        // is the caret's position in the plain text too. SetText leaves the caret of a new text at
        // 0, hence the move after it.
        box.SetText(text.erase(caret, 1));
        box.MoveTo(static_cast<int>(caret), false);
        return box;
    }
    const auto close = text.find(u']');
    // With the caret before "[", erasing it shifts both brackets one to the left, which is the 1
    // subtracted below. With the caret after "]", nothing shifts.
    const bool caretAtEnd = caret > close;
    text.erase(caret, 1);
    // The closing bracket goes before the opening one, so that the opening one's index still holds
    // when its turn comes.
    text.erase(close - (caretAtEnd ? 0 : 1), 1);
    text.erase(open - (caretAtEnd ? 0 : 1), 1);
    box.SetText(text);
    // "1[23]|4" has its brackets at 1 and 4, and the stretch becomes 1 to 3: the end loses one for
    // the erased "[". "1|[23]4" has them at 2 and 5, and with the caret's mark taken off as well
    // the stretch is again 1 to 3.
    const int start = static_cast<int>(open - (caretAtEnd ? 0 : 1));
    const int end = static_cast<int>(close - 1 - (caretAtEnd ? 0 : 1));
    // Select takes the anchor first and the caret second, so a caret before the selection is made
    // by passing the end first.
    if (caretAtEnd)
        box.Select(start, end);
    else
        box.Select(end, start);
    return box;
}

// The reverse of Box: it writes the marks back, so that one string comparison checks the text, the
// selection and the side the caret is on. Without a selection the start and the end are both the
// caret, and the text is split there by a single "|".
std::u16string Marked(const TEditText& box) {
    const std::u16string& text = box.Text();
    const int start = box.SelectionStart();
    const int end = box.SelectionEnd();
    // The caret stands at one end of the selection, so if it is not at the end it is at the start.
    const bool caretAtEnd = box.Caret() == end;
    std::u16string marked = text.substr(0, start);
    if (box.HasSelection()) {
        marked += caretAtEnd ? u"[" : u"|[";
        marked += text.substr(start, end - start);
        marked += caretAtEnd ? u"]|" : u"]";
    } else {
        marked += u'|';
    }
    return marked + text.substr(end);
}

// A letter with the combining accents after it is one character: enough of
// the reader's characters to show the box asks its boundary function.
bool IsAccent(char16_t c) {
    // The block of combining diacritical marks, U+0300 to U+036F. A letter that carries its accent
    // in one code point, such as U+0151, lies outside it and counts as a letter.
    return c >= 0x300 && c < 0x370;
}
// Takes the code point step first and then widens it over accents. In "e", U+0301, "x", a step
// forward from 0 reaches 1, finds the accent there and goes on to 2; a step back from 2 lands on
// the accent at 1 and goes on to 0.
int AccentedBoundary(std::u16string_view stretch, int position, bool forward) {
    int at = CodePointBoundary(stretch, position, forward);
    // A negative answer is no position, so it is handed on before it can be used as an index.
    if (at < 0) return at;
    if (forward) {
        // The bound comes first: accents may run to the very end of the stretch, and the end is
        // then the answer.
        while (at < static_cast<int>(stretch.size()) && IsAccent(stretch[at]))
            ++at;
    } else {
        // Stepping back goes on while the position found is itself an accent, so it ends on the
        // letter that carries the accents, or at 0 if the stretch begins with accents.
        while (at > 0 && IsAccent(stretch[at]))
            at = CodePointBoundary(stretch, at, false);
    }
    return at;
}

using Operation = std::function<void(TEditText&)>;

// One row of the tables below: `before` and `after` are written in the marks of Box and Marked,
// and `operation` is what happens in between.
struct EditCase {
    const char* name;
    const char16_t* before;
    Operation operation;
    const char16_t* after;
};
// googletest finds this overload by the argument's type and prints a failing row by its name, not
// as the raw bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

// The tables of typing, pasting, undoing and toolkit edits share this fixture, and so the one test
// body below. A new case is a new row.
class Edits : public testing::TestWithParam<EditCase> {};

// The box is built anew for the row, so no undo history passes from one row to the next.
TEST_P(Edits, LeaveTheTextCaretAndSelection) {
    TEditText box = Box(GetParam().before);
    GetParam().operation(box);
    EXPECT_EQ(Marked(box), GetParam().after);
}

// The text is copied into the closure, because the operation is kept in the table and runs long
// after the view passed in may have ended.
const auto Type = [](std::u16string_view text) {
    return [text = std::u16string(text)](TEditText& box) { box.Type(text); };
};
const auto Undo = [](TEditText& box) { box.Undo(); };
// Several operations, one after another.
Operation Then(std::vector<Operation> operations) {
    // The operations run on the same box in the order given, so an Undo in the list meets the
    // history the ones before it left. The list is captured by value, since it outlives this call.
    return [operations](TEditText& box) {
        for (const Operation& operation : operations)
            operation(box);
    };
}

// Positions outside the text are brought into it: in "1234", Replace(3, 99) covers 3 to 4 and
// leaves "123x", and Replace(-5, 1) covers 0 to 1. An end before the start replaces nothing, so
// Replace(2, 1) inserts at 2. The lambda at the end makes each row's name part of the test's name,
// so names must be unique in a table and hold letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Typing, Edits,
    testing::Values(
        EditCase{"TypedTextGoesAtTheCaret", u"12|3", Type(u"9"), u"129|3"},
        EditCase{"TypingReplacesTheSelection", u"1[23]|4", Type(u"7"), u"17|4"},
        EditCase{"TypingKeepsTheFirstLine", u"1|", Type(u"2\n3"), u"12|"},
        EditCase{"TypingAnEmptyLineDeletesTheSelection", u"1|[23]4", Type(u"\n5"), u"1|4"},
        EditCase{"DeletingTheSelection", u"1|[23]4", [](TEditText& box) { box.DeleteSelection(); },
                 u"1|4"},
        EditCase{"BackspaceTakesAnAstralCharacterWhole", u"a😀|b",
                 [](TEditText& box) { box.DeleteCharacterBefore(); }, u"a|b"},
        EditCase{"DeleteTakesAnAstralCharacterWhole", u"a|😀b",
                 [](TEditText& box) { box.DeleteCharacterAfter(); }, u"a|b"},
        EditCase{"BackspaceAtTheStartDoesNothing", u"|12",
                 [](TEditText& box) { box.DeleteCharacterBefore(); }, u"|12"},
        EditCase{"DeleteAtTheEndDoesNothing", u"12|",
                 [](TEditText& box) { box.DeleteCharacterAfter(); }, u"12|"},
        EditCase{"ReplaceClampsTheStretch", u"12|34",
                 [](TEditText& box) { box.Replace(3, 99, u"x"); }, u"123x|"},
        EditCase{"ReplaceBeforeTheStart", u"12|34",
                 [](TEditText& box) { box.Replace(-5, 1, u"y"); }, u"y|234"},
        EditCase{"ReplaceWithAnEndBeforeItsStart", u"12|34",
                 [](TEditText& box) { box.Replace(2, 1, u"y"); }, u"12y|34"},
        EditCase{"ReplaceKeepsTheFirstLine", u"12|34",
                 [](TEditText& box) { box.Replace(0, 1, u"8\n0"); }, u"8|234"},
        EditCase{"ANewTextShowsFromItsStart", u"12|3", [](TEditText& box) { box.SetText(u"456"); },
                 u"|456"},
        EditCase{"TheSameTextKeepsTheCaret", u"12|3", [](TEditText& box) { box.SetText(u"123"); },
                 u"12|3"},
        EditCase{"SelectClampsToTheText", u"12|3", [](TEditText& box) { box.Select(-3, 99); },
                 u"[123]|"},
        EditCase{"SelectBackwards", u"12|3", [](TEditText& box) { box.Select(3, 1); }, u"1|[23]"},
        EditCase{"MoveExtendsTheSelection", u"1[2]|3", [](TEditText& box) { box.MoveTo(0, true); },
                 u"|[1]23"},
        EditCase{"DeselectKeepsTheCaret", u"1|[23]", [](TEditText& box) { box.Deselect(); },
                 u"1|23"}),
    [](const auto& info) { return std::string(info.param.name); });

// What pasting keeps: the first line of the clipboard's text, in place of
// the selection (where a line ends is tested in rules_test).
INSTANTIATE_TEST_SUITE_P(
    Pasting, Edits,
    testing::Values(
        EditCase{"LineBreakInTheMiddle", u"1|", [](TEditText& b) { b.Insert(u"2\n3"); }, u"12|"},
        EditCase{"FirstLineEmpty", u"5|", [](TEditText& b) { b.Insert(u"\n8"); }, u"5|"},
        EditCase{"NoLineBreakKeepsAll", u"|", [](TEditText& b) { b.Insert(u"1 2\t3"); },
                 u"1 2\t3|"},
        EditCase{"IntoTheMiddleKeepsWhatFollows", u"a|b", [](TEditText& b) { b.Insert(u"X\nY"); },
                 u"aX|b"},
        EditCase{"OverTheSelection", u"1[23]|4", [](TEditText& b) { b.Insert(u"X"); }, u"1X|4"},
        EditCase{"AnEmptyLineDeletesTheSelection", u"1[23]|4",
                 [](TEditText& b) { b.Insert(u"\n5"); }, u"1|4"}),
    [](const auto& info) { return std::string(info.param.name); });

// Undo takes back the whole last edit (a run of typing, a paste, a
// deletion) and a second undo redoes it.
INSTANTIATE_TEST_SUITE_P(
    Undoing, Edits,
    testing::Values(
        EditCase{"ARunOfTypingIsOneEdit", u"12|", Then({Type(u"3"), Type(u"4"), Undo}), u"12|"},
        EditCase{"UndoTwiceRedoes", u"12|", Then({Type(u"3"), Type(u"4"), Undo, Undo}), u"1234|"},
        EditCase{"ThriceUndoesAgain", u"12|", Then({Type(u"3"), Undo, Undo, Undo}), u"12|"},
        EditCase{"AMoveEndsTheRun", u"|",
                 Then({Type(u"12"), [](TEditText& b) { b.MoveTo(1, false); }, Type(u"3"), Undo}),
                 u"1|2"},
        EditCase{"AMoveToTheSamePlaceEndsTheRun", u"|",
                 Then({Type(u"1"), [](TEditText& b) { b.MoveTo(1, false); }, Type(u"2"), Undo}),
                 u"1|"},
        EditCase{"APasteIsAnEditOfItsOwn", u"|",
                 Then({Type(u"1"), [](TEditText& b) { b.Insert(u"23"); }, Type(u"4"), Undo}),
                 u"123|"},
        EditCase{"UndoOfAPaste", u"|",
                 Then({Type(u"1"), [](TEditText& b) { b.Insert(u"23"); }, Undo}), u"1|"},
        EditCase{"TypingOverASelectionComesBackSelected", u"|[12]",
                 Then({Type(u"3"), Type(u"4"), Undo}), u"|[12]"},
        EditCase{"ADeletedSelectionComesBackSelected", u"12 [34]| 5",
                 Then({[](TEditText& b) { b.DeleteSelection(); }, Undo}), u"12 [34]| 5"},
        EditCase{"RedoOfADeletedSelection", u"12 [34]| 5",
                 Then({[](TEditText& b) { b.DeleteSelection(); }, Undo, Undo}), u"12 | 5"},
        EditCase{"EachBackspaceIsAnEdit", u"12 -34|",
                 Then({[](TEditText& b) { b.DeleteCharacterBefore(); },
                       [](TEditText& b) { b.DeleteCharacterBefore(); }, Undo}),
                 u"12 -3|"},
        EditCase{"AReplacementIsOneEdit", u"|12 34",
                 Then({[](TEditText& b) { b.Replace(0, 0, u"9"); },
                       [](TEditText& b) { b.Replace(1, 2, u"8"); }, Undo}),
                 u"9|12 34"},
        EditCase{"NothingToUndo", u"1|2", Undo, u"1|2"},
        EditCase{"AWrittenTextCannotBeUndone", u"12|",
                 Then({Type(u"3"), [](TEditText& b) { b.SetText(u"7"); }, Undo}), u"|7"},
        EditCase{
            "ANoOpLeavesTheRunGoing", u"1|",
            Then({Type(u"2"), [](TEditText& b) { b.DeleteCharacterAfter(); }, Type(u"3"), Undo}),
            u"1|"},
        EditCase{
            "InputMethodCommitsGoOnTheRun", u"|",
            Then({Type(u"a"), [](TEditText& b) { b.InputMethodCommit(u"b", 0, 0, false); }, Undo}),
            u"|"},
        EditCase{
            "AnInputMethodSelectionLeavesTheRunGoing", u"|",
            Then({Type(u"ab"), [](TEditText& b) { b.InputMethodSelect(2, 2); }, Type(u"c"), Undo}),
            u"|"},
        EditCase{"ASelectionEndsTheRun", u"|",
                 Then({Type(u"ab"), [](TEditText& b) { b.Select(2, 2); }, Type(u"c"), Undo}),
                 u"ab|"},
        EditCase{"AnInputMethodDeletionUndoneLeavesTheCaretWhereItStood", u"ab|cd",
                 Then({[](TEditText& b) { b.InputMethodCommit(u"", 1, 1, false); }, Undo}),
                 u"ab|cd"}),
    [](const auto& info) { return std::string(info.param.name); });

// What a toolkit's own box did, told by the text it left and its caret (the
// page's boxes): one step of undo, typed runs as by Type, the change placed
// where the box made it.
const auto Edited = [](std::u16string_view text, int caret, bool typing) {
    // The caret given is the one after the edit, in the new text. The text is copied, as in Type,
    // since the closure outlives the view.
    return [text = std::u16string(text), caret, typing](TEditText& box) {
        box.Edited(text, caret, typing);
    };
};
// The new text alone does not tell where it changed. Taking one letter from "aaa" leaves "aa"
// whichever letter went, and the caret at 1 says it was the middle one, so undoing and redoing
// ends at "a|a". A text equal to the one in the box makes no edit, whatever the caret.
INSTANTIATE_TEST_SUITE_P(
    ToolkitEdits, Edits,
    testing::Values(
        EditCase{"TheCaretWhereTheBoxLeftIt", u"12|34", Edited(u"1234x", 5, false), u"1234x|"},
        EditCase{"ATypedRunIsOneEdit", u"12|",
                 Then({Edited(u"123", 3, true), Edited(u"1234", 4, true), Undo}), u"12|"},
        EditCase{"ARepeatedLetterGoesOnTheRun", u"aa|",
                 Then({Edited(u"aaa", 3, true), Edited(u"aaaa", 4, true), Undo}), u"aa|"},
        EditCase{
            "APasteEndsTheRun", u"|",
            Then({Edited(u"1", 1, true), Edited(u"12", 2, false), Edited(u"123", 3, true), Undo}),
            u"12|"},
        EditCase{"ABackspaceAmongEqualLettersIsRedoneWhereItWas", u"aa|a",
                 Then({Edited(u"aa", 1, false), Undo, Undo}), u"a|a"},
        EditCase{"ABackspaceUndone", u"aa|a", Then({Edited(u"aa", 1, false), Undo}), u"aa|a"},
        EditCase{"APasteOverTheSelectionUndone", u"1|[23]4",
                 Then({Edited(u"1ab4", 3, false), Undo}), u"1|[23]4"},
        EditCase{"ADeletedSelectionComesBackSelected", u"1[23]|4",
                 Then({Edited(u"14", 1, false), Undo}), u"1[23]|4"},
        EditCase{"AnEditOfNothingIsNone", u"1|2", Then({Edited(u"12", 1, false), Undo}), u"1|2"},
        EditCase{"AnAstralCharacterTyped", u"a|b", Then({Edited(u"a😀b", 3, true), Undo, Undo}),
                 u"a😀|b"}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one box through the states that matter: a written text and a deletion that found nothing
// give no undo, a typed character does, and the next write takes it away again.
TEST(Undo, IsOfferedOnlyAfterAnEdit) {
    TEditText box = Box(u"12|");
    EXPECT_FALSE(box.CanUndo()) << "a written text";
    // The caret stands at the end, so there is no character to take, and an undo step that would
    // change nothing must not be offered.
    box.DeleteCharacterAfter();
    EXPECT_FALSE(box.CanUndo()) << "nothing deleted";
    box.Type(u"3");
    EXPECT_TRUE(box.CanUndo());
    // Writing an empty text over "123" is a write like any other and drops the history with it.
    box.SetText(u"");
    EXPECT_FALSE(box.CanUndo());
}

// The input method's commits and replacements, as a line edit takes them.
struct CommitCase {
    // The row's name, which also ends the test's name.
    const char* name;
    const char16_t* before;
    const char16_t* commit;
    // Where the replaced stretch begins, counted from the caret in UTF-16 units: on "abc|", -1
    // with a length of 1 covers the "c". 0 and 0 replace nothing and commit at the caret.
    int start;
    int length;
    // Tells an empty commit that comes with a composition from one that brings no input at all:
    // with a selection, the first deletes it and the second leaves it.
    bool composing;
    const char16_t* after;
};
// Prints a failing row by its name, as for EditCase.
void PrintTo(const CommitCase& c, std::ostream* os) {
    *os << c.name;
}

class InputMethodCommits : public testing::TestWithParam<CommitCase> {};

// The caret that `start` is counted from is the one marked in `before`, and the same marks show
// where the commit leaves it.
TEST_P(InputMethodCommits, ReplaceAroundTheCaret) {
    const CommitCase& c = GetParam();
    TEditText box = Box(c.before);
    box.InputMethodCommit(c.commit, c.start, c.length, c.composing);
    EXPECT_EQ(Marked(box), c.after);
}

// The length is counted from the start once that has been brought into the text: in "ab|cd", -5
// would be position -3, becomes 0, and a length of 3 takes "abc", leaving "X|d". Past the end, 1
// and 9 take just the "d". With a selection, a commit that also asks for a replacement deletes the
// selection and nothing else, its own text left out. A stretch with an end inside a surrogate pair
// grows to take the pair whole.
INSTANTIATE_TEST_SUITE_P(
    Events, InputMethodCommits,
    testing::Values(
        CommitCase{"Commit", u"ab|c", u"X", 0, 0, false, u"abX|c"},
        CommitCase{"ReplaceTheCharacterBefore", u"abc|", u"X", -1, 1, false, u"abX|"},
        CommitCase{"EmptyCommitDeletesTheCharacterBefore", u"abc|", u"", -1, 1, false, u"ab|"},
        CommitCase{"EmptyCommitDeletesAfterTheCaret", u"ab|cd", u"", 0, 1, false, u"ab|d"},
        CommitCase{"EmptyCommitDeletesAcrossTheCaret", u"ab|cd", u"", -1, 2, false, u"a|d"},
        CommitCase{"EmptyCommitDeletesBeforeTheCaret", u"abc|d", u"", -3, 1, false, u"bc|d"},
        CommitCase{"ReplaceAcrossTheCaret", u"ab|cd", u"XY", -1, 2, false, u"aXY|d"},
        CommitCase{"InsertBeforeTheCaret", u"ab|cd", u"X", -2, 0, false, u"X|abcd"},
        CommitCase{"ReplacementPastTheStart", u"ab|cd", u"X", -5, 3, false, u"X|d"},
        CommitCase{"ReplacementPastTheEnd", u"ab|cd", u"X", 1, 9, false, u"abcX|"},
        CommitCase{"CommitKeepsTheFirstLine", u"a|", u"X\nY", 0, 0, false, u"aX|"},
        CommitCase{"NothingCommitted", u"ab|c", u"", 0, 0, false, u"ab|c"},
        CommitCase{"CommitReplacesTheSelection", u"1[23]|4", u"X", 0, 0, false, u"1X|4"},
        CommitCase{"AReplacementDeletesTheSelectionOnly", u"1[23]|4", u"X", -1, 2, false, u"1|4"},
        CommitCase{"ACompositionDeletesTheSelection", u"1[23]|4", u"", 0, 0, true, u"1|4"},
        CommitCase{"NoInputKeepsTheSelection", u"1[23]|4", u"", 0, 0, false, u"1[23]|4"},
        CommitCase{"AstralCommit", u"a|b", u"😀", 0, 0, false, u"a😀|b"},
        // A line edit splits the character outside the Basic Multilingual
        // Plane; the box takes it whole.
        CommitCase{"ReplacementInsideAnEmoji", u"a😀|b", u"X", -1, 1, false, u"aX|b"},
        CommitCase{"DeletionInsideAnEmoji", u"a😀|b", u"", -1, 1, false, u"a|b"},
        CommitCase{"DeletionEndingInsideAnEmoji", u"a|😀b", u"", 0, 1, false, u"a|b"}),
    [](const auto& info) { return std::string(info.param.name); });

// The input method is given a window of the text that begins at most SurroundingText units before
// the caret, and at 0 when the caret is nearer to the start than that.
TEST(InputMethod, SeesTextAroundTheCaretOnly) {
    TEditText box;
    box.SetText(std::u16string(1000, u'7'));
    box.MoveTo(100, false);
    EXPECT_EQ(box.SurroundingStart(), 0);
    box.MoveTo(900, false);
    EXPECT_EQ(box.SurroundingStart(), 900 - TEditText::SurroundingText);
    // The anchor comes first and the caret second, as in Select. Both lie outside the text here,
    // so both ends of the clamp are tried at once.
    box.InputMethodSelect(-5, 2000);
    EXPECT_EQ(std::pair(box.Anchor(), box.Caret()), std::pair(0, 1000)) << "clamped to the text";
}

// Word steps: from the start by NextWord, and from the end by PreviousWord,
// each stopping at every "|".
struct WordCase {
    // The row's name, used in the test's name as well.
    const char* name;
    // The text and the expected stops in one: Unmarked takes the bars out to get the text, and
    // Stops has to put them back in the same places.
    const char16_t* stops;
};
// Prints a failing row by its name, as for EditCase.
void PrintTo(const WordCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter is a copy, so the row's own text keeps its bars.
std::u16string Unmarked(std::u16string text) {
    std::erase(text, u'|');
    return text;
}

// The text with "|" at each stop of `step` from `from`, until it stops moving.
std::u16string Stops(const std::u16string& text, int from, int (*step)(std::u16string_view, int)) {
    // The starting position is a stop too, so both ends of the text carry a bar. The walk ends
    // when a step returns the position it was given, which the step functions do at the end they
    // move towards; a step that did not would keep this loop running.
    std::vector<int> stops{from};
    for (int at = step(text, from); at != stops.back(); at = step(text, at))
        stops.push_back(at);
    // A walk backwards finds its stops in falling order, and the insertion below needs them
    // rising.
    std::sort(stops.begin(), stops.end());
    // The bars go in from the last stop to the first, because each one shifts what stands behind
    // it. For "12 34" with stops 0, 3 and 5, the bar at 5 goes in first, and 3 and 0 are still
    // right after it.
    std::u16string marked = text;
    for (auto it = stops.rbegin(); it != stops.rend(); ++it)
        marked.insert(marked.begin() + *it, u'|');
    return marked;
}

// googletest puts the table's name in front of this suite's, so the plain tests called Words
// further down form a suite of their own and need no fixture.
class Words : public testing::TestWithParam<WordCase> {};

// Both directions are held to the same bars: the backward walk must stop at the starts of words
// just as the forward one does, not at their ends.
TEST_P(Words, StopAtEachWordAsALineEdit) {
    const std::u16string text = Unmarked(GetParam().stops);
    EXPECT_EQ(Stops(text, 0, NextWordStart), GetParam().stops);
    EXPECT_EQ(Stops(text, static_cast<int>(text.size()), PreviousWordStart), GetParam().stops);
}

// Letters and digits form one kind of word and signs another, and the spaces after a word belong
// to it. So "12 -34" stops before the "-" and again before the "3", while "-.- " is a single word
// with its space. The underscore and U+00A7 count as letters here, not as signs.
INSTANTIATE_TEST_SUITE_P(
    Texts, Words,
    testing::Values(WordCase{"SpacesGoWithTheWordBefore", u"|12 |34 |56|"},
                    WordCase{"ASignIsAWordOfItsOwn", u"|12 |-|34 |+|5|,|6 |x|"},
                    WordCase{"ARunOfSignsIsOneWord", u"|12 |-.- |3|"},
                    WordCase{"SpacesAtTheStartAreAWord", u"|  |12|"},
                    WordCase{"TabsAndNoBreakSpacesAreSpaces", u"|1\t|23\u00a0|45|"},
                    WordCase{"LineSeparatorsAreSpaces", u"|1\u2028|2|"},
                    WordCase{"AccentedLettersAreLetters", u"|\u00e1rv\u00edz |t\u0171r\u0151|"},
                    WordCase{"OtherSignsAreLetters", u"|a_b\u00a7c |d|"}),
    [](const auto& info) { return std::string(info.param.name); });

// The word a double click selects, and the drag after it.
TEST(Words, ADoubleClickSelectsTheWordWithoutTheSpacesAfterIt) {
    // A click in front of a space selects from the word before up to the click: in "12   34",
    // position 3 gives 0 to 3. A click at the end of the text takes the last word, and an empty
    // text gives an empty stretch.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"12 3|45 6", u"12 [345]| 6"},
        {u"12 |-34", u"12 [-]|34"},
        {u"12 |  34", u"[12 ]|  34"},
        {u"12 34|", u"12 [34]|"},
        {u"ab \u00e1r|v\u00edz-t\u0171r\u0151", u"ab [\u00e1rv\u00edz]|-t\u0171r\u0151"},
        {u"|", u"|"},
    };
    for (const auto& [before, after] : cases) {
        // The caret's mark stands for the place of the double click.
        TEditText box = Box(before);
        const auto [from, to] = box.WordAt(box.Caret());
        box.Select(from, to);
        EXPECT_EQ(Marked(box), after);
    }
}

// The word first clicked stays selected whichever way the drag goes. WordAt(4) is "34", 4 to 6.
// Dragged on to 8, the anchor is its start and the caret the end of "56", at 9; dragged back to 3,
// the anchor is its end, 6, and the caret goes to 3.
TEST(Words, ADragAfterADoubleClickSelectsWholeWords) {
    const struct {
        // Positions count in the text without its mark, "12 -34 56 78", where "34" begins at 4 and
        // "56" at 7.
        int word;     // double-clicked at
        int position; // dragged to
        const char16_t* after;
    } cases[] = {
        {4, 8, u"12 -[34 56]| 78"}, // on into "56"
        {8, 1, u"|[12 -34 56] 78"}, // back into "12"
        {4, 5, u"12 -[34]| 56 78"}, // within the word
        {4, 7, u"12 -[34 ]|56 78"}, // to the start of the next: no further
        {4, 3, u"12 |[-34] 56 78"}, // back onto the sign
    };
    for (const auto& c : cases) {
        // A new box for each drag, so that the selection one case leaves cannot help the next.
        TEditText box = Box(u"|12 -34 56 78");
        box.SelectWordsTo(box.WordAt(c.word), c.position);
        EXPECT_EQ(Marked(box), c.after) << c.word << " to " << c.position;
    }
}

// Steps over whole characters, as the boundary function gives them, and
// never through more than a stretch around the position.
TEST(Characters, StepOverWholeCharacters) {
    // Characters of several lengths: "e" with an accent (0 to 2), "x" (2 to 3), a precomposed
    // letter with two more accents (3 to 6) and a surrogate pair (6 to 8).
    const std::u16string text = u"e\u0301x\u0151\u0308\u0301😀";
    std::vector<int> forward{0};
    // The position moves inside the push_back, so the loop has no step of its own and relies on
    // NextCharacter going forward wherever text is left.
    for (int at = 0; at < static_cast<int>(text.size());)
        forward.push_back(at = NextCharacter(text, at, AccentedBoundary));
    EXPECT_EQ(forward, (std::vector<int>{0, 2, 3, 6, 8}));
    // The same boundaries again from the other end. A backward step that stopped among the accents
    // would show up as an extra entry.
    std::vector<int> backward{static_cast<int>(text.size())};
    for (int at = backward.back(); at > 0;)
        backward.push_back(at = PreviousCharacter(text, at, AccentedBoundary));
    EXPECT_EQ(backward, (std::vector<int>{8, 6, 3, 2, 0}));
    // A position outside the text is first brought to its nearer end: 99 counts as 8, from where
    // the step back lands before the pair, at 6.
    EXPECT_EQ(NextCharacter(text, 99, AccentedBoundary), 8) << "past the end";
    EXPECT_EQ(PreviousCharacter(text, 99, AccentedBoundary), 6);
    EXPECT_EQ(PreviousCharacter(text, -1, AccentedBoundary), 0);
}

TEST(Characters, CodePointsNeverSplitASurrogatePair) {
    // The pairs take 1 to 3 and 3 to 5 and stand side by side, so a step that looked at single
    // units could go wrong between them as well as inside them.
    const std::u16string text = u"a😀𝐀b";
    EXPECT_EQ(NextCharacter(text, 1, CodePointBoundary), 3);
    EXPECT_EQ(NextCharacter(text, 3, CodePointBoundary), 5);
    EXPECT_EQ(PreviousCharacter(text, 5, CodePointBoundary), 3);
    EXPECT_EQ(PreviousCharacter(text, 3, CodePointBoundary), 1);
    // A position inside a character goes forward to where the next one starts, 3, not back to 1.
    EXPECT_EQ(CharacterStart(text, 2, CodePointBoundary), 3) << "from inside a pair";
}

// The "e" with its accents covers 1 to 4. From 1, already a start, the answer is 1; from 2 and 3,
// inside it, the answer is 4.
TEST(Characters, TheStartOfACharacterIsTheNextBoundary) {
    const std::u16string text = u"ae\u0301\u0301b";
    const int starts[] = {0, 1, 4, 4, 4, 5};
    // The end of the text is tried too: it counts as a start, though no character follows.
    for (int at = 0; at <= static_cast<int>(text.size()); ++at)
        EXPECT_EQ(CharacterStart(text, at, AccentedBoundary), starts[at]) << at;
    EXPECT_EQ(CharacterStart(text, -3, AccentedBoundary), 0);
    EXPECT_EQ(CharacterStart(text, 99, AccentedBoundary), 5);
}

TEST(Characters, ALongerCharacterIsSteppedInPieces) {
    // One letter with 200 accents is a single character of 201 units by AccentedBoundary, far
    // longer than the stretch a step looks at.
    const std::u16string text = u"a" + std::u16string(200, u'\u0301') + u"b";
    int asked = 0;
    // Passes the question on to AccentedBoundary and keeps the longest stretch it was shown, for
    // the check at the end.
    const TCharacterBoundary counting = [&asked](std::u16string_view stretch, int at, bool ahead) {
        asked = std::max(asked, static_cast<int>(stretch.size()));
        return AccentedBoundary(stretch, at, ahead);
    };
    // Nothing but accents lies within 64 units of either position on the side stepped to, so the
    // boundary function runs to the edge of what it sees. The step gives that edge, which keeps
    // its cost bounded and still moves on.
    EXPECT_EQ(NextCharacter(text, 0, counting), 64);
    EXPECT_EQ(PreviousCharacter(text, 201, counting), 201 - 64);
    EXPECT_LE(asked, 128) << "never more than the stretch around the position";
}

// The first character in view, with characters of known widths: "i" 2
// pixels, "W" 9, accents none, any other 5.
double Width(std::u16string_view text, int from, int to) {
    // Adds up widths unit by unit, so an empty stretch is 0 wide and an accent adds nothing to its
    // letter: "e" with three accents is as wide as "e".
    double width = 0;
    for (int k = from; k < to; ++k)
        width += text[k] == u'i' ? 2 : text[k] == u'W' ? 9 : IsAccent(text[k]) ? 0 : 5;
    return width;
}

// The box here knows characters by AccentedBoundary and gets its widths from Width, so the
// expected positions can be worked out by hand, without a font.
class View : public testing::Test {
protected:
    // Scrolls to the caret with `room` pixels, checking that no stretch
    // measured is longer than could fit.
    void Scroll(int room, double composition = 0) {
        // `composition` is the width in pixels kept free after the caret for text still being
        // composed. The callback measures the box's own text between two positions; the check
        // inside it catches a search that measures a long text from end to end.
        box.ScrollToCaret(room, composition, [this, room](int from, int to) {
            EXPECT_LE(to - from, room + 1) << "measured " << from << " to " << to;
            return Width(box.Text(), from, to);
        });
    }
    // The caret is placed in any case, as writing the text the box already holds would keep the
    // old one. The view follows when Scroll is called.
    void Write(std::u16string_view text, int caret) {
        box.SetText(text);
        box.MoveTo(caret, false);
    }

    TEditText box{AccentedBoundary};
};

TEST_F(View, ACaretInViewKeepsTheView) {
    // The caret is 25 pixels from the start, within the 30, so the view has no reason to move
    // although the text is 50 wide.
    Write(u"0123456789", 5);
    Scroll(30);
    EXPECT_EQ(box.FirstInView(), 0);
}

TEST_F(View, ACaretPastTheRightEdgeBringsTheTextBeforeItIn) {
    // At 5 pixels each, six characters fill the 30 pixels before the caret: 20 - 6 = 14.
    Write(u"01234567890123456789", 20);
    Scroll(30);
    EXPECT_EQ(box.FirstInView(), 14) << "six characters of 5 pixels";
    // The caret at 16 is 10 pixels into a view that starts at 14. Moving the view here would make
    // the text jump under a caret that was visible already.
    box.MoveTo(16, false);
    Scroll(30);
    EXPECT_EQ(box.FirstInView(), 14) << "in view: the view stays";
    box.MoveTo(3, false);
    Scroll(30);
    EXPECT_EQ(box.FirstInView(), 3) << "a caret before the view starts it";
}

TEST_F(View, NarrowCharactersFitMore) {
    // Ten "i" take 20 of the 21 pixels and a "W" would make it 29, so the view starts at 4. With
    // the wide letters last, two take 18 and a third would make 27: 14 - 2 = 12.
    Write(u"WWWWiiiiiiiiii", 14);
    Scroll(21);
    EXPECT_EQ(box.FirstInView(), 4);
    Write(u"iiiiiiiiiiWWWW", 14);
    Scroll(21);
    EXPECT_EQ(box.FirstInView(), 12);
}

TEST_F(View, TheCompositionTakesRoomAfterTheCaret) {
    // Of the 30 pixels the composition takes 10, leaving 20 for four characters before the caret:
    // 20 - 4 = 16.
    Write(u"01234567890123456789", 20);
    Scroll(30, 10);
    EXPECT_EQ(box.FirstInView(), 16);
}

TEST_F(View, TheViewMovesBackToFillTheBoxAsTheEndIsDeleted) {
    // The caret stays visible as the end is deleted, so it alone would not move the view. What
    // moves it is the room left free on the right: after k deletions the text is 20 - k long and
    // its last six characters fill the box, down to a start of 0 from k = 14 on.
    Write(u"01234567890123456789", 20);
    Scroll(30);
    for (int k = 1; k <= 15; ++k) {
        box.DeleteCharacterBefore();
        Scroll(30);
        EXPECT_EQ(box.FirstInView(), std::max(0, 20 - k - 6)) << k;
    }
}

TEST_F(View, NeverStartsInsideACharacter) {
    // The "e" is at 1 and its accents at 2 to 4, so the view may start at 1 or 5 but not between.
    // The four digits after it take 20 pixels and the "e" makes 25, one more than the first room
    // allows.
    Write(u"0e\u0301\u0301\u03011234", 9);
    Scroll(24); // 4 characters and 4 pixels
    EXPECT_EQ(box.FirstInView(), 5) << "not among the accents of the e";
    Scroll(25);
    EXPECT_EQ(box.FirstInView(), 1) << "the e fits with its accents";
    // From a start of 1 the caret no longer fits. A start at 2 would save the 5 pixels of the "e"
    // but leave its accents on their own.
    Scroll(24);
    EXPECT_EQ(box.FirstInView(), 5) << "and goes whole";
}

TEST_F(View, NoRoomShowsFromTheCaret) {
    // Not even one character fits before the caret, so the view starts at the caret itself and not
    // past it.
    Write(u"0123456789", 7);
    Scroll(0);
    EXPECT_EQ(box.FirstInView(), 7);
}

TEST_F(View, ANewTextShowsFromItsStart) {
    // The view stands at 14 before the new text. There is no Scroll after SetText, so the write
    // itself must bring the view back to 0.
    Write(u"01234567890123456789", 20);
    Scroll(30);
    box.SetText(u"abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(box.FirstInView(), 0);
}

TEST_F(View, EndsWhereEnoughCharactersFillThePixels) {
    // The view starts at 0 and ends 16 characters past one for each pixel: 30 + 16 = 46. For 300
    // pixels the text's own end, 100, comes first.
    Write(std::u16string(100, u'7'), 0);
    EXPECT_EQ(box.ViewEnd(30), 46) << "a character a pixel, and a few more";
    EXPECT_EQ(box.ViewEnd(300), 100);
    // The same sum gives -5 + 16 = 11, among the accents of the "e" at 10, and the end moves on to
    // 13, where the next character starts.
    Write(u"0123456789e\u0301\u03012", 0);
    EXPECT_EQ(box.ViewEnd(-5), 13) << "at the end of a character";
}

TEST_F(View, ADragPastTheLeftEdgeReachesAsFarBeforeTheView) {
    // Puts the view at 94, six characters before the end. The distances below are counted from
    // there to the left, at 5 pixels a character.
    Write(std::u16string(100, u'7'), 100);
    Scroll(30);
    ASSERT_EQ(box.FirstInView(), 94);
    const auto width = [this](int from, int to) { return Width(box.Text(), from, to); };
    // Two characters reach 10 pixels, short of 12, so a third is taken: 94 - 3 = 91. 15 pixels are
    // met exactly by the same three, half a pixel already takes one, and 1000 is more than the 470
    // there are and ends at 0.
    EXPECT_EQ(box.BeforeView(12, width), 91) << "the first 3 characters reach 12 pixels";
    EXPECT_EQ(box.BeforeView(15, width), 91);
    EXPECT_EQ(box.BeforeView(0.5, width), 93);
    EXPECT_EQ(box.BeforeView(1000, width), 0);
}

// A seeded sweep of edits and moves: after each, the caret is in view, the
// view starts at a character, and it moves back to fill the box whenever
// the end of the text is in view.
TEST_F(View, AfterAnyEditTheCaretIsInViewAndTheBoxFull) {
    // With a fixed seed, and the remainder of the raw numbers in place of a library's
    // distribution, the same edits come on every platform, and the k in a failure's message can be
    // reached again.
    std::mt19937 random(21);
    // A usual, a narrow and a wide character, one with an accent, and eight digits that fill the
    // 40 pixels exactly in one edit.
    const std::u16string pieces[] = {u"7", u"i", u"W", u"e\u0301", u"77777777"};
    const int room = 40;
    for (int k = 0; k < 3000; ++k) {
        // Typing has two of the five chances and deleting one, so the text tends to grow past the
        // box.
        switch (random() % 5) {
        case 0:
        case 1:
            box.Type(pieces[random() % 5]);
            break;
        case 2:
            box.DeleteCharacterBefore();
            break;
        case 3:
            // The + 1 lets the caret reach the end of the text. A random position may fall between
            // a letter and its accent, and CharacterStart moves it on to the next character.
            box.MoveTo(box.CharacterStart(static_cast<int>(random() % (box.Size() + 1))), false);
            break;
        case 4:
            box.Undo();
            break;
        }
        Scroll(room);
        const std::u16string& text = box.Text();
        const int first = box.FirstInView();
        // A position is the start of a character just when CharacterStart gives it back unchanged.
        ASSERT_EQ(box.CharacterStart(first), first) << k;
        ASSERT_LE(first, box.Caret()) << k;
        // The caret is in view if the text from the view's start up to it fits. A view that starts
        // at the caret passes in any case.
        ASSERT_TRUE(Width(text, first, box.Caret()) <= room || first == box.Caret()) << k;
        // The end of the text is in view and something is hidden on the left. Then one more
        // character on that side must be too much for the room, or the box would show a gap it
        // could fill.
        if (first > 0 && Width(text, first, box.Size()) <= room) {
            const int before = box.PreviousCharacter(first);
            ASSERT_GT(Width(text, before, box.Size()), room)
                << k << ": the box could show more of the end";
        }
    }
}

// What a screen reader hears of the text, and where the caret stands when it
// does: "insert 0 12 @2".
class Heard : public testing::Test {
protected:
    // Writes down each change as the box reports it. The caret is read inside the callback, so the
    // tests also check that the box has placed it before it tells of the change.
    Heard() {
        box.OnChanged = [this](int at, std::u16string_view removed, std::u16string_view inserted) {
            // Turns each UTF-16 unit into one char, which is right for ASCII, so the texts written
            // in these tests keep to that.
            const auto utf8 = [](std::u16string_view text) {
                std::string ascii;
                for (const char16_t c : text)
                    ascii += static_cast<char>(c);
                return ascii;
            };
            // The side that is empty names the change: nothing removed is an insertion, nothing
            // inserted a removal, and with both present it is an update.
            const std::string kind = removed.empty() ? "insert " + utf8(inserted)
                                     : inserted.empty()
                                         ? "remove " + utf8(removed)
                                         : "update " + utf8(removed) + " > " + utf8(inserted);
            const std::string where = " at " + std::to_string(at);
            heard.push_back(kind + where + " @" + std::to_string(box.Caret()));
        };
    }
    // Hands over what was heard and leaves the list empty, so an expectation covers the changes
    // since the last Take and a change reported twice shows up.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }

    TEditText box;
    std::vector<std::string> heard;
};

using Events = std::vector<std::string>;

// One box goes through all the steps, and each expectation rests on the text and the caret the
// steps before it left. A step added in the middle changes what follows.
TEST_F(Heard, EveryChangeOnceWithTheCaretWhereItLeavesIt) {
    box.SetText(u"12 -34");
    EXPECT_EQ(Take(), (Events{"insert 12 -34 at 0 @0"})) << "a program's write";
    box.SetText(u"12 -34");
    EXPECT_EQ(Take(), Events{}) << "the same text again";
    // Selecting changes no text, so the list below holds the removal alone.
    box.Select(4, 6);
    box.DeleteSelection();
    EXPECT_EQ(Take(), (Events{"remove 34 at 4 @4"}));
    // The two letters are heard one by one as they are typed, though they form one run for undo.
    box.Type(u"5");
    box.Type(u"6");
    EXPECT_EQ(Take(), (Events{"insert 5 at 4 @5", "insert 6 at 5 @6"}));
    box.Undo();
    EXPECT_EQ(Take(), (Events{"remove 56 at 4 @4"})) << "the run, undone whole";
    // The second undo redoes the run: "56" comes back as one insertion, with the caret after it at
    // 6.
    box.Undo();
    EXPECT_EQ(Take(), (Events{"insert 56 at 4 @6"}));
    // The text is "12 -56" here and the selection is "2 " with its space, which is why the
    // expected strings have two spaces in a row.
    box.Select(1, 3);
    box.Type(u"x");
    EXPECT_EQ(Take(), (Events{"update 2  > x at 1 @2"}));
    box.Undo();
    EXPECT_EQ(Take(), (Events{"update x > 2  at 1 @3"}));
    // Backspace at 0 finds nothing to delete. Had it been kept as an edit, the undo after it would
    // take back nothing; instead it redoes the "x" over "2 ".
    box.MoveTo(0, false);
    box.DeleteCharacterBefore();
    box.Undo();
    EXPECT_EQ(Take(), (Events{"update 2  > x at 1 @2"})) << "a no-op is no edit";
    // The caret is at 2 in "1x-56", so -2 with a length of 1 is the "1" at 0. The caret stays
    // behind the "x", which is now position 1.
    box.InputMethodCommit(u"", -2, 1, false);
    EXPECT_EQ(Take(), (Events{"remove 1 at 0 @1"}));
    // A program's write is told as one change of the whole text, with no search for the part that
    // differs.
    box.SetText(u"7");
    EXPECT_EQ(Take(), (Events{"update x-56 > 7 at 0 @0"}));
}

} // namespace
