#include "Graphics.h"
#include "Menus.h"
#include "Scaling.h"
#include "StdCtrls.h"
#include "Unit1.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class Form1Layout : public testing::Test {
protected:
    void SetUp() override { form = std::make_unique<TForm1>(); }
    void TearDown() override {
        form.reset();
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "a window was left behind";
    }
    void ShowActive() {
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    std::vector<TEdit*> Edits() const {
        return {form->edit1,  form->Edit2,  form->Edit3, form->Edit4, form->Edit5,
                form->Edit6,  form->Edit7,  form->Edit8, form->Edit9, form->Edit10,
                form->Edit11, form->Edit12, form->Edit13};
    }
    std::unique_ptr<TForm1> form;
};

TEST_F(Form1Layout, WindowHasItsDesignedPlaceSizeAndCaption) {
    EXPECT_EQ(form->Caption(), "Form1");
    EXPECT_EQ(form->pos(), QPoint(200, 106));
    EXPECT_EQ(form->size(), QSize(530, 476)) << "no frame here: the window takes the outer size";
    EXPECT_EQ(form->minimumSize(), QSize(0, 0));
}

TEST_F(Form1Layout, BoxesStandWhereDesignedWithTheFontsHeight) {
    const std::vector<QRect> expected{{72, 64, 65, 21},    {80, 16, 57, 21},    {232, 16, 57, 21},
                                      {208, 64, 57, 21},   {400, 16, 49, 21},   {440, 64, 41, 21},
                                      {208, 112, 57, 21},  {440, 112, 41, 21},  {112, 160, 369, 21},
                                      {112, 208, 369, 21}, {112, 256, 369, 21}, {112, 304, 369, 21},
                                      {112, 352, 369, 21}};
    const auto edits = Edits();
    for (std::size_t k = 0; k < edits.size(); ++k) {
        EXPECT_EQ(edits[k]->geometry(), expected[k]) << edits[k]->objectName().toStdString();
        EXPECT_EQ(edits[k]->Text(), "");
    }
}

TEST_F(Form1Layout, LabelsHoldTheirCaptionsAndEndBeforeTheirBoxes) {
    struct Row {
        TLabel* label;
        QPoint at;
        const char* caption;
        TEdit* box;
    };
    for (const Row& row : std::vector<Row>{
             {form->Label1, {16, 72}, "osszegzes", form->edit1},
             {form->Label2, {16, 24}, "keresett elem", form->Edit2},
             {form->Label3, {152, 24}, "van illyen elem?", form->Edit3},
             {form->Label4, {160, 72}, "max elem", form->Edit4},
             {form->Label5, {296, 24}, "hany ilyen elem van?", form->Edit5},
             {form->Label6, {280, 72}, "hanyadik ez az elem a sorozatban", form->Edit6},
             {form->Label7, {160, 120}, "min elem", form->Edit7},
             {form->Label8, {280, 120}, "hanyadik a rendezett sorozatban", form->Edit8},
             {form->Label9, {16, 168}, "rendezett sorozat", form->Edit9},
             {form->Label10, {16, 216}, "masik sorozat", form->Edit10},
             {form->Label11, {16, 264}, "unio", form->Edit11},
             {form->Label12, {16, 312}, "metszet", form->Edit12},
             {form->Label13, {16, 360}, "osszefuttatas", form->Edit13}}) {
        EXPECT_EQ(row.label->pos(), row.at) << row.caption;
        EXPECT_EQ(row.label->Caption(), row.caption);
        EXPECT_EQ(row.label->height(), 13) << row.caption;
        EXPECT_LE(row.label->x() + row.label->width(), row.box->x() + 2) << row.caption;
        EXPECT_EQ(row.label->focusPolicy(), Qt::NoFocus);
    }
}

TEST_F(Form1Layout, MenuHasItsEntriesInOrder) {
    auto captions = [](const auto& items) {
        std::vector<std::string> names;
        for (const auto& item : items)
            names.push_back(item->Name() + ":" + item->Caption());
        return names;
    };
    EXPECT_EQ(captions(form->MainMenu1->Items()),
              (std::vector<std::string>{"egytomb1:egy tomb", "tobbtomb1:tobb tomb",
                                        "rendezes1:rendezes"}));
    EXPECT_EQ(captions(form->egytomb1->Items()),
              (std::vector<std::string>{
                  "osszegzes1:osszegzes", "eldontes1:eldontes", "maxelem1:max elem",
                  "minelem1:min elem", "lineariskereses1:linearis kereses",
                  "logaritmikus:logaritmikus kereses", "megszamlalas1:megszamlalas"}));
    EXPECT_EQ(captions(form->tobbtomb1->Items()),
              (std::vector<std::string>{"unio1:unio", "metszet1:metszet",
                                        "osszefuttatas1:osszefuttatas"}));
    EXPECT_EQ(captions(form->rendezes1->Items()), (std::vector<std::string>{"buborek1:buborek"}));
    EXPECT_EQ(form->menuBar()->actions().size(), 3);
}

QStringList ActionTexts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions)
        texts << action->text();
    return texts;
}

