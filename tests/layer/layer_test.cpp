// The public classes as every back end shares them, on a back end of plain
// data: the order a window is built in, binding by name, scaling, the menu's
// accelerators, the title and the error display. Free of any toolkit, so
// they run on every platform.
#include "Application.h"
#include "FakeNative.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TetelekProgram.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

// Stands in the global namespace beside TBounds, because GoogleTest finds a type's printer by
// argument-dependent lookup. A failed comparison then reads "16,24 24x13" rather than raw bytes.
void PrintTo(const TBounds& b, std::ostream* os) {
    *os << b.Left << "," << b.Top << " " << b.Width << "x" << b.Height;
}

namespace {

// The smallest window in which a wrong order or a wrong binding shows. The last field of a label
// names its box, and the last number of an edit is its place in the tab order, so First (1) and
// Second (0) trade places between definition and tab order. The labels' designed width of 10 fits
// neither caption, which shows that widths are measured and not taken from here.
const TFormDef Definition = {
    .Name = "Small",
    .ClassName = "TSmall",
    .Left = 10,
    .Top = 20,
    .Width = 300,
    .Height = 200,
    .Caption = "Small",
    .FontName = "MS Sans Serif",
    .FontHeight = -11,
    .PixelsPerInch = 96,
    .TextHeight = 13,
    .OnCreate = "FormCreate",
    .Labels = {{"Label1", 16, 24, 10, 13, "elso", "Second"},
               {"Label2", 16, 64, 10, 13, "masodik", "First"}},
    // Defined in the other order than the tab order.
    .Edits = {{"First", 80, 16, 57, 21, 1}, {"Second", 80, 56, 57, 21, 0}},
    .Menu = {"MainMenu1",
             {{"egy1",
               "egy",
               "",
               {{"ketto1", "ketto", "ketto1Click", {}}, {"harom1", "harom", "", {}}}},
              {"elem1", "elem", "", {}}}},
};

// A form as the program writes one: fields and handlers only.
class TSmall : public TForm {
public:
    // Load matches the names in Definition with the addresses of the fields and with the handlers,
    // so a name spelled differently here binds nothing. The handlers capture this, so the form
    // must stay at its address while they can be called. harom1 and elem1 are in the definition
    // without a field here and are still built.
    explicit TSmall(TNotifyEvent onKetto = {}) : onKetto_(std::move(onKetto)) {
        Load(Definition, {{{"Label1", &Label1},
                           {"Label2", &Label2},
                           {"First", &First},
                           {"Second", &Second},
                           {"MainMenu1", &MainMenu1},
                           {"egy1", &egy1},
                           {"ketto1", &ketto1}},
                          {{"FormCreate", [this](TObject* sender) { FormCreate(sender); }},
                           {"ketto1Click", [this](TObject* sender) { onKetto_(sender); }}}});
    }

    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* First = nullptr;
    TEdit* Second = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* egy1 = nullptr;
    TMenuItem* ketto1 = nullptr;

