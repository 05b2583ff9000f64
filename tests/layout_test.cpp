/*
 * Holds the program's real form, built on Qt widgets, against the design table: places, captions,
 * fonts, tab order, menus, accelerators, scroll bars and accessible names. The fixture builds a
 * new TForm1 for a test and destroys it afterwards, and the helpers pair the form's fields with
 * the table's rows by index. Tests of focus and keys first show the window and wait until it is
 * active, because focus does not move in an inactive one. The last suite builds its own forms
 * instead, measures them before and after a scale variable is set, and puts the scale back so that
 * later tests see the plain one.
 */
#include "DesignTable.h"
#include "Menus.h"
#include "QtControls.h"
#include "QtForms.h"
#include "QtGraphics.h"
#include "QtMenus.h"
#include "QtStdCtrls.h"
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
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Tests that need focus call ShowActive themselves; the others examine a window that was never
// shown.
class Form1Layout : public testing::Test {
protected:
    void SetUp() override { form = std::make_unique<TForm1>(); }
    // The form has to go first, or its own window would count as left behind. The list includes
    // hidden windows, so a menu or popup without a parent is caught as well.
    void TearDown() override {
        form.reset();
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "a window was left behind";
    }
    // A failed ASSERT leaves this helper alone and not the test that called it; the failure is
    // recorded all the same.
    void ShowActive() {
        QtOf(form.get())->show();
        QApplication::setActiveWindow(QtOf(form.get()));
        ASSERT_TRUE(QTest::qWaitForWindowActive(QtOf(form.get())));
    }
    // The order must match the rows of Design().Boxes, since several tests index both with the
    // same k. It is also the tab order that the focus test walks through.
    std::vector<TEdit*> Edits() const {
        return {form->edit1,  form->Edit2,  form->Edit3, form->Edit4, form->Edit5,
                form->Edit6,  form->Edit7,  form->Edit8, form->Edit9, form->Edit10,
                form->Edit11, form->Edit12, form->Edit13};
    }
    // In the order of Design().Labels. That order need not be the boxes', so a label's box is
    // looked up by name with Box().
    std::vector<TLabel*> Labels() const {
        return {form->Label1,  form->Label2,  form->Label3, form->Label4, form->Label5,
                form->Label6,  form->Label7,  form->Label8, form->Label9, form->Label10,
                form->Label11, form->Label12, form->Label13};
    }
    // The box of that name in the design, as Edits() holds it.
    TEdit* Box(const std::string& name) const {
        // The name is found in the table and its index then picks the field; at() throws if the
        // table has more rows than Edits() has fields.
        const auto& boxes = Design().Boxes;
        for (std::size_t k = 0; k < boxes.size(); ++k)
            if (boxes[k].Name == name) return Edits().at(k);
        // Records the failure and returns null, so callers assert on the result before they use
        // it.
        ADD_FAILURE() << "no box " << name << " in the design";
        return nullptr;
    }
    std::unique_ptr<TForm1> form;
};

TEST_F(Form1Layout, WindowHasItsDesignedPlaceSizeAndCaption) {
    const TDesignedWindow& designed = Design().Window;
    EXPECT_EQ(form->Caption(), designed.Caption);
    EXPECT_EQ(QtOf(form.get())->pos(), QPoint(designed.Left, designed.Top));
    EXPECT_EQ(QtOf(form.get())->size(), QSize(designed.Width, designed.Height))
        << "no frame here: the window takes the outer size";
    // No minimum, so the user can make the window smaller than its contents; the scroll bar test
    // depends on that.
    EXPECT_EQ(QtOf(form.get())->minimumSize(), QSize(0, 0));
}

TEST_F(Form1Layout, BoxesStandWhereDesignedWithTheFontsHeight) {
    const auto& designed = Design().Boxes;
    const auto edits = Edits();
    // Fatal, because the loop indexes the table by the number of fields.
    ASSERT_EQ(edits.size(), designed.size());
    for (std::size_t k = 0; k < edits.size(); ++k) {
        const TDesignedBox& box = designed[k];
        // The object name ties field and row together: two fields swapped in Edits() would fail
        // here and not merely as a wrong place.
        EXPECT_EQ(QtOf(edits[k])->objectName().toStdString(), box.Name);
        EXPECT_EQ(QtOf(edits[k])->geometry(), QRect(box.Left, box.Top, box.Width, box.Height))
            << box.Name;
        EXPECT_EQ(edits[k]->Text(), "");
    }
}