TEST_F(Form1Layout, BarAcceleratorsAtOnceSubmenuOnesOnFirstOpening) {
    EXPECT_EQ(ActionTexts(form->menuBar()->actions()),
              (QStringList{"&egy tomb", "&tobb tomb", "&rendezes"}));
    QMenu* submenu = form->egytomb1->Submenu();
    EXPECT_EQ(submenu->actions().front()->text(), "osszegzes") << "not before the first opening";

    emit submenu->aboutToShow();
    EXPECT_EQ(ActionTexts(submenu->actions()),
              (QStringList{"&osszegzes", "&eldontes", "&max elem", "m&in elem", "&linearis kereses",
                           "lo&garitmikus kereses", "meg&szamlalas"}));
    emit form->tobbtomb1->Submenu()->aboutToShow();
    EXPECT_EQ(ActionTexts(form->tobbtomb1->Submenu()->actions()),
              (QStringList{"&unio", "&metszet", "&osszefuttatas"}));
    emit form->rendezes1->Submenu()->aboutToShow();
    EXPECT_EQ(form->buborek1->Action()->text(), "&buborek");
}

TEST_F(Form1Layout, FocusStartsInTheSumBoxAndTabWrapsBothWays) {
    ShowActive();
    EXPECT_EQ(QApplication::focusWidget(), form->edit1);
    const auto edits = Edits();
    for (std::size_t k = 1; k <= edits.size(); ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), edits[k % edits.size()]) << k;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), form->Edit13);
}

TEST_F(Form1Layout, TabSelectsTheWholeTextAClickDoesNot) {
    form->Edit2->SetText("12");
    form->Edit3->SetText("nincs ilyen elem");
    ShowActive();
    QTest::keyClick(form->edit1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->Edit2);
    EXPECT_EQ(form->Edit2->selectedText(), "12");
    QTest::mouseClick(form->Edit3, Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_EQ(QApplication::focusWidget(), form->Edit3);
    EXPECT_FALSE(form->Edit3->hasSelectedText());
    EXPECT_FALSE(form->Edit2->hasSelectedText()) << "the selection goes with the focus";
}

TEST_F(Form1Layout, ReactivationGivesTheFocusBack) {
    ShowActive();
    form->Edit4->setFocus(Qt::MouseFocusReason);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), form->Edit4);
}

TEST_F(Form1Layout, ScrollBarsFollowTheClientArea) {
    ShowActive();
    QScrollArea* box = form->ScrollBox();
    EXPECT_EQ(form->ContentExtent(), QSize(481, 373));
    EXPECT_FALSE(box->horizontalScrollBar()->isVisible()) << "the designed size shows everything";
    EXPECT_FALSE(box->verticalScrollBar()->isVisible());
    form->resize(300, 450);
    QApplication::processEvents();
    EXPECT_TRUE(box->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(box->verticalScrollBar()->isVisible());

    QScrollBar* bar = box->horizontalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), 8);
    bar->setValue(0);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), std::min(box->viewport()->width(), bar->maximum()));
    EXPECT_FALSE(bar->hasTracking()) << "content moves when the thumb is released";

    form->resize(500, 300);
    QApplication::processEvents();
    EXPECT_TRUE(box->verticalScrollBar()->isVisible());

    form->resize(600, 476);
    QApplication::processEvents();
    EXPECT_FALSE(box->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(box->verticalScrollBar()->isVisible());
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

TEST(Scaling, RealFontIsMeasuredLikeTheDesign) {
    // The substitute face has the designed text height at the designed size.
    const TLayoutScale scale = ScaleForScreen(
        -11, 13, 120, [](int h) { return TextHeight(WindowFont("MS Sans Serif", h)); });
    ASSERT_TRUE(scale.Factor.has_value());
    EXPECT_GT(scale.Factor->first, 13);
    EXPECT_EQ(TextHeight(WindowFont("MS Sans Serif", -11)), 13);
}

} // namespace

namespace {

TEST_F(Form1Layout, ScreenReadersNameEachBoxByItsLabel) {
    const std::vector<std::pair<TEdit*, QString>> expected{
        {form->edit1, "osszegzes"},
        {form->Edit2, "keresett elem"},
        {form->Edit3, "van illyen elem?"},
        {form->Edit4, "max elem"},
        {form->Edit5, "hany ilyen elem van?"},
        {form->Edit6, "hanyadik ez az elem a sorozatban"},
        {form->Edit10, "masik sorozat"},
        {form->Edit13, "osszefuttatas"}};
    for (const auto& [box, name] : expected) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), name);
    }
}

} // namespace

namespace {

TEST_F(Form1Layout, MenuKeysBelongToTheBar) {
    ShowActive();
    QTest::keyClicks(form->edit1, "5");
    for (Qt::Key key : {Qt::Key_O, Qt::Key_1, Qt::Key_Z})
        QTest::keyClick(form->edit1, key, Qt::AltModifier);
    EXPECT_EQ(form->edit1->Text(), "5") << "Alt with a key types nothing";
    EXPECT_EQ(form->menuBar()->activeAction(), nullptr);

    QTest::keyClick(form->edit1, Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->menuBar()->activeAction(), form->egytomb1->Action())
        << "Shift makes no difference";
    form->egytomb1->Submenu()->close();
    QTest::keyClick(form->edit1, Qt::Key_F10);
    EXPECT_EQ(form->menuBar()->activeAction(), form->egytomb1->Action()) << "F10 enters the bar";
    form->egytomb1->Submenu()->close();
}

} // namespace