    // The cast is unchecked: it holds because these tests run on the back end whose windows are
    // TFakeWindow.
    TFakeWindow& Window() const { return static_cast<TFakeWindow&>(*Native()); }

private:
    // Looks at one label, one box and one submenu entry, so the log line tells whether all three
    // kinds were bound before the handler ran.
    void FormCreate(TObject*) {
        // Everything is built and bound when the creation handler runs.
        FakeLog.push_back(std::string("create ") +
                          (Label1 && First && ketto1 ? "bound" : "unbound"));
    }
    TNotifyEvent onKetto_;
};

// Base of the parameterized suites below too, so they start from the same reset state.
class Layer : public testing::Test {
protected:
    // FakeScreen and FakeLog are globals that outlive a test. Without the reset, a resolution or
    // path set by one test would change the next, and the exact log comparisons would see older
    // lines.
    void SetUp() override {
        FakeScreen = {};
        FakeLog.clear();
    }
    const TProgramIdentity& program = TetelekProgram;
};

TEST_F(Layer, BuildsLabelsThenBoxesInTabOrderThenTheMenuThenRunsTheCreationHandler) {
    TApplication application(program);
    // Drops the line the application logs when it is constructed, so the comparison holds the
    // form's own steps and nothing else.
    FakeLog.clear();
    TSmall form;
    EXPECT_EQ(FakeLog,
              (std::vector<std::string>{"window Small", "label Label1", "label Label2",
                                        "box Second", "box First", "menu bar", "caption egy1 &egy",
                                        "caption elem1 e&lem", "font -11", "create bound"}));
    // The fake window keeps its boxes in creation order, which is tab order: boxes[0] is Second
    // although First is defined before it.
    EXPECT_EQ(form.Window().firstFocus, form.Window().boxes[0].get()) << "first in tab order";
    EXPECT_EQ(form.Second->Native(), form.Window().boxes[0].get());
    EXPECT_EQ(form.First->Native(), form.Window().boxes[1].get());
    // The link goes by the box's name and not by position: Label1 is the first label and names
    // Second, which is boxes[0] only through its tab order.
    EXPECT_EQ(form.Window().labels[0]->namedBox, form.Window().boxes[0].get())
        << "Label1 names Second";
    EXPECT_EQ(form.Window().labels[1]->namedBox, form.Window().boxes[1].get());
    EXPECT_EQ(form.Caption(), "Small");
}

TEST_F(Layer, ASubmenusAcceleratorsAreGivenTheFirstTimeItOpens) {
    TApplication application(program);
    TSmall form;
    FakeLog.clear();
    // The second opening must add nothing to the log: the letters are chosen once and kept. The
    // bar's own captions got theirs while the form was built, before the log was cleared.
    form.MainMenu1->SubmenuOpening(*form.egy1);
    form.MainMenu1->SubmenuOpening(*form.egy1);
    EXPECT_EQ(FakeLog,
              (std::vector<std::string>{"caption ketto1 &ketto", "caption harom1 &harom"}));
}

// The bar names entries by id, depth first: egy1 0, ketto1 1, harom1 2,
// elem1 3.
TEST_F(Layer, TheBarReportsChoicesAndOpeningsByEntry) {
    TApplication application(program);
    int runs = 0;
    TSmall form([&](TObject*) { ++runs; });
    // Plays the part of the native bar, which knows entries by number and reports through this
    // sink.
    TMenuSink& sink = form.Window().bar->sink;
    FakeLog.clear();
    sink.SubmenuOpening(0);
    sink.EntryChosen(1);
    // Neither an entry without a handler (harom1) nor an id past the last one (3) may run anything
    // or fail, so runs stays at 1.
    sink.EntryChosen(2); // no handler
    sink.EntryChosen(4); // no such entry
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(FakeLog,
              (std::vector<std::string>{"caption ketto1 &ketto", "caption harom1 &harom"}));
}

TEST_F(Layer, ABoxIsWrittenOnlyWhenItsTextChanges) {
    TApplication application(program);
    TSmall form;
    const TFakeEdit& box = *form.Window().boxes[0];
    form.Second->SetText("12");
    form.Second->SetText("12");
    // Two calls with "12" make one write; the empty text then differs from "12" and makes the
    // second.
    EXPECT_EQ(box.writes, 1) << "the same text keeps the box's undo";
    form.Second->SetText("");
    EXPECT_EQ(box.writes, 2);
    EXPECT_EQ(form.Second->Text(), "");
}

// Expected results for one screen resolution. The bounds are left, top, width and height, and the
// extent is the right and bottom edge the controls reach together.
struct ScaleCase {
    const char* name;
    int ppi;
    int fontHeight;
    TBounds label1, second;
    int width, height; // the controls' extent
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}
class Scale : public Layer, public testing::WithParamInterface<ScaleCase> {};

// Labels fit their captions (six pixels a character at height 11 on the
// fake face), boxes their font (text height + 8); places follow the measured
// text height over the design's.
TEST_P(Scale, LabelsFitTheirCaptionsBoxesTheirFontPlacesTheTextHeight) {
    const ScaleCase& c = GetParam();
    // Set before the form is built, since the bounds checked below are the ones it gets while
    // loading.
    FakeScreen.PixelsPerInch = c.ppi;
    TApplication application(program);
    TSmall form;
    EXPECT_EQ(form.Window().fontHeight, c.fontHeight);
    EXPECT_EQ(form.Window().labels[0]->bounds, c.label1);
    EXPECT_EQ(form.Window().boxes[0]->bounds, c.second);
    EXPECT_EQ(form.Window().extentWidth, c.width);
    EXPECT_EQ(form.Window().extentHeight, c.height);
}

// At 144, Label1 moves to 16 x 20 / 13 = 24.6, so 25, and its four characters take 4 x 6 x 17 / 11
// = 37 pixels. The box starts at 80 x 20 / 13 = 123 and is 20 + 8 = 28 high. The extent is 123 +
// 88 = 211 wide; its height of 118 comes from Label2, at 98 with height 20, and not from the box,
// which ends at 86 + 28 = 114.
INSTANTIATE_TEST_SUITE_P(
    Screens, Scale,
    testing::Values(ScaleCase{"AsDesigned", 96, -11, {16, 24, 24, 13}, {80, 56, 57, 21}, 137, 77},
                    // -17 measures 20 where the design has 13: places x 20 / 13.
                    ScaleCase{"At144", 144, -17, {25, 37, 37, 20}, {123, 86, 88, 28}, 211, 118}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Layer, ALabelsNewCaptionResizesItOnceAndOnlyWhenItChanges) {
    TApplication application(program);
    TSmall form;
    form.Label1->SetCaption("egy ketto");
    EXPECT_EQ(form.Window().labels[0]->text, "egy ketto");
    // Nine characters of six pixels make 54; the place and the height stay.
    EXPECT_EQ(form.Window().labels[0]->bounds, (TBounds{16, 24, 54, 13}));
    // Written straight into the fake label, so a needless second write by SetCaption would replace
    // it and show.
    form.Window().labels[0]->text = "changed behind the layer's back";
    form.Label1->SetCaption("egy ketto");
    EXPECT_EQ(form.Window().labels[0]->text, "changed behind the layer's back")
        << "same caption: nothing";
}

struct TitleCase {
    const char* name;
    const char* path;
    const char* title;
};
void PrintTo(const TitleCase& c, std::ostream* os) {
    *os << c.name;
}
class Title : public Layer, public testing::WithParamInterface<TitleCase> {};

TEST_P(Title, ComesFromTheFileOrElseTheProgramsName) {
    // Must precede the application, which settles its title while it is constructed: the title is
    // already in the first log line.
    FakeScreen.ExecutablePath = GetParam().path;
    TApplication application(program);
    EXPECT_EQ(application.Title(), GetParam().title);
    EXPECT_EQ(FakeLog.front(), std::string("application ") + GetParam().title);
}

// DEMO.EXE is cut at the dot and lower-cased after its first letter. With an empty path there is
// no file name to use, and the title falls back to the program's own name.
INSTANTIATE_TEST_SUITE_P(Files, Title,
                         testing::Values(TitleCase{"FileName", "/x/DEMO.EXE", "Demo"},
                                         TitleCase{"Unknown", "", "tetelek"}),
                         [](const auto& info) { return std::string(info.param.name); });

// raise is a plain function pointer, so the lambdas in the table may capture nothing.
struct ErrorCase {
    const char* name;
    void (*raise)();
    const char* shown;
};
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}
class Errors : public Layer, public testing::WithParamInterface<ErrorCase> {};

// Whatever a command raises stops at the dispatch and reaches the error box
// by the text rule; the next command runs.
TEST_P(Errors, StopAtTheDispatchAndShowByTheTextRule) {
    TApplication application(program);
    int runs = 0;
    TSmall form([&](TObject*) {
        // Raises on the first click alone. The second click has to reach the handler again and log
        // no further error, which shows that the dispatch survived the first.
        if (++runs == 1) GetParam().raise();
    });
    FakeLog.clear();
    form.ketto1->Click();
    form.ketto1->Click();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(FakeLog, std::vector<std::string>{std::string("error ") + GetParam().shown});
}

// Covers an exception of the layer, one of the standard library, a thrown value that is no
// exception at all and so has no text of its own, and a message that already ends in a dot and
// gets no second one.
INSTANTIATE_TEST_SUITE_P(
    Raised, Errors,
    testing::Values(
        ErrorCase{"Conversion", [] { StrToInt("12x"); }, "'12x' is not a valid integer value."},
        ErrorCase{"StandardError", [] { throw std::runtime_error("Disk full"); }, "Disk full."},
        ErrorCase{"NoStandardError", [] { throw 42; }, "Unknown error."},
        ErrorCase{"EndsInADot", [] { throw Exception("Done."); }, "Done."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Layer, AnErrorDisplayThatFailsStopsThereToo) {
    TApplication application(program);
    TSmall form([](TObject*) { StrToInt("x"); });
    // Takes the place of the error box and fails in turn, so a second exception arises while the
    // first is being handled.
    application.OnException = [](const std::exception&) { throw std::bad_alloc(); };
    testing::internal::CaptureStderr();
    form.ketto1->Click(); // nothing escapes
    // What reaches standard error is the text of the display's own failure, not that of the
    // conversion error it was called for.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "std::bad_alloc\n");
}

TEST_F(Layer, RunShowsTheFirstFormCreated) {
    TApplication application(program);
    TSmall* first = nullptr;
    TSmall* second = nullptr;
    application.CreateForm(first);
    application.CreateForm(second);
    // Both forms are named Small, so the log line below cannot tell them apart; this check does.
    EXPECT_EQ(application.MainForm(), first);
    FakeLog.clear();
    EXPECT_EQ(application.Run(), 0);
    EXPECT_EQ(FakeLog, std::vector<std::string>{"run Small"});
}

} // namespace