TEST_F(Form1Layout, LabelsHoldTheirCaptionsAndEndBeforeTheirBoxes) {
    const auto& designed = Design().Labels;
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), designed.size());
    for (std::size_t k = 0; k < labels.size(); ++k) {
        const TDesignedLabel& row = designed[k];
        TLabel* label = labels[k];
        // Found through the row's box name, as label k need not belong to box k.
        TEdit* box = Box(row.Box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(QtOf(label)->objectName().toStdString(), row.Name);
        EXPECT_EQ(QtOf(label)->pos(), QPoint(row.Left, row.Top)) << row.Caption;
        EXPECT_EQ(label->Caption(), row.Caption);
        EXPECT_EQ(QtOf(label)->height(), row.Height) << row.Caption;
        // Two pixels of overlap are tolerated: with a box at x 80 a label may end at 82, but not
        // at 83.
        EXPECT_LE(QtOf(label)->x() + QtOf(label)->width(), QtOf(box)->x() + 2) << row.Caption;
        EXPECT_EQ(QtOf(label)->focusPolicy(), Qt::NoFocus);
    }
}

TEST_F(Form1Layout, MenuHasItsEntriesInOrder) {
    // Turns the form's items and the table's rows into the same "name:caption" strings, so one
    // comparison covers names, captions, order and count.
    auto captions = [](const auto& items) {
        std::vector<std::string> names;
        for (const auto& item : items) {
            // The form's items are pointers with methods and the table's rows are plain structs.
            // The requires test picks the branch at compile time, and the other branch is never
            // compiled for that type.
            if constexpr (requires { item->Name(); })
                names.push_back(item->Name() + ":" + item->Caption());
            else
                names.push_back(item.Name + ":" + item.Caption);
        }
        return names;
    };
    const auto& bars = Design().Bars;
    EXPECT_EQ(captions(form->MainMenu1->Items()), captions(bars));
    // The three submenus in the table's order, paired by index below.
    const std::vector<TMenuItem*> items{form->egytomb1, form->tobbtomb1, form->rendezes1};
    ASSERT_EQ(items.size(), bars.size());
    for (std::size_t k = 0; k < items.size(); ++k)
        EXPECT_EQ(captions(items[k]->Items()), captions(bars[k].Entries)) << bars[k].Name;
    // Counts the native bar's actions, since the comparisons above look at the layer's items and
    // would not notice an extra or absent action in Qt.
    EXPECT_EQ(QtOf(form.get())->menuBar()->actions().size(), static_cast<qsizetype>(bars.size()));
}

QStringList ActionTexts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions)
        texts << action->text();
    return texts;
}

// The designed captions with "&" before their letters.
template <class Entry> QStringList Mnemonics(const std::vector<Entry>& entries) {
    QStringList texts;
    for (const Entry& entry : entries) {
        QString text = QString::fromStdString(entry.Caption);
        // The first occurrence is the right one, since a caption is searched from its start for a
        // free letter. With the letter i, "min elem" becomes "m&in elem".
        text.insert(text.indexOf(QChar(entry.Letter), 0, Qt::CaseInsensitive), '&');
        texts << text;
    }
    return texts;
}

TEST_F(Form1Layout, BarAcceleratorsAtOnceSubmenuOnesOnFirstOpening) {
    const auto& bars = Design().Bars;
    EXPECT_EQ(ActionTexts(QtOf(form.get())->menuBar()->actions()), Mnemonics(bars));
    QMenu* submenu = Submenu(form.get(), form->egytomb1);
    // Still the bare caption here, whereas the bar already carries its letters.
    EXPECT_EQ(submenu->actions().front()->text(), "osszegzes") << "not before the first opening";

    // Sends the signal Qt emits just before a menu appears, so the opening is handled without a
    // popup on the screen.
    emit submenu->aboutToShow();
    EXPECT_EQ(ActionTexts(submenu->actions()), Mnemonics(bars.at(0).Entries));
    emit Submenu(form.get(), form->tobbtomb1)->aboutToShow();
    EXPECT_EQ(ActionTexts(Submenu(form.get(), form->tobbtomb1)->actions()),
              Mnemonics(bars.at(1).Entries));
    emit Submenu(form.get(), form->rendezes1)->aboutToShow();
    EXPECT_EQ(ActionTexts(Submenu(form.get(), form->rendezes1)->actions()),
              Mnemonics(bars.at(2).Entries));
}

