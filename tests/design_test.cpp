// The tests' table of the designed window (design.tsv) against the program's
// own window definition and the layer's accelerator rule: a change to either
// side shows here, not as a wrong expectation in a back end's test. Which
// box each command writes is held to the handlers in window_test.cpp.
#include "Accelerators.h"
#include "DesignTable.h"
#include "FormDefinition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

// Compares the designed table, read through Design(), with Form1Definition field by field, so
// neither side can move alone. Sizes are asserted before a loop indexes both sides with the same
// k, so a missing row stops the test instead of reading past an end. Labels are matched in
// definition order and boxes in tab order, while menu letters are worked out again by
// AssignAccelerators from the defined captions. The last test looks at the table alone and checks
// that the result boxes its commands name fit its own list of boxes.
extern const TFormDef Form1Definition;

namespace {

TEST(Design, WindowIsTheDefinedOne) {
    const TDesignedWindow& window = Design().Window;
    EXPECT_EQ(window.Name, Form1Definition.Name);
    EXPECT_EQ(window.Left, Form1Definition.Left);
    EXPECT_EQ(window.Top, Form1Definition.Top);
    EXPECT_EQ(window.Width, Form1Definition.Width);
    EXPECT_EQ(window.Height, Form1Definition.Height);
    EXPECT_EQ(window.Caption, Form1Definition.Caption);
}

TEST(Design, LabelsAreTheDefinedOnesInOrder) {
    const std::vector<TDesignedLabel>& labels = Design().Labels;
    ASSERT_EQ(labels.size(), Form1Definition.Labels.size());
    for (std::size_t k = 0; k < labels.size(); ++k) {
        const TLabelDef& defined = Form1Definition.Labels[k];
        EXPECT_EQ(labels[k].Name, defined.Name);
        EXPECT_EQ(labels[k].Left, defined.Left) << defined.Name;
        EXPECT_EQ(labels[k].Top, defined.Top) << defined.Name;
        EXPECT_EQ(labels[k].Width, defined.Width) << defined.Name;
        EXPECT_EQ(labels[k].Height, defined.Height) << defined.Name;
        EXPECT_EQ(labels[k].Caption, defined.Caption) << defined.Name;
        EXPECT_EQ(labels[k].Box, defined.FocusControl) << defined.Name;
    }
}

TEST(Design, BoxesAreTheDefinedOnesInTabOrder) {
    // Sorted as a copy, because the definition is const and keeps its own order. The stable sort
    // leaves boxes of equal TabOrder in the order they are defined.
    std::vector<TEditDef> defined = Form1Definition.Edits;
    std::stable_sort(defined.begin(), defined.end(),
                     [](const TEditDef& a, const TEditDef& b) { return a.TabOrder < b.TabOrder; });
    const std::vector<TDesignedBox>& boxes = Design().Boxes;
    ASSERT_EQ(boxes.size(), defined.size());
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        EXPECT_EQ(boxes[k].Name, defined[k].Name) << "tab stop " << k;
        EXPECT_EQ(boxes[k].Left, defined[k].Left) << defined[k].Name;
        EXPECT_EQ(boxes[k].Top, defined[k].Top) << defined[k].Name;
        EXPECT_EQ(boxes[k].Width, defined[k].Width) << defined[k].Name;
        EXPECT_EQ(boxes[k].Height, defined[k].Height) << defined[k].Name;
    }
}

// Each letter is the one the rule gives the caption among its siblings, and
// the caption's first of that letter: the tests underline that one.
template <class Entry>
void ExpectMenuMatches(const std::vector<Entry>& table, const std::vector<TMenuItemDef>& defined,
                       const std::string& where) {
    // A failed ASSERT returns from this helper but not from the test that called it.
    ASSERT_EQ(table.size(), defined.size()) << where;
    std::vector<std::string> captions;
    for (const TMenuItemDef& item : defined)
        captions.push_back(item.Caption);
    const std::vector<std::size_t> accelerators = AssignAccelerators(captions);
    for (std::size_t k = 0; k < table.size(); ++k) {
        EXPECT_EQ(table[k].Name, defined[k].Name) << where;
        EXPECT_EQ(table[k].Caption, defined[k].Caption) << where;
        const std::string& caption = defined[k].Caption;
        // An index at or past the caption's end means that the rule found no letter. This has to
        // be asserted before the index is used to read the caption below.
        ASSERT_LT(accelerators[k], caption.size()) << caption << " has no accelerator";
        // The table holds its letters in upper case. The cast to unsigned char keeps toupper
        // defined for the bytes of accented UTF-8 letters, which may be negative as char.
        EXPECT_EQ(table[k].Letter,
                  std::toupper(static_cast<unsigned char>(caption[accelerators[k]])))
            << caption;
        const char lower =
            static_cast<char>(std::tolower(static_cast<unsigned char>(table[k].Letter)));
        // The search is for the lower-case form: with letter A in "bar a" the index has to be 1,
        // not 4.
        EXPECT_EQ(caption.find(lower), accelerators[k]) << caption;
    }
}

TEST(Design, MenuHasTheDefinedEntriesAndTheLettersTheRuleGives) {
    const std::vector<TDesignedBar>& bars = Design().Bars;
    ExpectMenuMatches(bars, Form1Definition.Menu.Items, "the bar");
    // Bounded by both sizes, since the loop still runs after the helper has reported bars of
    // different length.
    for (std::size_t k = 0; k < bars.size() && k < Form1Definition.Menu.Items.size(); ++k)
        ExpectMenuMatches(bars[k].Entries, Form1Definition.Menu.Items[k].Items, bars[k].Name);
}

TEST(Design, EachCommandWritesADesignedBoxOtherThanTheInputs) {
    std::vector<std::string> seen;
    for (const TDesignedBar& bar : Design().Bars) {
        for (const TDesignedEntry& entry : bar.Entries) {
            const auto& boxes = Design().Boxes;
            EXPECT_TRUE(
                std::any_of(boxes.begin(), boxes.end(),
                            [&](const TDesignedBox& box) { return box.Name == entry.ResultBox; }))
                << entry.Name << " writes " << entry.ResultBox;
            // Counted before the name is added, so the first command to name a box finds 0 and a
            // second one finds 1.
            EXPECT_EQ(std::count(seen.begin(), seen.end(), entry.ResultBox), 0)
                << entry.ResultBox << " is written by two commands";
            seen.push_back(entry.ResultBox);
        }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Edit2"), 0) << "the searched value";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Edit10"), 0) << "the other sequence";
}

} // namespace
