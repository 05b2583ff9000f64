/*
 * Drives a real TForm1 through its menu actions and compares the text left in its edit boxes with
 * answers worked out by hand from one fixed sequence of ten digits. The fixture builds a form for
 * each test, swaps in that sequence and gathers reported exceptions in a list, so a test types or
 * sets an input, triggers a command, then reads boxes and errors. Later tests hold the commands to
 * the design table and to a random run checked against standard algorithms. The last test needs no
 * form: it posts events that throw and checks that the event loop survives them.
 */
#include "Application.h"
#include "DesignTable.h"
#include "Menus.h"
#include "QtControls.h"
#include "QtForms.h"
#include "QtMenus.h"
#include "QtStdCtrls.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "Unit1.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>

namespace {

// A main window over a known sequence, with errors collected instead of shown.
class Form1Test : public testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm1>();
        // Must follow construction, because the constructor fills the sequence with digits of its
        // own. The expected texts below depend on these values and their order: they add up to 39,
        // and 9 stands at 2 and again at 6.
        form->sorozat.tomb = {3, 9, 0, 3, 5, 9, 1, 3, 2, 4}; // 3 at 1, 4, 8; max 9 at 2
        // From here a failed command adds one line to errors, so a test can count failures as well
        // as read their text.
        Application->OnException = [this](const std::exception& e) {
            errors.emplace_back(MessageOf(e));
        };
    }
    void TearDown() override {
        // The handler holds this fixture's pointer, so it is removed before the fixture goes away.
        // The form is destroyed next, since its own window would otherwise fail the check for
        // leftover top-level windows.
        Application->OnException = nullptr;
        form.reset();
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "a window was left behind";
    }

    void TypeSearched(const QString& text) {
        // Emptied first because key clicks add to the text already in the box; a second call would
        // otherwise search for both texts joined.
        form->Edit2->SetText("");
        QTest::keyClicks(QtOf(form->Edit2), text);
    }
    // The path a menu choice takes: the entry's action, then its click.
    void Choose(TMenuItem* item) const { MenuAction(form.get(), item)->trigger(); }

    // The commands that work on the fixed sequence alone or with the searched value. osszegzes1
    // and maxelem1 ignore Edit2; the other three convert its text each time they run.
    std::vector<TMenuItem*> Commands() const {
        return {form->osszegzes1, form->eldontes1, form->maxelem1, form->megszamlalas1,
                form->lineariskereses1};
    }

    // The menu entry of that name.
    TMenuItem* Item(const std::string& name) const {
        // Looks exactly two levels down, at the entries directly under each bar, so an entry in a
        // deeper submenu would not be found.
        for (const auto& bar : form->MainMenu1->Items())
            for (const auto& item : bar->Items())
                if (item->Name() == name) return item.get();
        // ADD_FAILURE marks the test as failed but does not stop it, so the caller has to check
        // for null before using the result.
        ADD_FAILURE() << "no menu entry " << name;
        return nullptr;
    }

    // The order matters: tests address boxes by index, with Edit2 at 1 and Edit10 at 9, and match
    // these indexes to the design table's box list.
    std::vector<TEdit*> AllBoxes() const {
        return {form->edit1,  form->Edit2,  form->Edit3, form->Edit4, form->Edit5,
                form->Edit6,  form->Edit7,  form->Edit8, form->Edit9, form->Edit10,
                form->Edit11, form->Edit12, form->Edit13};
    }

    // A snapshot of the texts in AllBoxes() order; comparing two snapshots shows whether a command
    // touched any box, inputs included.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (TEdit* box : AllBoxes())
            texts.push_back(box->Text());
        return texts;
    }

    std::unique_ptr<TForm1> form;
    std::vector<std::string> errors;
};

TEST_F(Form1Test, CreationFillsTheSequenceAndLeavesEveryBoxEmpty) {
    // A second form beside the fixture's, because the fixture has already replaced the sequence
    // its own form was created with.
    TForm1 fresh;
    EXPECT_EQ(fresh.sorozat.i, 11);
    for (std::int32_t v : fresh.sorozat.tomb)
        EXPECT_TRUE(v >= 0 && v <= 9) << v;
    for (TEdit* box :
         {fresh.edit1, fresh.Edit2, fresh.Edit3, fresh.Edit4, fresh.Edit5, fresh.Edit6})
        EXPECT_EQ(box->Text(), "");
}