TEST_F(Form1Layout, FocusStartsInTheSumBoxAndTabWrapsBothWays) {
    ShowActive();
    EXPECT_EQ(QApplication::focusWidget(), QtOf(form->edit1));
    const auto edits = Edits();
    // k runs up to the number of boxes, so the last step takes the remainder 0 and expects the
    // first box again: with 13 boxes, k = 13 gives index 0.
    for (std::size_t k = 1; k <= edits.size(); ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), QtOf(edits[k % edits.size()])) << k;
    }
    // Focus is back in the first box at this point, so a single step backwards must land in the
    // last.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), QtOf(form->Edit13));
}

TEST_F(Form1Layout, TabSelectsTheWholeTextAClickDoesNot) {
    form->Edit2->SetText("12");
    form->Edit3->SetText("nincs ilyen elem");
    ShowActive();
    QTest::keyClick(QtOf(form->edit1), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), QtOf(form->Edit2));
    EXPECT_EQ(QtOf(form->Edit2)->selectedText(), "12");
    // The point lies inside the box and over its text, so the click places the cursor there. Focus
    // that arrives by mouse must leave the text unselected.
    QTest::mouseClick(QtOf(form->Edit3), Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_EQ(QApplication::focusWidget(), QtOf(form->Edit3));
    EXPECT_FALSE(QtOf(form->Edit3)->hasSelectedText());
    EXPECT_FALSE(QtOf(form->Edit2)->hasSelectedText()) << "the selection goes with the focus";
}

TEST_F(Form1Layout, ReactivationGivesTheFocusBack) {
    ShowActive();
    // Any box but the first would do: if the window merely set its initial focus again, edit1
    // would have it.
    QtOf(form->Edit4)->setFocus(Qt::MouseFocusReason);
    // Lives on the stack and is gone before TearDown looks for windows left behind.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(QtOf(form.get()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(QtOf(form.get())));
    EXPECT_EQ(QApplication::focusWidget(), QtOf(form->Edit4));
}

TEST_F(Form1Layout, ScrollBarsFollowTheClientArea) {
    ShowActive();
    QScrollArea* box = ScrollBox(form.get());
    // The content reaches as far as the rightmost and the lowest edge of the boxes; the extent the
    // window reports must equal that.
    int right = 0, bottom = 0;
    for (const TDesignedBox& box : Design().Boxes) {
        right = std::max(right, box.Left + box.Width);
        bottom = std::max(bottom, box.Top + box.Height);
    }
    EXPECT_EQ(QtOf(form.get())->ContentExtent(), QSize(right, bottom));
    EXPECT_FALSE(box->horizontalScrollBar()->isVisible()) << "the designed size shows everything";
    EXPECT_FALSE(box->verticalScrollBar()->isVisible());
    // Too narrow but still high enough, even with the horizontal bar taking its share of the
    // height, so one bar must not bring in the other.
    QtOf(form.get())->resize(300, 450);
    QApplication::processEvents();
    EXPECT_TRUE(box->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(box->verticalScrollBar()->isVisible());

    QScrollBar* bar = box->horizontalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // One step from 0, so the value is the step itself.
    EXPECT_EQ(bar->value(), 8);
    bar->setValue(0);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A page is the visible width, cut off at the end of the range: with 300 visible and a maximum
    // of 180 the bar would stop at 180.
    EXPECT_EQ(bar->value(), std::min(box->viewport()->width(), bar->maximum()));
    EXPECT_FALSE(bar->hasTracking()) << "content moves when the thumb is released";

    // The reverse case: wide enough, too low.
    QtOf(form.get())->resize(500, 300);
    QApplication::processEvents();
    EXPECT_TRUE(box->verticalScrollBar()->isVisible());

    // Both bars must vanish again once the contents fit, and not stay from the smaller sizes.
    QtOf(form.get())->resize(600, 476);
    QApplication::processEvents();
    EXPECT_FALSE(box->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(box->verticalScrollBar()->isVisible());
}

TEST(Scaling, RealFontIsMeasuredLikeTheDesign) {
    // The substitute face has the designed text height at the designed size.
    const TLayoutScale scale = ScaleForScreen(
        -11, 13, 120, [](int h) { return TextHeight(WindowFont("MS Sans Serif", h)); });
    // Asserted before the factor is read. At 120 pixels per inch the font height goes from -11 to
    // -14, so the measured text height, the factor's first number, must exceed the design's 13.
    ASSERT_TRUE(scale.Factor.has_value());
    EXPECT_GT(scale.Factor->first, 13);
    // This is why the other tests can compare designed places pixel for pixel: at the designed
    // size the measured height equals the design's and nothing is scaled.
    EXPECT_EQ(TextHeight(WindowFont("MS Sans Serif", -11)), 13);
}

} // namespace

namespace {

TEST_F(Form1Layout, ScreenReadersNameEachBoxByItsLabel) {
    for (const TDesignedLabel& label : Design().Labels) {
        TEdit* box = Box(label.Box);
        ASSERT_NE(box, nullptr);
        // Qt owns the interface, so it is not deleted here.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(QtOf(box));
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), label.Caption) << label.Box;
    }
}

} // namespace