TEST_F(Form1Test, EachCommandWritesItsOwnBox) {
    TypeSearched("3");
    Choose(form->osszegzes1);
    EXPECT_EQ(form->edit1->Text(), "39");
    Choose(form->eldontes1);
    EXPECT_EQ(form->Edit3->Text(), "vanik ilyen elem");
    Choose(form->maxelem1);
    EXPECT_EQ(form->Edit4->Text(), "9") << "the value, not its position";
    Choose(form->megszamlalas1);
    EXPECT_EQ(form->Edit5->Text(), "3");
    Choose(form->lineariskereses1);
    EXPECT_EQ(form->Edit6->Text(), "1");
    EXPECT_TRUE(errors.empty());
}

TEST_F(Form1Test, SearchedValueIsReadAtEachCommand) {
    // Leading spaces are accepted and $ marks a hexadecimal number. The 2 is the ninth element,
    // and 9 is found at its first position, 2, though it occurs twice.
    TypeSearched("  2");
    Choose(form->lineariskereses1);
    EXPECT_EQ(form->Edit6->Text(), "9");
    TypeSearched("$9");
    Choose(form->lineariskereses1);
    EXPECT_EQ(form->Edit6->Text(), "2");
    Choose(form->megszamlalas1);
    EXPECT_EQ(form->Edit5->Text(), "2");
}

TEST_F(Form1Test, AnAbsentValueAnswersNoneEverywhere) {
    TypeSearched("3");
    Choose(form->lineariskereses1);
    ASSERT_EQ(form->Edit6->Text(), "1");

    // Hexadecimal 10 converts without error but lies outside the digits in the sequence, so this
    // tests a missing value and not a bad one. Positions count from 1, which leaves 0 free to mean
    // not found.
    TypeSearched("0x0a");
    Choose(form->eldontes1);
    Choose(form->megszamlalas1);
    Choose(form->lineariskereses1);
    EXPECT_EQ(form->Edit3->Text(), "nincs ilyen elem");
    EXPECT_EQ(form->Edit5->Text(), "0");
    EXPECT_EQ(form->Edit6->Text(), "0") << "an earlier position must not stand as the answer";
}

TEST_F(Form1Test, AFailedConversionChangesNothingAndReportsTheText) {
    TypeSearched("3");
    for (TMenuItem* item : Commands())
        Choose(item);
    const auto before = Boxes();
    // A copy, not a reference, so the comparison after the failed commands can show a change.
    const TSorozat sequence = form->sorozat;

    // The percent sign checks that the typed text reaches the message as it is and is not taken as
    // a format.
    TypeSearched("5 %s");
    const auto typed = Boxes();
    for (TMenuItem* item : {form->eldontes1, form->megszamlalas1, form->lineariskereses1}) {
        Choose(item);
        EXPECT_EQ(Boxes(), typed) << item->Name();
    }
    EXPECT_EQ(errors, std::vector<std::string>(3, "'5 %s' is not a valid integer value"));
    EXPECT_EQ(form->sorozat.tomb, sequence.tomb);
    // Skips edit1 and Edit2; the latter was retyped between the two snapshots and must differ.
    // From Edit3 on, the answers of the earlier successful commands have to be still there.
    EXPECT_EQ(std::vector<std::string>(before.begin() + 2, before.end()),
              std::vector<std::string>(typed.begin() + 2, typed.end()));

    TypeSearched("9");
    Choose(form->megszamlalas1);
    EXPECT_EQ(form->Edit5->Text(), "2") << "the next command works";
}

TEST_F(Form1Test, RightAfterStartOnlyTheWholeSequenceCommandsWork) {
    Choose(form->osszegzes1);
    Choose(form->maxelem1);
    EXPECT_TRUE(errors.empty());
    Choose(form->eldontes1);
    EXPECT_EQ(errors, std::vector<std::string>{"'' is not a valid integer value"});
}

TEST_F(Form1Test, TheSameCommandTwiceWritesTheSameText) {
    TypeSearched("9");
    for (TMenuItem* item : Commands()) {
        Choose(item);
        const auto first = Boxes();
        Choose(item);
        EXPECT_EQ(Boxes(), first) << item->Name();
    }
}

TEST_F(Form1Test, TextTypedIntoAResultBoxStaysUntilItsOwnCommand) {
    QTest::keyClicks(QtOf(form->Edit4), "mine");
    TypeSearched("3");
    Choose(form->osszegzes1);
    Choose(form->megszamlalas1);
    EXPECT_EQ(form->Edit4->Text(), "mine");
    Choose(form->maxelem1);
    EXPECT_EQ(form->Edit4->Text(), "9");
}

// ---- The commands of the sorted sequence and of the other sequence ----

TEST_F(Form1Test, SortedSequenceCommandsWriteTheirOwnBoxes) {
    TypeSearched("3");
    Choose(form->minelem1);
    EXPECT_EQ(form->Edit7->Text(), "0");
    // The sorted order is only shown: the form's own sequence is compared at the end and must keep
    // its order. In sorted order the 3s stand at 4, 5 and 6, which is why the search may answer
    // any of them.
    Choose(form->buborek1);
    EXPECT_EQ(form->Edit9->Text(), "0 1 2 3 3 3 4 5 9 9");
    Choose(form->logaritmikus);
    const std::string at = form->Edit8->Text();
    EXPECT_TRUE(at == "4" || at == "5" || at == "6") << at; // any of the three 3s
    TypeSearched("8");
    Choose(form->logaritmikus);
    EXPECT_EQ(form->Edit8->Text(), "0");
    EXPECT_EQ(form->sorozat.tomb, (std::array<std::int32_t, 10>{3, 9, 0, 3, 5, 9, 1, 3, 2, 4}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(Form1Test, SetCommandsReadTheOtherSequence) {
    // Reads as 12, 9, -1, 3, 9, 12. The union lists the form's distinct values in order of first
    // appearance, then the new ones, 12 and -1, as typed. The third command gives the same nine
    // values in ascending order.
    form->Edit10->SetText("  12 9 -1  $3 9 12 ");
    Choose(form->unio1);
    EXPECT_EQ(form->Edit11->Text(), "3 9 0 5 1 2 4 12 -1");
    Choose(form->metszet1);
    EXPECT_EQ(form->Edit12->Text(), "3 9") << "in the hidden order";
    Choose(form->osszefuttatas1);
    EXPECT_EQ(form->Edit13->Text(), "-1 0 1 2 3 4 5 9 12");
    form->Edit10->SetText("7 8");
    Choose(form->metszet1);
    EXPECT_EQ(form->Edit12->Text(), "nincs kozos elem");
    EXPECT_TRUE(errors.empty());
}

// One bad text for Edit10: name becomes the test's suffix, and quoted is the part of text that the
// error message must repeat.
struct BadOtherSequence {
    const char* name;
    std::string text;
    std::string quoted;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadOtherSequence& c, std::ostream* os) {
    *os << c.name;
}

class SetCommandErrors : public Form1Test, public testing::WithParamInterface<BadOtherSequence> {};

TEST_P(SetCommandErrors, QuoteTheFirstBadValueAndChangeNothing) {
    // A valid run first fills the three result boxes, so that a later failure that cleared or
    // overwrote them would show.
    form->Edit10->SetText("1 2");
    for (TMenuItem* item : {form->unio1, form->metszet1, form->osszefuttatas1})
        Choose(item);
    ASSERT_TRUE(errors.empty());
    form->Edit10->SetText(GetParam().text);
    // Taken after the bad text is set, so the snapshot already holds it and any difference comes
    // from the commands.
    const auto before = Boxes();
    const std::vector<std::string> results{form->Edit11->Text(), form->Edit12->Text(),
                                           form->Edit13->Text()};
    for (TMenuItem* item : {form->unio1, form->metszet1, form->osszefuttatas1})
        Choose(item);
    EXPECT_EQ(errors, std::vector<std::string>(3, "'" + GetParam().quoted +
                                                      "' is not a valid integer value"));
    EXPECT_EQ(Boxes(), before);
    EXPECT_EQ((std::vector<std::string>{form->Edit11->Text(), form->Edit12->Text(),
                                        form->Edit13->Text()}),
              results);
}

// Only spaces separate values, so 1, tab, 2 is a single bad value and is quoted whole. In "1 3q
// 2x" the first bad value, 3q, is reported and 2x is not. 2147483648 is one above the largest
// 32-bit signed integer.
INSTANTIATE_TEST_SUITE_P(
    OtherSequence, SetCommandErrors,
    testing::Values(BadOtherSequence{"Empty", "", ""}, BadOtherSequence{"SpacesOnly", "   ", "   "},
                    BadOtherSequence{"FirstBadValueIsQuoted", "1 3q 2x", "3q"},
                    BadOtherSequence{"OutOfRange", "5 2147483648", "2147483648"},
                    BadOtherSequence{"TabIsNoSeparator", "1\t2", "1\t2"},
                    BadOtherSequence{"PercentStaysACharacter", "4 %s", "%s"}),
    [](const auto& info) { return std::string(info.param.name); });

// The design table's result boxes, held to the handlers.
TEST_F(Form1Test, EveryCommandWritesOnlyItsOwnBox) {
    TypeSearched("3");
    form->Edit10->SetText("1 2");
    std::vector<std::pair<TMenuItem*, int>> owners;
    const std::vector<TDesignedBox>& designed = Design().Boxes; // in tab order, as AllBoxes()
    for (const TDesignedBar& bar : Design().Bars) {
        for (const TDesignedEntry& entry : bar.Entries) {
            // Finds the box the design table names for this entry; its place in the table serves
            // below as an index into Boxes(), which holds only while both lists run in the same
            // order.
            const auto box = std::find_if(designed.begin(), designed.end(),
                                          [&](const auto& b) { return b.Name == entry.ResultBox; });
            TMenuItem* item = Item(entry.Name);
            // Both checks stop the test before the iterator or the pointer is used.
            ASSERT_NE(box, designed.end()) << entry.ResultBox;
            ASSERT_NE(item, nullptr);
            owners.emplace_back(item, static_cast<int>(box - designed.begin()));
        }
    }
    // Guards against a table that lost entries, which would let the loop below pass while testing
    // less. A new menu command has to raise this number.
    ASSERT_EQ(owners.size(), 11u);
    for (const auto& [item, box] : owners) {
        // Every box gets a marker before each command, then the two inputs get valid values.
        // Afterwards the owner's box must have lost its x and the other result boxes must have
        // kept theirs.
        for (TEdit* edit : AllBoxes())
            edit->SetText("x");
        form->Edit2->SetText("3");
        form->Edit10->SetText("1 2");
        Choose(item);
        const auto texts = Boxes();
        for (int k = 0; k < static_cast<int>(texts.size()); ++k) {
            if (k == 1 || k == 9) continue; // the two input boxes
            if (k == box) {
                EXPECT_NE(texts[static_cast<std::size_t>(k)], "x") << item->Name();
            } else {
                EXPECT_EQ(texts[static_cast<std::size_t>(k)], "x")
                    << item->Name() << " wrote box " << k;
            }
        }
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Form1Test, LongAndOddInputGivesTheErrorAndNothingElse) {
    // The texts cover great length, bytes outside ASCII, format signs and control characters. The
    // last literal is split in two because a hexadecimal escape would otherwise take the 5 as one
    // more digit.
    for (const std::string& text :
         {std::string(70000, '1'), std::string("\xc3\xa1rv\xc3\xadzt\xc5\xb1r\xc5\x91"),
          std::string("%n%n%s%x"),
          std::string("\x01\x02"
                      "5")}) {
        errors.clear();
        form->Edit2->SetText(text);
        EXPECT_EQ(form->Edit2->Text(), text) << "the box keeps the whole text";
        Choose(form->megszamlalas1);
        // Has to be an ASSERT, since front() on an empty vector is undefined.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors.front(), "'" + text + "' is not a valid integer value");
    }
}

} // namespace

namespace {

// Many commands with any kind of input: the answers stay consistent with an
// independent reading of the sequence, and nothing but conversion errors
// ever reaches the error display.
TEST_F(Form1Test, TenThousandCommandsWithValidAndInvalidInput) {
    // The fixed seed, with plain remainders instead of a library distribution, draws the same
    // commands and inputs on each run, so a failure can be repeated.
    std::mt19937 random(7);
    const std::vector<std::string> inputs{"3",    "  9",        "$0",       "-1",
                                          "0x5",  "",           "5 ",       "abc",
                                          "%s%n", "2147483648", "\xc3\xa9", std::string(3000, '4')};
    std::vector<TMenuItem*> commands = Commands();
    commands.push_back(form->minelem1);
    // A reference to the form's live sequence, so the expected answers follow whatever it holds
    // when they are computed.
    const auto& tomb = form->sorozat.tomb;
    std::size_t expectedErrors = 0;
    for (int n = 0; n < 10000; ++n) {
        const std::string& input = inputs[random() % inputs.size()];
        TMenuItem* command = commands[random() % commands.size()];
        form->Edit2->SetText(input);
        Choose(command);

        // Stays empty when the text does not convert. Only EConvertError is caught here; another
        // exception type would fail the test.
        std::optional<std::int32_t> x;
        try {
            x = StrToInt(input);
        } catch (const EConvertError&) {
        }
        const bool needsValue = command == form->eldontes1 || command == form->megszamlalas1 ||
                                command == form->lineariskereses1;
        // An error is due only when the command reads the searched value. A bad text with
        // osszegzes1, maxelem1 or minelem1 must raise nothing.
        if (needsValue && !x) ++expectedErrors;
        if (command == form->megszamlalas1 && x) {
            const auto count = std::count(tomb.begin(), tomb.end(), *x);
            ASSERT_EQ(form->Edit5->Text(), IntToStr(static_cast<std::int32_t>(count)));
        }
        if (command == form->lineariskereses1 && x) {
            // The iterator distance counts from 0 and the box from 1: the first 9 is at distance
            // 1, so the box shows 2. A missing value gives 0.
            const auto at = std::find(tomb.begin(), tomb.end(), *x);
            ASSERT_EQ(
                form->Edit6->Text(),
                IntToStr(at == tomb.end() ? 0 : static_cast<std::int32_t>(at - tomb.begin() + 1)));
        }
    }
    EXPECT_EQ(errors.size(), expectedErrors);
    // These two answers depend on the sequence alone, so ten thousand mixed commands must leave
    // them as they were for the original digits.
    EXPECT_EQ(form->edit1->Text(), "39");
    EXPECT_EQ(form->Edit4->Text(), "9");
}

} // namespace

namespace {
// Whatever an event handler of the layer raises stops where Qt delivers the
// event: the error display shows it, and the event loop goes on.
class Raising : public QObject {
public:
    bool event(QEvent* event) override {
        // Other event types go to the base class, so only the posted User events throw.
        if (event->type() != QEvent::User) return QObject::event(event);
        // The first User event throws a standard exception and later ones an int, which has no
        // message of its own and is expected to be reported as "Unknown error".
        if (++raised == 1) throw std::runtime_error("raised in an event");
        throw 42;
    }
    int raised = 0;
};

TEST(EventDelivery, AnExceptionFromAnyEventStopsAtTheDispatchAndTheLoopGoesOn) {
    std::vector<std::string> errors;
    Application->OnException = [&](const std::exception& e) { errors.emplace_back(MessageOf(e)); };
    Raising target;
    // Both events wait in the queue, which takes ownership of them, until the loop runs below. The
    // second is delivered only if the first exception did not end the dispatch.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    bool later = false;
    // The timer can fire only while the loop is running, so later becoming true shows that
    // processing continued.
    QTimer::singleShot(0, [&] { later = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return later; }, 5000));
    // Cleared before the function returns, because the handler refers to the local errors vector
    // and Application outlives it.
    Application->OnException = nullptr;
    EXPECT_EQ(target.raised, 2);
    EXPECT_EQ(errors, (std::vector<std::string>{"raised in an event", "Unknown error"}));
}
} // namespace