namespace {

TEST_F(Form1Layout, MenuKeysBelongToTheBar) {
    ShowActive();
    QTest::keyClicks(QtOf(form->edit1), "5");
    // None of these keys is an accelerator on the bar, not even O, which begins the submenu entry
    // osszegzes. They must neither open a menu nor put a character after the "5".
    for (Qt::Key key : {Qt::Key_O, Qt::Key_1, Qt::Key_Z})
        QTest::keyClick(QtOf(form->edit1), key, Qt::AltModifier);
    EXPECT_EQ(form->edit1->Text(), "5") << "Alt with a key types nothing";
    EXPECT_EQ(QtOf(form.get())->menuBar()->activeAction(), nullptr);

    QTest::keyClick(QtOf(form->edit1), Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(QtOf(form.get())->menuBar()->activeAction(), MenuAction(form.get(), form->egytomb1))
        << "Shift makes no difference";
    // An open submenu would take the next key itself, so it is closed before F10 is tried; the
    // second close leaves no popup for TearDown to find.
    Submenu(form.get(), form->egytomb1)->close();
    QTest::keyClick(QtOf(form->edit1), Qt::Key_F10);
    EXPECT_EQ(QtOf(form.get())->menuBar()->activeAction(), MenuAction(form.get(), form->egytomb1))
        << "F10 enters the bar";
    Submenu(form.get(), form->egytomb1)->close();
}

} // namespace

namespace {

// The desktop's scale reaches the menus too: the bar, the menus it opens
// (the overflow menu among them) and a box's context menu grow with the
// window's font, by the same factor.
struct MenuScaleCase {
    const char* variable;
    const char* value;
};
void PrintTo(const MenuScaleCase& c, std::ostream* os) {
    *os << c.variable << "=" << c.value;
}

// Taken from one form under one scale; two of these are compared, before and after scaling.
struct MenuMeasures {
    int labelFont = 0; // pixels
    int barFont = 0;
    int barHeight = 0;
    int submenuHeight = 0;
    std::vector<QFont> menuFonts; // every menu's but the bar's
};

// Asks for the font really in use. QFont's own pixelSize() is -1 for a font whose size was given
// in points.
int PixelSize(const QFont& font) {
    return QFontInfo(font).pixelSize();
}

// Builds a form of its own, because the scale has to be in force when the form is made. The form
// is gone on return, so nothing of it stays in the result but numbers and copied fonts.
MenuMeasures MeasureMenus() {
    TForm1 form;
    QMainWindow* window = QtOf(&form);
    QMenuBar* bar = window->menuBar();
    MenuMeasures m;
    m.labelFont = PixelSize(QtOf(form.Label1)->font());
    m.barFont = PixelSize(bar->font());
    m.barHeight = bar->sizeHint().height();
    m.submenuHeight = Submenu(&form, form.egytomb1)->sizeHint().height();
    for (TMenuItem* item : {form.egytomb1, form.tobbtomb1, form.rendezes1})
        m.menuFonts.push_back(Submenu(&form, item)->font());

    // Too narrow for the bar's entries: Qt moves them to its overflow menu.
    window->show();
    window->resize(60, 300);
    QApplication::processEvents();
    const auto* overflow = bar->findChild<QToolButton*>();
    // Not an ASSERT, which needs a function returning void; hence the same test again before the
    // menu is used. If it fails, menuFonts is one short and the caller's count shows it.
    EXPECT_TRUE(overflow && overflow->isVisible() && overflow->menu());
    if (overflow && overflow->menu()) m.menuFonts.push_back(overflow->menu()->font());

    TQtEdit* box = QtOf(form.Edit2);
    // Bound to the box: a menu that never opens leaves no timer behind.
    QTimer::singleShot(0, box, [&] {
        // Writes to m by reference, so it has to run before this function returns, that is during
        // the keyClick below. Closing the popup here leaves none open when the form is destroyed.
        QWidget* popup = QApplication::activePopupWidget();
        EXPECT_NE(popup, nullptr);
        if (!popup) return;
        m.menuFonts.push_back(popup->font());
        popup->close();
    });
    QTest::keyClick(box, Qt::Key_Menu);
    return m;
}

class MenuScale : public testing::TestWithParam<MenuScaleCase> {
protected:
    void TearDown() override {
        qunsetenv(GetParam().variable);
        // The scale is read again after the variable is gone; unsetting it alone would leave the
        // enlarged scale to the tests that follow.
        TakeDesktopScale("tetelek");
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "a window was left behind";
    }
};

TEST_P(MenuScale, MenusGrowWithTheWindowsFont) {
    // Measured before the variable is set, as the reference for everything below.
    const MenuMeasures plain = MeasureMenus();
    qputenv(GetParam().variable, GetParam().value);
    TakeDesktopScale("tetelek");
    const MenuMeasures scaled = MeasureMenus();

    // Fatal: with no growth in the window's font the factor would be 1, and the checks below would
    // pass without showing anything.
    ASSERT_GT(scaled.labelFont, plain.labelFont);
    // Converted first, as whole numbers would lose the fraction: 17 / 11 would be 1 instead of
    // 1.55.
    const double factor = double(scaled.labelFont) / plain.labelFont;
    // One pixel of room, since font sizes are rounded to whole pixels.
    EXPECT_NEAR(scaled.barFont, plain.barFont * factor, 1) << "the bar's font";
    // Margins stay: the heights grow by the text's growth at least.
    EXPECT_GE(scaled.barHeight - plain.barHeight, scaled.barFont - plain.barFont);
    // A row grows by at least what its text grows: from 11 to 22 pixels, seven rows add 77 or
    // more.
    EXPECT_GE(scaled.submenuHeight - plain.submenuHeight, 7 * (scaled.barFont - plain.barFont))
        << "seven entries";
    // Also proves that the overflow menu and the context menu really opened, since their fonts are
    // added only then.
    ASSERT_EQ(scaled.menuFonts.size(), 5u) << "three menus, the overflow menu, a context menu";
    for (std::size_t k = 0; k < scaled.menuFonts.size(); ++k)
        EXPECT_EQ(PixelSize(scaled.menuFonts[k]), scaled.barFont) << "menu " << k;
}

// One variable scales everything, the other a screen given by its name; the menus must follow the
// window's font in both cases.
INSTANTIATE_TEST_SUITE_P(Variables, MenuScale,
                         testing::Values(MenuScaleCase{"QT_SCALE_FACTOR", "2"},
                                         MenuScaleCase{"QT_SCREEN_SCALE_FACTORS", "VGA-1=1.5"}));

} // namespace
