// The edit box as a widget: keys, mouse, input method, painting and screen
// readers, many beside Qt's line edit. The rules of its text alone (typing,
// undo, steps, the view's first character) are in edit_text_test.cpp.
#include "QtStdCtrls.h"
#include "StdCtrls.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTimer>
#include <gtest/gtest.h>
#include <random>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A shown, active window holding the box, `width` wide, and for the cases
// that compare the two a line edit of the same font below it.
template <class Base> class BoxWindow : public Base {
protected:
    // Lays out and shows the window, then waits until it is active, since keyboard focus inside it
    // depends on that. The ASSERT at the end returns from Open alone, so each SetUp wraps the call
    // in ASSERT_NO_FATAL_FAILURE to stop there as well.
    void Open(int width, bool withLine) {
        window = std::make_unique<QWidget>();
        box = new TQtEdit(window.get());
        box->setGeometry(10, 10, width, 21);
        if (withLine) {
            line = new QLineEdit(window.get());
            // With the same font and the same width, a text takes up comparable room in both,
            // which the pixel comparisons rely on.
            line->setFont(box->font());
            line->setGeometry(10, 40, width, 21);
        }
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Deleting the window deletes its children too, so box and line dangle from here on and must
    // not be deleted separately.
    void TearDown() override { window.reset(); }

    std::unique_ptr<QWidget> window;
    TQtEdit* box = nullptr;
    QLineEdit* line = nullptr;
};

// The box is only 57 pixels wide, so that the longer texts in these cases have to scroll. Focus is
// set once the window is active.
class EditBox : public BoxWindow<testing::Test> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Open(57, false));
        box->setFocus();
    }
};

// Ctrl+V pastes the clipboard's text; what a paste keeps of it is tested on
// the box's text alone (edit_text_test.cpp).
TEST_F(EditBox, PastingKeepsTheFirstLineOfTheClipboard) {
    box->setText("ab");
    // The caret stands between the two letters, so the result shows both where the paste lands and
    // what it keeps: "a", then "X", then "b", with the line break and "Y" dropped.
    box->setCursorPosition(1);
    QApplication::clipboard()->setText("X\nY");
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text().toStdString(), "aXb");
}

TEST_F(EditBox, ALongTextIsShownFromWhereTheCaretIs) {
    box->setText(QString::fromStdString(std::string(100000, '7')));
    EXPECT_EQ(box->cursorPosition(), 0) << "a written text shows its start";
    EXPECT_EQ(box->Model().FirstInView(), 0);
    QTest::keyClick(box, Qt::Key_End);
    // repaint() paints at once, where update() would wait for the event loop, so the view read
    // next is a painted one.
    box->repaint();
    // The two bounds leave between 4 and 59 characters of the tail in view. They are wide because
    // the font's digit width is not fixed here, yet they fail if the view stays near the start or
    // runs on to the very end.
    EXPECT_GT(box->Model().FirstInView(), 100000 - 60);
    EXPECT_LT(box->Model().FirstInView(), 100000 - 3);
    QTest::keyClick(box, Qt::Key_Home);
    box->repaint();
    EXPECT_EQ(box->Model().FirstInView(), 0);
}

// What the box shows from its first character in view: as much of the end
// as fits, never a stretch of empty box while text before it could show.
TEST_F(EditBox, TheViewMovesBackToFillTheBoxAsTextIsDeletedAtTheEnd) {
    box->setText("12345678901234567890");
    QTest::keyClick(box, Qt::Key_End);
    const QFontMetrics metrics(box->font());
    // For the 57 pixel box this leaves 52 pixels for text.
    const int room = box->width() - 4 - 1; // edges and caret
    for (int k = 0; k < 15; ++k) {
        QTest::keyClick(box, Qt::Key_Backspace);
        box->repaint();
        const QString text = box->text();
        const int first = box->Model().FirstInView();
        // Two halves of one rule. What is shown from the first character in view has to fit the
        // room, and starting one character earlier would have to overflow it, unless the view
        // already starts at 0. Fifteen Backspaces take the text from 20 digits to 5, so the view
        // is checked at each length on the way.
        ASSERT_LE(metrics.horizontalAdvance(text.mid(first)), room) << k;
        ASSERT_TRUE(first == 0 || metrics.horizontalAdvance(text.mid(first - 1)) > room)
            << "after " << k + 1 << " Backspaces the view starts at " << first << " of "
            << text.toStdString();
    }
    // Emptying the box in one edit must bring the view back to 0 as well, not just the gradual
    // deletion above.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    box->repaint();
    EXPECT_EQ(box->Model().FirstInView(), 0);
}

TEST_F(EditBox, AClickPutsTheCaretAtTheNearestCharacterInView) {
    box->setText(QString::fromStdString("123456789012345678901234567890"));
    const int left = box->PositionAt(QPoint(2, 10));
    EXPECT_EQ(left, 0);
    // The view is at the start here, so a click about halfway across lands among the first digits.
    // The range from 3 to 9 allows for different fonts.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(30, 10));
    const int middle = box->cursorPosition();
    EXPECT_GT(middle, 2);
    EXPECT_LT(middle, 10);
    EXPECT_FALSE(box->hasSelectedText());

    QTest::keyClick(box, Qt::Key_End);
    box->repaint();
    // With the view at the end, a click by the right edge means position 30. A hit test that
    // forgot the view's offset would answer with one of the first few positions instead.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, 10));
    EXPECT_EQ(box->cursorPosition(), 30) << "the click counts from the first character in view";
    // Shift keeps the other end of the selection at 30, where the last click left the caret, and
    // moves the caret to the first character in view. The selection therefore runs from
    // FirstInView() to 30.
    QTest::mouseClick(box, Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 10));
    EXPECT_EQ(box->selectionEnd(), 30);
    EXPECT_EQ(box->selectionStart(), box->Model().FirstInView());
}

// A drag past either edge scrolls by as many characters as the mouse is
// past it.
TEST_F(EditBox, DraggingPastTheLeftEdgeScrollsAsFastAsPastTheRight) {
    // One repeated digit makes characters equally wide, so that counts of characters scrolled to
    // the left and to the right can be compared.
    box->setText(QString(400, u'7'));
    box->repaint();
    // Measured before the drag moves the view: it is the position a click at the right edge would
    // give, and the distance scrolled is counted from it.
    const int lastInView = box->PositionAt(QPoint(box->width() - 3, 10));
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseMove(box, QPoint(box->width() + 40, 10));
    // Read while the button is still down, after a single move to 40 pixels past the edge, so it
    // is the scroll of one mouse move.
    const int forward = box->cursorPosition() - lastInView;
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(box->width() + 40, 10));
    EXPECT_GT(forward, 3);

    QTest::keyClick(box, Qt::Key_End);
    box->repaint();
    // The way back starts at the end of the text, where there is room to scroll left, and is
    // counted from the first character in view. The mouse goes the same 40 pixels past the edge as
    // before.
    const int firstInView = box->Model().FirstInView();
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseMove(box, QPoint(-40, 10));
    const int back = firstInView - box->cursorPosition();
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(-40, 10));
    // The two edges round to characters differently, so the counts may differ by 2.
    EXPECT_NEAR(back, forward, 2);
}

// The context menu from the keyboard, and what it offers to paste.
class ContextMenu : public EditBox,
                    public testing::WithParamInterface<std::pair<Qt::Key, Qt::KeyboardModifiers>> {
};

// Runs once with text on the clipboard and once with none, so that the paste entry is seen both
// enabled and disabled for each key.
TEST_P(ContextMenu, OpensFromTheKeyboard) {
    box->setText("12");
    for (const bool clipboardHasText : {true, false}) {
        if (clipboardHasText)
            QApplication::clipboard()->setText("5");
        else
            QApplication::clipboard()->clear();
        bool opened = false;
        bool pasteEnabled = false;
        // Set up before the key is sent: the flags are read right after keyClick, so the timer has
        // to fire before that call returns, while the menu is open.
        QTimer::singleShot(0, [&] {
            QWidget* popup = QApplication::activePopupWidget();
            opened = popup != nullptr;
            if (!popup) return;
            for (QAction* action : popup->actions())
                if (action->text() == "Beillesztes") pasteEnabled = action->isEnabled();
            // Closed here so that the second turn does not find the first turn's menu still open.
            popup->close();
        });
        QTest::keyClick(box, GetParam().first, GetParam().second);
        EXPECT_TRUE(opened);
        EXPECT_EQ(pasteEnabled, clipboardHasText);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, ContextMenu,
                         testing::Values(std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
                                         std::pair{Qt::Key_F10,
                                                   Qt::KeyboardModifiers(Qt::ShiftModifier)}));

TEST_F(EditBox, ADoubleClickSelectsAWord) {
    box->setText(QString::fromStdString("12 345 6"));
    // The 2 pixels are the left edge. The advance of "12 34" then leads to the boundary between
    // "4" and "5", well inside the word at positions 3 to 5, so a slightly different rounding
    // still hits it.
    const int x = 2 + QFontMetrics(box->font()).horizontalAdvance("12 34"); // within "345"
    QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(x, 10));
    EXPECT_EQ(box->selectedText(), "345");
}

TEST_F(EditBox, NoCaretBetweenTheHalvesOfAnAstralCharacter) {
    box->setText(
        QString::fromStdString(std::string(40, 'a') + "\xf0\x9f\x98\x80" + std::string(40, 'b')));
    for (int x = 0; x < box->width(); ++x) {
        const int pos = box->PositionAt(QPoint(x, 10));
        ASSERT_FALSE(pos > 0 && box->text()[pos].isLowSurrogate()) << x;
    }
}

} // namespace

namespace {

// Keyboard editing: a text with the caret at "|", keys, and the text that
// results with its caret at "|" and any selection between "[" and "]" (the
// caret at the bracket it stands beside).
struct KeysCase {
    const char* name;
    const char* before;
    // Sent in order, one click of a key with its modifiers for each pair.
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    const char* after;
};
// GoogleTest finds this by the argument's type and prints the row's name where it would otherwise
// dump the struct's bytes.
void PrintTo(const KeysCase& c, std::ostream* os) {
    *os << c.name;
}

// Renders a box's text with its caret and selection marked.
template <typename Box> std::string Marked(const Box& box) {
    QString text = box.text();
    if (!box.hasSelectedText()) return text.insert(box.cursorPosition(), u'|').toStdString();
    const int start = box.selectionStart();
    const int end = start + static_cast<int>(box.selectedText().size());
    const bool caretAtEnd = box.cursorPosition() == end;
    // The closing mark goes in first, because inserting at start would shift end. For "1234" with
    // 2 to 4 selected and the caret at 4, the text becomes "1234]|" and then "12[34]|".
    text.insert(end, caretAtEnd ? "]|" : "]");
    text.insert(start, caretAtEnd ? "[" : "|[");
    return text.toStdString();
}

class Keys : public EditBox, public testing::WithParamInterface<KeysCase> {};

TEST_P(Keys, EditTheTextAsAClassicBoxDoes) {
    const std::string before = GetParam().before;
    // The caret is found as a byte index and then used as a text position. The two agree because
    // these rows are plain ASCII; a row with accents would need the search made in a QString, as
    // the line edit comparison does.
    const std::size_t caret = before.find('|');
    box->setText(QString::fromStdString(std::string(before).erase(caret, 1)));
    box->setCursorPosition(static_cast<int>(caret));
    for (const auto& [key, modifiers] : GetParam().keys)
        QTest::keyClick(box, key, modifiers);
    EXPECT_EQ(Marked(*box), GetParam().after);
}

constexpr auto None = Qt::NoModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Ctrl = Qt::ControlModifier;

// Each row's name becomes part of its test's name, so it may hold only letters, digits and
// underscores and must be unique. As an example of a row, UndoTwiceRedoes types 3 into "12|" to
// give "123|"; the first Ctrl+Z goes back to "12|" and the second returns to "123|", as undo holds
// a single step that swaps back and forth.
INSTANTIATE_TEST_SUITE_P(
    Editing, Keys,
    testing::Values(
        KeysCase{"TypedTextGoesAtTheCaret", "12|3", {{Qt::Key_9, None}}, "129|3"},
        KeysCase{"BackspaceAndDelete",
                 "12|34",
                 {{Qt::Key_Backspace, None}, {Qt::Key_Delete, None}},
                 "1|4"},
        KeysCase{"ShiftArrowsSelect",
                 "12|34",
                 {{Qt::Key_Right, Shift}, {Qt::Key_Right, Shift}},
                 "12[34]|"},
        KeysCase{"ArrowCollapsesASelection",
                 "12|34",
                 {{Qt::Key_Right, Shift}, {Qt::Key_Left, None}},
                 "12|34"},
        KeysCase{"ShiftHomeSelectsToTheStart", "12|34", {{Qt::Key_Home, Shift}}, "|[12]34"},
        KeysCase{"TypingReplacesTheSelection",
                 "12|34",
                 {{Qt::Key_End, Shift}, {Qt::Key_7, None}},
                 "127|"},
        KeysCase{"CtrlArrowsMoveByWords",
                 "|12 34 56",
                 {{Qt::Key_Right, Ctrl}, {Qt::Key_Right, Ctrl}},
                 "12 34 |56"},
        KeysCase{"CtrlBackspaceDeletesAWord", "12 34|", {{Qt::Key_Backspace, Ctrl}}, "12 |"},
        KeysCase{"CtrlADeletesAll", "12|34", {{Qt::Key_A, Ctrl}, {Qt::Key_Delete, None}}, "|"},
        KeysCase{"UndoTakesBackTheLastEdit", "12|", {{Qt::Key_3, None}, {Qt::Key_Z, Ctrl}}, "12|"},
        KeysCase{"UndoTwiceRedoes",
                 "12|",
                 {{Qt::Key_3, None}, {Qt::Key_Z, Ctrl}, {Qt::Key_Z, Ctrl}},
                 "123|"},
        KeysCase{"BackspaceAtTheStartDoesNothing", "|12", {{Qt::Key_Backspace, None}}, "|12"},
        KeysCase{"CtrlLettersTypeNothing", "1|", {{Qt::Key_Q, Ctrl}, {Qt::Key_B, Ctrl}}, "1|"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditBox, ArrowsStepOverAnAstralCharacterWhole) {
    // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
    // one. Written together, \x80 and b would be read as a single escape.
    box->setText(QString::fromStdString("a\xf0\x9f\x98\x80"
                                        "b"));
    QTest::keyClick(box, Qt::Key_Right);
    QTest::keyClick(box, Qt::Key_Right);
    // The emoji takes two UTF-16 units, at positions 1 and 2. The first Right goes to 1 and the
    // second over both units to 3, where a step by units would stop at 2.
    EXPECT_EQ(box->cursorPosition(), 3);
    QTest::keyClick(box, Qt::Key_Backspace);
    // Backspace removes both units at once; half a pair left behind would show up in the converted
    // text.
    EXPECT_EQ(box->text().toStdString(), "ab");
}

} // namespace

namespace {

// The same key and mouse sequences applied to the box and to Qt's line edit
// of the same font and width: text, caret and selection must agree after
// every step, save in the rows that give the box's own result where it is
// meant to differ.
struct Step {
    // One tagged struct for keys, text and mouse, so that a row can mix them in a list. Which of
    // the fields below are read depends on the kind, and the others keep their defaults.
    enum Kind { Key, Type, Click, DoubleClick, TripleClick, Drag, WordDrag, TabIn, Paste } kind;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    const char* text = nullptr; // Type: UTF-8, sent one code point a key
    int at = 0;                 // mouse: the caret position clicked at
    int to = 0;                 // drags: where the mouse is let go
};
// This and the builders after it fill Step by position, so they depend on the order of its fields.
// A field put in the middle means changing them all.
Step Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return {Step::Key, key, modifiers};
}
Step Type(const char* text) {
    return {Step::Type, Qt::Key_unknown, Qt::NoModifier, text};
}
Step TabIn() { // the focus leaves and comes back by Tab
    return {Step::TabIn};
}
Step Paste(const char* text) { // put on the clipboard, then Ctrl+V
    return {Step::Paste, Qt::Key_unknown, Qt::NoModifier, text};
}
Step Click(int at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return {Step::Click, Qt::Key_unknown, modifiers, nullptr, at};
}
Step DoubleClick(int at) {
    return {Step::DoubleClick, Qt::Key_unknown, Qt::NoModifier, nullptr, at};
}
Step TripleClick(int at) {
    return {Step::TripleClick, Qt::Key_unknown, Qt::NoModifier, nullptr, at};
}
Step Drag(int at, int to) {
    return {Step::Drag, Qt::Key_unknown, Qt::NoModifier, nullptr, at, to};
}
Step WordDrag(int at, int to) { // double click, then drag
    return {Step::WordDrag, Qt::Key_unknown, Qt::NoModifier, nullptr, at, to};
}

struct DiffCase {
    const char* name;
    const char* before; // UTF-8, the caret at "|"
    // Applied in order to the box and to the line edit, one step to both before the next.
    std::vector<Step> steps;
    const char* expected = nullptr; // where the box is meant to differ: its result
};
void PrintTo(const DiffCase& c, std::ostream* os) {
    *os << c.name;
}

// A point in the middle of the stretch where a click puts the caret at
// `position`, found through the widget's own hit test.
template <typename Hit> QPoint PointFor(QWidget* widget, int position, Hit hit) {
    const int y = widget->height() / 2;
    int first = -1;
    int last = -1;
    for (int x = 0; x < widget->width(); ++x) {
        if (hit(QPoint(x, y)) == position) {
            if (first < 0) first = x;
            last = x;
        }
    }
    // An EXPECT, because ASSERT needs a function that returns void. After a failure the point
    // returned lies at column -1.
    EXPECT_GE(first, 0) << "no point puts the caret at " << position;
    return {(first + last) / 2, y};
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Qt tells the button that caused an event from the buttons held down after it. A move is
    // caused by none, so a drag passes NoButton here and the left button in `buttons`; a release
    // does the reverse.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, modifiers);
    // Delivered synchronously, so the widget's text and selection can be read as soon as this
    // returns.
    QApplication::sendEvent(widget, &event);
}

// Turns a step into the events for one widget. It knows nothing of which of the two it drives, so
// both get the same sequence and differ only in the points passed in.
void Apply(QWidget* widget, const Step& step, QPoint at, QPoint to) {
    using QE = QEvent;
    switch (step.kind) {
    case Step::Key:
        QTest::keyClick(widget, step.key, step.modifiers);
        break;
    case Step::TabIn:
        // Focus has to leave first: setting it on a widget that already has it sends no focus
        // event, and the Tab reason would not arrive.
        widget->clearFocus();
        widget->setFocus(Qt::TabFocusReason);
        break;
    case Step::Paste:
        QApplication::clipboard()->setText(QString::fromUtf8(step.text));
        QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
        break;
    case Step::Type: {
        const QString text = QString::fromUtf8(step.text);
        for (int i = 0; i < text.size(); ++i) {
            // A character outside the Basic Multilingual Plane is two units but one key, so the
            // pair is sent together. In "a😀b" the keys are units 0, then 1 and 2, then 3; the step
            // at the end of the loop skips the second half.
            const int n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString unit = text.mid(i, n);
            // The key code is left unknown, so the event's text alone says what is typed. The
            // modifiers come along for the row that types with Ctrl and Alt held.
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, unit, step.modifiers);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, unit, step.modifiers);
            i += n - 1;
        }
        break;
    }
    // The four kinds share a beginning and stop at different points. A click is press and release;
    // a double click adds the double-click event and its release; a triple click adds one more
    // press and release at the same point. The word drag branches off while the button is down
    // from the double click, so that its move extends the word selected.
    case Step::TripleClick:
    case Step::DoubleClick:
    case Step::WordDrag:
    case Step::Click:
        SendMouse(widget, QE::MouseButtonPress, at, Qt::LeftButton, step.modifiers);
        SendMouse(widget, QE::MouseButtonRelease, at, Qt::NoButton, step.modifiers);
        if (step.kind == Step::Click) break;
        SendMouse(widget, QE::MouseButtonDblClick, at, Qt::LeftButton);
        if (step.kind == Step::WordDrag) {
            SendMouse(widget, QE::MouseMove, to, Qt::LeftButton);
            SendMouse(widget, QE::MouseButtonRelease, to, Qt::NoButton);
            break;
        }
        SendMouse(widget, QE::MouseButtonRelease, at, Qt::NoButton);
        if (step.kind == Step::DoubleClick) break;
        SendMouse(widget, QE::MouseButtonPress, at, Qt::LeftButton);
        SendMouse(widget, QE::MouseButtonRelease, at, Qt::NoButton);
        break;
    case Step::Drag:
        SendMouse(widget, QE::MouseButtonPress, at, Qt::LeftButton);
        SendMouse(widget, QE::MouseMove, to, Qt::LeftButton);
        SendMouse(widget, QE::MouseButtonRelease, to, Qt::NoButton);
        break;
    }
}

// Wide enough at 240 pixels to work with short rows without scrolling being the point. Its SetUp
// gives the focus to the box, and the steps hand it over only where they say so.
class AsALineEdit : public BoxWindow<testing::TestWithParam<DiffCase>> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Open(240, true));
        box->setFocus();
    }
};

TEST_P(AsALineEdit, StepByStep) {
    const DiffCase& c = GetParam();
    QString before = QString::fromUtf8(c.before);
    // Searched in the QString, so the caret counts UTF-16 units, as the widgets' positions do. In
    // "árv|íz" it is 3, where the UTF-8 bytes would give 4.
    const int caret = static_cast<int>(before.indexOf(u'|'));
    before.remove(caret, 1);
    box->setText(before);
    box->setCursorPosition(caret);
    line->setText(before);
    line->setCursorPosition(caret);
    // Both have to start alike, or a difference after the first step would say nothing about that
    // step.
    ASSERT_EQ(Marked(*box), Marked(*line));
    const auto boxHit = [this](QPoint p) { return box->PositionAt(p); };
    const auto lineHit = [this](QPoint p) { return line->cursorPositionAt(p); };
    std::string boxMarked;
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
        const Step& step = c.steps[k];
        // Points are looked up for the mouse kinds alone, and through each widget's own hit test,
        // since the two may place the same position at different pixels.
        const bool mouse = step.kind != Step::Key && step.kind != Step::Type &&
                           step.kind != Step::TabIn && step.kind != Step::Paste;
        // Found anew before each step, as the step before may have changed the text. A plain click
        // leaves `to` at 0 and a point for it is sought all the same, so the start of the text has
        // to be in view.
        Apply(box, step, mouse ? PointFor(box, step.at, boxHit) : QPoint(),
              mouse ? PointFor(box, step.to, boxHit) : QPoint());
        boxMarked = Marked(*box); // before the line edit takes the focus
        Apply(line, step, mouse ? PointFor(line, step.at, lineHit) : QPoint(),
              mouse ? PointFor(line, step.to, lineHit) : QPoint());
        // A row with no result of its own is held to the line edit after every step, and stops at
        // the first difference. A row with one is compared once, after its last step, since the
        // two part ways on purpose.
        if (!c.expected) {
            ASSERT_EQ(boxMarked, Marked(*line)) << "after step " << k + 1;
        }
    }
    if (c.expected) {
        EXPECT_EQ(boxMarked, c.expected) << "the line edit gives " << Marked(*line);
    }
}

const auto ShiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;

// Rows ending in a marked text give the box's own result. In "12 -34 56 78" a double click at 4
// selects "34", positions 4 to 6, and the drag to 8 lies in "56", so the selection grows to 9: "12
// -[34 56]| 78". Dragged back from 8 to 1, it runs from 9 to 0 with the caret in front. In
// AMoveEndsTheRun the text is "13|2" before the undo, which takes back the 3 but not the 12 typed
// before the arrow.
INSTANTIATE_TEST_SUITE_P(
    Rows, AsALineEdit,
    testing::Values(
        // Typing, deleting and selecting over signs, spaces and accents.
        DiffCase{"TypeAndDelete",
                 "12 |-34",
                 {Type("5"), Press(Qt::Key_Backspace), Press(Qt::Key_Backspace),
                  Press(Qt::Key_Delete), Type("ő")}},
        DiffCase{"ShiftArrowsAndHomeEnd",
                 "árv|íz tűrő",
                 {Press(Qt::Key_Right, Shift), Press(Qt::Key_End, Shift), Press(Qt::Key_Left),
                  Press(Qt::Key_Home, Shift), Press(Qt::Key_Right)}},
        DiffCase{"SelectAllThenType", "-5 +6|", {Press(Qt::Key_A, Ctrl), Type("7")}},
        // Words: a run of signs is a word of its own; spaces go with the
        // word before them.
        DiffCase{"CtrlDeleteKeepsTheMinus", "|12 -34", {Press(Qt::Key_Delete, Ctrl)}},
        DiffCase{"CtrlBackspaceAfterAMinus", "12 -|", {Press(Qt::Key_Backspace, Ctrl)}},
        DiffCase{"CtrlRightStopsAtEachWord",
                 "|12 -34 +5,6 x",
                 {Press(Qt::Key_Right, Ctrl), Press(Qt::Key_Right, Ctrl),
                  Press(Qt::Key_Right, Ctrl), Press(Qt::Key_Right, Ctrl),
                  Press(Qt::Key_Right, Ctrl), Press(Qt::Key_Right, Ctrl),
                  Press(Qt::Key_Right, Ctrl), Press(Qt::Key_Right, Ctrl)}},
        DiffCase{"CtrlLeftStopsAtEachWord",
                 "-5 +6,7 és árvíz|",
                 {Press(Qt::Key_Left, Ctrl), Press(Qt::Key_Left, Ctrl), Press(Qt::Key_Left, Ctrl),
                  Press(Qt::Key_Left, Ctrl), Press(Qt::Key_Left, Ctrl), Press(Qt::Key_Left, Ctrl),
                  Press(Qt::Key_Left, Ctrl), Press(Qt::Key_Left, Ctrl)}},
        DiffCase{"ShiftCtrlArrowsSelectWords",
                 "12 -34 5|6",
                 {Press(Qt::Key_Left, ShiftCtrl), Press(Qt::Key_Left, ShiftCtrl),
                  Press(Qt::Key_Right, ShiftCtrl)}},
        DiffCase{"CtrlBackspaceWithASelection",
                 "12 34 5|6",
                 {Press(Qt::Key_Left, Shift), Press(Qt::Key_Backspace, Ctrl)}},
        DiffCase{"CtrlDeleteWithASelection",
                 "12 |34 56",
                 {Press(Qt::Key_Right, Shift), Press(Qt::Key_Delete, Ctrl)}},
        DiffCase{"WordsAcrossATab",
                 "1\t23 45|",
                 {Press(Qt::Key_Left, Ctrl), Press(Qt::Key_Left, Ctrl), Press(Qt::Key_Left, Ctrl),
                  Press(Qt::Key_Delete, Ctrl)}},
        // Every character a key gives but control characters.
        DiffCase{"AstralCharactersAreTyped", "|", {Type("a😀b𝐀c"), Press(Qt::Key_Left)}},
        DiffCase{"FormatAndPrivateUseCharactersAreTyped",
                 "x|",
                 {Type("\u200c"), Type("\ue000"), Type("\U000F0001"), Type("\u200d")}},
        DiffCase{"AltGrTypes",
                 "|",
                 {{Step::Type, Qt::Key_unknown, Qt::ControlModifier | Qt::AltModifier, "@"}}},
        DiffCase{"ControlCharactersAreNot", "1|", {Type("\x01"), Type("\x1b"), Type("\x7f")}},
        // Entered by Tab, the box selects all, as a line edit does; a paste
        // keeps its first line, where a line edit keeps all but the breaks.
        DiffCase{"TabSelectsAll", "12 |-34", {TabIn()}},
        DiffCase{"PasteKeepsTheFirstLine", "1|", {Paste("2 3\n4"), Press(Qt::Key_Left)}, "12 |3"},
        DiffCase{"PasteOfOneLine", "1|", {Paste("2\t😀 é"), Press(Qt::Key_Left)}},
        // Undo: one step, the whole last edit, and a second undo redoes.
        DiffCase{"UndoTakesBackARunOfTyping",
                 "7|",
                 {Press(Qt::Key_A, Ctrl), Type("123"), Press(Qt::Key_Z, Ctrl)},
                 "[7]|"},
        DiffCase{
            "UndoTwiceRedoesTheRun",
            "7|",
            {Press(Qt::Key_A, Ctrl), Type("123"), Press(Qt::Key_Z, Ctrl), Press(Qt::Key_Z, Ctrl)},
            "123|"},
        DiffCase{"UndoInANeverWrittenBox", "|", {Type("5"), Press(Qt::Key_Z, Ctrl)}, "|"},
        DiffCase{"AMoveEndsTheRun",
                 "|",
                 {Type("12"), Press(Qt::Key_Left), Type("3"), Press(Qt::Key_Z, Ctrl)},
                 "1|2"},
        DiffCase{"UndoADeletedSelectionSelectsIt",
                 "12 |34 5",
                 {Press(Qt::Key_Right, Shift), Press(Qt::Key_Right, Shift), Press(Qt::Key_Delete),
                  Press(Qt::Key_Z, Ctrl)},
                 "12 [34]| 5"},
        DiffCase{"UndoABackspace",
                 "12 -34|",
                 {Press(Qt::Key_Backspace), Press(Qt::Key_Backspace), Press(Qt::Key_Z, Ctrl)},
                 "12 -3|"},
        DiffCase{"UndoAWordDeletion",
                 "|12 -34",
                 {Press(Qt::Key_Delete, Ctrl), Press(Qt::Key_Z, Ctrl)},
                 "[12 ]|-34"},
        DiffCase{"UndoAPaste",
                 "|ab cd",
                 {Press(Qt::Key_Right, Shift), Press(Qt::Key_Right, Shift), Press(Qt::Key_C, Ctrl),
                  Press(Qt::Key_End), Press(Qt::Key_V, Ctrl), Press(Qt::Key_Z, Ctrl)},
                 "ab cd|"},
        // Whole characters: a letter and its accent, a family, flags, and
        // right-to-left runs, stepped through in the text's order.
        DiffCase{"ArrowsStepOverCombinedLetters",
                 "|e\u0301x\u0151\u0308",
                 {Press(Qt::Key_Right), Press(Qt::Key_Right), Press(Qt::Key_Right),
                  Press(Qt::Key_Left, Shift), Press(Qt::Key_Left, Shift)}},
        DiffCase{"DeleteTakesAWholeFamily",
                 "|👨\u200d👩\u200d👧x",
                 {Press(Qt::Key_Delete), Press(Qt::Key_Right)}},
        DiffCase{"FlagsAreCharacters",
                 "|🇭🇺🇩🇪1",
                 {Press(Qt::Key_Right), Press(Qt::Key_Right, Shift), Press(Qt::Key_Delete),
                  Press(Qt::Key_Left)}},
        DiffCase{"RightToLeftRunsInTheTextsOrder",
                 "|ab שלום cd",
                 {Press(Qt::Key_Right, Ctrl), Press(Qt::Key_Right), Press(Qt::Key_Right, Shift),
                  Press(Qt::Key_Right, Shift), Type("x"), Press(Qt::Key_End, Shift)}},
        DiffCase{"TabsAreCharacters",
                 "1\t|2345",
                 {Press(Qt::Key_Left), Press(Qt::Key_Left, Shift), Press(Qt::Key_Delete), Click(3),
                  Click(1, Shift)}},
        // A line edit's Backspace takes one code point; the box's, like its
        // Delete, the whole character.
        DiffCase{
            "BackspaceTakesTheWholeCombinedLetter", "ae\u0301|", {Press(Qt::Key_Backspace)}, "a|"},
        DiffCase{
            "BackspaceTakesTheWholeFamily", "1👨\u200d👩\u200d👧|", {Press(Qt::Key_Backspace)}, "1|"},
        // The mouse.
        DiffCase{"ClickAndShiftClick", "|12 -34 56", {Click(4), Click(8, Shift), Click(2)}},
        DiffCase{"DragSelects", "|12 -34 56", {Drag(1, 6), Drag(7, 2)}},
        DiffCase{"DoubleClickSelectsAWord", "|12 345 6", {DoubleClick(4)}},
        DiffCase{"DoubleClickOnTheMinus", "|12 -34", {DoubleClick(3)}},
        DiffCase{"DoubleClickOnSpaces", "|12   34", {DoubleClick(3)}},
        DiffCase{"DoubleClickAtTheEnd", "|12 34", {DoubleClick(5)}},
        DiffCase{"DoubleClickOnAnAccentedWord", "|ab árvíz-tűrő", {DoubleClick(5)}},
        DiffCase{"TripleClickSelectsAll", "|12 -34 56", {TripleClick(4)}},
        // A line edit drags by characters after a double click; the box by
        // words, either way.
        DiffCase{
            "DoubleClickThenDragOnByWords", "|12 -34 56 78", {WordDrag(4, 8)}, "12 -[34 56]| 78"},
        DiffCase{"DoubleClickThenDragBackByWords",
                 "|12 -34 56 78",
                 {WordDrag(8, 1)},
                 "|[12 -34 56] 78"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Where the caret stands and what the selection marks, in pixels, beside a
// line edit of the same font: texts with tabs, combined letters, emoji and
// right-to-left runs.
class Geometry : public BoxWindow<testing::TestWithParam<const char*>> {
protected:
    // No focus is given here; the selection test and the alignment test set or clear it as they
    // need.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Open(300, true));
        text = QString::fromUtf8(GetParam());
        box->setText(text);
        line->setText(text);
    }

    static int CaretX(QWidget* widget) {
        // A line edit's rectangle spreads either side of its caret.
        const QRect rect = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The middle of the rectangle, so that a wide rectangle and a narrow one around the same
        // caret give the same column.
        return rect.left() + rect.width() / 2;
    }
    // The columns painted in the selection's colour, counted from `origin`.
    static std::vector<int> Highlighted(QWidget* widget, int origin) {
        // Grabbing renders the widget as it stands now, so a selection set just before is in the
        // picture without a trip through the event loop.
        const QImage image = widget->grab().toImage();
        const QColor highlight = widget->palette().color(QPalette::Highlight);
        std::vector<int> columns;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                // The match is exact, so pixels blended with a glyph's edge do not count. One
                // matching pixel is enough for a column, and the break keeps it from being counted
                // twice. Columns come out from left to right, which makes the first and last of
                // them the selection's edges, though a selection across a right-to-left run may
                // leave gaps between them.
                if (image.pixelColor(x, y) == highlight) {
                    columns.push_back(x - origin);
                    break;
                }
            }
        }
        return columns;
    }

    QString text;
};

TEST_P(Geometry, TheCaretStandsWhereALineEditPutsIt) {
    box->setCursorPosition(0);
    line->setCursorPosition(0);
    // The two widgets may have different margins, so carets are compared by their distance from
    // each one's position 0 and not by absolute pixels.
    const int boxOrigin = CaretX(box);
    const int lineOrigin = CaretX(line);
    // Walks whole characters as a reader sees them: a letter with its accent or a joined family is
    // one stop. The positions inside such a character are not caret places. The walk includes 0
    // and the text's end, after which toNextBoundary() gives -1 and ends the loop.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = 0; at >= 0; at = characters.toNextBoundary()) {
        box->setCursorPosition(static_cast<int>(at));
        line->setCursorPosition(static_cast<int>(at));
        // One pixel is allowed for the rounding of fractional glyph widths.
        EXPECT_NEAR(CaretX(box) - boxOrigin, CaretX(line) - lineOrigin, 1) << "at " << at;
        // A click there puts the caret where a line edit puts it.
        EXPECT_EQ(box->PositionAt(QPoint(CaretX(box), box->height() / 2)),
                  line->cursorPositionAt(QPoint(CaretX(line), line->height() / 2)))
            << "clicked at " << at;
    }
}

TEST_P(Geometry, TheSelectionMarksTheGlyphsALineEditMarks) {
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    std::vector<int> stops;
    for (qsizetype at = 0; at >= 0; at = characters.toNextBoundary())
        stops.push_back(static_cast<int>(at));
    // Selects two characters at a time, side by side. The 8 characters of "1\t2345\t6" have 9
    // stops, which gives 0 to 2, 2 to 4, 4 to 6 and 6 to 8. With an odd number of characters the
    // last one is left out.
    for (std::size_t k = 0; k + 2 < stops.size(); k += 2) {
        const int from = stops[k];
        const int length = stops[k + 2] - from;
        // Columns count from where the first character's selection starts.
        box->setFocus();
        box->setSelection(0, stops[1]);
        const int boxOrigin = Highlighted(box, 0).front();
        box->setSelection(from, length);
        const std::vector<int> boxColumns = Highlighted(box, boxOrigin);
        // Focus first, then the selection: a line edit drops its selection when the focus moves to
        // another widget, so the selection is set again each time it comes back.
        line->setFocus();
        line->setSelection(0, stops[1]);
        const int lineOrigin = Highlighted(line, 0).front();
        line->setSelection(from, length);
        const std::vector<int> lineColumns = Highlighted(line, lineOrigin);
        ASSERT_FALSE(boxColumns.empty()) << from;
        ASSERT_FALSE(lineColumns.empty()) << from;
        EXPECT_NEAR(boxColumns.front(), lineColumns.front(), 1) << "selecting from " << from;
        EXPECT_NEAR(boxColumns.back(), lineColumns.back(), 1) << "selecting from " << from;
        // The edges alone would not show a hole in the middle, as where a right-to-left run is
        // marked in the wrong place; the number of columns does. It may differ by 2, one for each
        // edge.
        EXPECT_NEAR(static_cast<double>(boxColumns.size()), static_cast<double>(lineColumns.size()),
                    2)
            << "selecting from " << from;
    }
}

// A text that starts right to left still reads from the left edge, left to
// right as a whole (a line edit would turn it right to left).
TEST_P(Geometry, TheTextStaysLeftAligned) {
    box->setText(QString::fromUtf8("שלום ") + text);
    box->clearFocus(); // no caret
    const QImage image = box->grab().toImage();
    const QColor base = box->palette().color(QPalette::Base);
    // Started at opposite extremes, so the first painted pixel sets both. If nothing were painted,
    // left would stay at the image's width and fail the check on the left edge.
    int left = image.width();
    int right = 0;
    // The outer 3 pixels are skipped on each side, so that the frame is not taken for text.
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < image.width() - 3; ++x) {
            if (image.pixelColor(x, y) != base) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_LE(left, 6) << "the text starts at the left edge";
    // In the 300 pixel box the text has to end before column 225. Aligned to the right it would
    // reach the far edge and fail here.
    EXPECT_LT(right, image.width() * 3 / 4) << "and leaves the right free";
}

INSTANTIATE_TEST_SUITE_P(Texts, Geometry,
                         testing::Values("1\t2345\t6", "ab שלום cd", "12 -34 x עברית 56 x",
                                         "e\u0301 \u0151\u0308 👨\u200d👩\u200d👧 🇭🇺 😀x",
                                         "árvíztűrő tükörfúrógép"));

} // namespace

namespace {

// The input method's commits and replacements, sent alike to the box and to
// a line edit: "abc" with "X" replacing the character before the caret
// gives "abX".
struct ImCase {
    const char* name;
    const char* before; // the caret at "|", a selection between "[" and "]"
    const char* commit;
    // Counted from the caret, so -1 with a length of 1 means the character before it, and 0 with a
    // length of 1 the one after.
    int replacementStart;
    int replacementLength;
    const char* expected = nullptr; // where the box is meant to differ
};
void PrintTo(const ImCase& c, std::ostream* os) {
    *os << c.name;
}

// Sets a box's text, caret and selection from a marked text.
template <typename Box> void SetMarked(Box& box, const char* marked) {
    QString text = QString::fromUtf8(marked);
    const int open = static_cast<int>(text.indexOf(u'['));
    if (open < 0) {
        const int caret = static_cast<int>(text.indexOf(u'|'));
        box.setText(text.remove(caret, 1));
        box.setCursorPosition(caret);
        return;
    }
    const int close = static_cast<int>(text.indexOf(u']'));
    const bool caretAtEnd = text.indexOf(u'|') > close;
    text.remove(u'|');
    text.remove(close, 1);
    text.remove(open, 1);
    box.setText(text);
    // For "1[23]|4" the brackets stand at 1 and 4, so the length is 4 - 1 - 1 = 2. The closing
    // bracket was removed before the opening one, which would otherwise have moved it, and the
    // selection covers "23" in "1234".
    const int length = close - 1 - open;
    if (caretAtEnd)
        box.setSelection(open, length);
    else
        box.setSelection(open + length, -length);
}

// SetUp does not read the parameter, so the tests without one, declared with TEST_F, can use this
// fixture as well.
class InputMethod : public BoxWindow<testing::TestWithParam<ImCase>> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Open(240, true));
        box->setFocus();
    }

    // Sends one event that replaces `length` units, starting at `start` from the caret, with the
    // commit. With no preedit given, the event leaves no composition open.
    static void Send(QWidget* widget, const QString& commit, int start, int length,
                     const QString& preedit = {}) {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit, start, length);
        QApplication::sendEvent(widget, &event);
    }
};

TEST_P(InputMethod, CommitsAndReplacesAsALineEdit) {
    const ImCase& c = GetParam();
    SetMarked(*box, c.before);
    SetMarked(*line, c.before);
    ASSERT_EQ(Marked(*box), Marked(*line));
    const QString commit = QString::fromUtf8(c.commit);
    Send(box, commit, c.replacementStart, c.replacementLength);
    Send(line, commit, c.replacementStart, c.replacementLength);
    // The row's own result goes first where there is one; the line edit's is then printed for
    // comparison only.
    if (c.expected)
        EXPECT_EQ(Marked(*box), c.expected) << "the line edit gives " << Marked(*line);
    else
        EXPECT_EQ(Marked(*box), Marked(*line));
}

// In ReplaceAcrossTheCaret, "ab|cd" with -1 and 2 takes out "bc", one character on either side of
// the caret, and leaves the text "aXYd". In ReplacementInsideAnEmoji the caret is at 3 and the
// stretch covers unit 2, the second half of the pair; the box widens it to the whole emoji and
// gives "aX|b".
INSTANTIATE_TEST_SUITE_P(
    Events, InputMethod,
    testing::Values(ImCase{"Commit", "ab|c", "X", 0, 0},
                    ImCase{"ReplaceTheCharacterBefore", "abc|", "X", -1, 1},
                    ImCase{"EmptyCommitDeletesTheCharacterBefore", "abc|", "", -1, 1},
                    ImCase{"EmptyCommitDeletesAfterTheCaret", "ab|cd", "", 0, 1},
                    ImCase{"ReplaceAcrossTheCaret", "ab|cd", "XY", -1, 2},
                    ImCase{"InsertBeforeTheCaret", "ab|cd", "X", -2, 0},
                    ImCase{"ReplacementPastTheStart", "ab|cd", "X", -5, 3},
                    ImCase{"CommitReplacesTheSelection", "1[23]|4", "X", 0, 0},
                    ImCase{"AstralCommit", "a|b", "😀", 0, 0},
                    // A line edit splits the character outside the Basic
                    // Multilingual Plane; the box takes it whole.
                    ImCase{"ReplacementInsideAnEmoji", "a😀|b", "X", -1, 1, "aX|b"},
                    ImCase{"DeletionInsideAnEmoji", "a😀|b", "", -1, 1, "a|b"}),
    [](const auto& info) { return std::string(info.param.name); });

// True if each high surrogate is followed at once by a low one and no low one stands alone. A good
// pair is stepped over as a whole, so its second half is not taken for a stray. An empty text
// passes.
bool ValidUtf16(const QString& text) {
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate()) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate()) return false;
            ++i;
        } else if (text[i].isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

// Random replacements: where the line edit keeps whole characters, the box
// does as it does; the box never splits one.
TEST_F(InputMethod, RandomReplacementsAgreeWithALineEdit) {
    // A fixed seed repeats the same cases on each run. The generator's numbers are set by the C++
    // standard and reduced with %, so they do not vary with the library as its distributions
    // might.
    std::mt19937 random(14);
    const QString texts[] = {"12 -34", "a😀b", "árvíz 🇭🇺 x"};
    const QString commits[] = {"", "X", "😀", "YZ"};
    int compared = 0;
    for (int k = 0; k < 600; ++k) {
        const QString& text = texts[k % 3];
        // One more than the size, so that the caret may also stand at the end of the text.
        const int caret = static_cast<int>(random() % (text.size() + 1));
        // A caret inside a pair is no place to start from, so such a draw is dropped before
        // anything is sent.
        if (caret > 0 && caret < text.size() && text[caret].isLowSurrogate()) continue;
        // From -5 to 3, with lengths from 0 to 3, so stretches begin before the text, cross the
        // caret and reach past the end.
        const int start = static_cast<int>(random() % 9) - 5;
        const int length = static_cast<int>(random() % 4);
        const QString& commit = commits[random() % 4];
        box->setText(text);
        box->setCursorPosition(caret);
        line->setText(text);
        line->setCursorPosition(caret);
        Send(box, commit, start, length);
        Send(line, commit, start, length);
        // Checked ahead of the skips below, so it holds for the replacements on which the two
        // widgets are not compared too.
        ASSERT_TRUE(ValidUtf16(box->text())) << k;
        // A line edit goes wrong on a stretch reaching past the end, and
        // splits characters the box keeps whole.
        const int from = std::max(0, caret + start);
        // True where a cut at this position would part a pair. In "a😀b" that is position 2 alone;
        // the end of the text has no unit to look at and counts as whole.
        const auto splits = [&text](int at) {
            return at < text.size() && text[at].isLowSurrogate();
        };
        // With "12 -34" and the caret at 5, a start of 0 and a length of 3 end at 8, past the 6
        // units there are, so the case is left out of the comparison.
        if (caret + start + length > text.size() || splits(from) || splits(from + length)) continue;
        ASSERT_EQ(Marked(*box), Marked(*line))
            << "\"" << text.toStdString() << "\" caret " << caret << " commit \""
            << commit.toStdString() << "\" at " << start << " length " << length;
        ++compared;
    }
    // Guards against a run that passes because nearly everything was skipped: more than half of
    // the 600 draws have to be compared.
    EXPECT_GT(compared, 300);
}

// The composition: shown at the caret with its formats, not yet in the text;
// committed by a click in the box or by leaving it.
TEST_F(InputMethod, TheCompositionShowsAtTheCaretUntilCommitted) {
    box->setText("12");
    box->setCursorPosition(1);
    box->repaint();
    // Taken before the composition, as the picture that the later one has to differ from.
    const QImage plain = box->grab().toImage();
    const int caretBefore =
        static_cast<QWidget*>(box)->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();

    QTextCharFormat underline;
    underline.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    const QString preedit = QString::fromUtf8("한");
    // The preedit is a single UTF-16 unit, so the format covers 0 to 1. The cursor attribute puts
    // the caret at 1, behind it, and its length of 1 keeps the caret visible.
    QInputMethodEvent compose(preedit, {{QInputMethodEvent::TextFormat, 0, 1, underline},
                                        {QInputMethodEvent::Cursor, 1, 1, {}}});
    QApplication::sendEvent(box, &compose);
    EXPECT_EQ(box->text().toStdString(), "12") << "not in the text until committed";
    const int caretAfter =
        static_cast<QWidget*>(box)->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    EXPECT_GT(caretAfter, caretBefore + 3) << "the caret stands after the composition";
    box->repaint();
    EXPECT_NE(box->grab().toImage(), plain) << "the composition is drawn";

    // The click falls right of the text. The commit comes first, making it three characters long,
    // and the position is worked out in that new text: 3, its end, where the old text would have
    // given 2.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, 10));
    EXPECT_EQ(box->text().toStdString(), "1한2") << "a click commits it";
    EXPECT_EQ(box->cursorPosition(), 3) << "and then puts the caret where it was";

    // Composed at the end of the text, where the click left the caret, and with no attributes this
    // time.
    QInputMethodEvent again(QString::fromUtf8("ㄱ"), {});
    QApplication::sendEvent(box, &again);
    line->setFocus();
    EXPECT_EQ(box->text().toStdString(), "1한2ㄱ") << "leaving the box commits it";
    box->setFocus();
    // Takes back the last commit alone. The one made by the click stays in the text, so the two
    // were separate steps.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text().toStdString(), "1한2") << "a commit is undone as typing";
}

} // namespace

namespace {

// What a screen reader hears of the box: the text changes and caret moves,
// in order, written "insert 0 12", "caret 2", "select 0 2".
std::vector<std::string>* heard = nullptr;
// Kept in globals because the handler Qt takes is a plain function with no argument to carry the
// fixture.
QObject* listenedTo = nullptr;

void Hear(QAccessibleEvent* event) {
    // Qt reports events for the whole program here, so those of the window or other widgets are
    // dropped, as are those that come while no test is listening.
    if (!heard || event->object() != listenedTo) return;
    const auto str = [](const QString& s) { return s.toStdString(); };
    switch (event->type()) {
    case QAccessible::TextInserted: {
        // The event's type says which class it is, so the cast in each case has to match its
        // label.
        auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
        heard->push_back("insert " + std::to_string(e->changePosition()) + " " +
                         str(e->textInserted()));
        break;
    }
    case QAccessible::TextRemoved: {
        auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
        heard->push_back("remove " + std::to_string(e->changePosition()) + " " +
                         str(e->textRemoved()));
        break;
    }
    case QAccessible::TextUpdated: {
        // A replacement reported as one event, written with the old text before the ">" and the
        // new one after it.
        auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
        heard->push_back("update " + std::to_string(e->changePosition()) + " " +
                         str(e->textRemoved()) + " > " + str(e->textInserted()));
        break;
    }
    case QAccessible::TextCaretMoved:
        heard->push_back(
            "caret " +
            std::to_string(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition()));
        break;
    case QAccessible::TextSelectionChanged: {
        auto* e = static_cast<QAccessibleTextSelectionEvent*>(event);
        heard->push_back("select " + std::to_string(e->selectionStart()) + " " +
                         std::to_string(e->selectionEnd()));
        break;
    }
    // Other kinds of events, such as changes of focus, are left out, so the expected lists hold
    // text, caret and selection alone.
    default:
        break;
    }
}

class ScreenReader : public EditBox {
protected:
    void SetUp() override {
        // The base goes first: the box has to exist before it can be listened to, and showing and
        // focusing it is over before recording starts.
        EditBox::SetUp();
        previous = QAccessible::installUpdateHandler(Hear);
        heard = &events;
        listenedTo = box;
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp. Recording stops first, so nothing is written to
        // `events` while the handler is put back and the window is destroyed.
        heard = nullptr;
        QAccessible::installUpdateHandler(previous);
        EditBox::TearDown();
    }
    // What was heard since the last call.
    std::vector<std::string> Heard() { return std::exchange(events, {}); }

    std::vector<std::string> events;
    // The handler found in place at SetUp, put back afterwards so that later tests in the same
    // process run as before.
    QAccessible::UpdateHandler previous = nullptr;
};

using Events = std::vector<std::string>;

// Qt hands events on only while a screen reader listens: on X11 with the
// accessibility bus (tests/x11/edit_accessibility_test.sh), not off screen.
TEST_F(ScreenReader, HearsEveryChangeAndMove) {
    // Waits up to 5 seconds. The result is ignored, since the next line asks again and skips the
    // test if nothing is listening.
    if (QGuiApplication::platformName() == u"xcb") // the bridge comes up with the event loop
        (void)QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000);
    if (!QAccessible::isActive()) GTEST_SKIP() << "no accessibility bus";
    TEdit edit(*box);
    // Only the insertion is heard: the caret was at 0 and a written text leaves it there, so there
    // is no move to report.
    edit.SetText("12 -34");
    EXPECT_EQ(Heard(), (Events{"insert 0 12 -34"})) << "a program's write is heard";
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Left);
    // From 5, Ctrl+Left stops at 4, between the minus and "34", as a run of signs is a word of its
    // own.
    QTest::keyClick(box, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Heard(), (Events{"caret 6", "caret 5", "caret 4"}));
    // The selection is reported before the caret that moved with it.
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(Heard(), (Events{"select 4 6", "caret 6"}));
    // Deleting a selection is heard as three things in order: the text removed, the selection
    // closing up at 4, and the caret there.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(Heard(), (Events{"remove 4 34", "select 4 4", "caret 4"}));
    QTest::keyClicks(box, "5");
    EXPECT_EQ(Heard(), (Events{"insert 4 5", "caret 5"}));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Heard(), (Events{"remove 4 5", "caret 4"}));
    // The text is "12 -" by now, after the deletion and the undo. Writing over it is heard as one
    // update from position 0, not as a removal and an insertion, and the caret goes back to 0.
    edit.SetText("7");
    EXPECT_EQ(Heard(), (Events{"update 0 12 - > 7", "caret 0"}));
}

TEST_F(ScreenReader, ReadsAndWritesTheTextThroughItsInterfaces) {
    box->setText("12 -34 56");
    // Selects "-34", from 3 to 6, with the caret at the end of it. The cursor and the selection
    // read through the interface below are checked against these numbers.
    box->setSelection(3, 3);
    // Qt keeps the interface in its own cache, so it is not for the test to delete.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface* text = accessible->textInterface();
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(editable, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()).toStdString(), "12 -34 56");
    EXPECT_EQ(text->cursorPosition(), 6);
    ASSERT_EQ(text->selectionCount(), 1);
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(3, 6));
    // Offset 7 is the "5" of the last word, and the whole word comes back for it.
    EXPECT_EQ(text->textAtOffset(7, QAccessible::WordBoundary, &start, &end).toStdString(), "56");
    EXPECT_EQ(text->textAtOffset(1, QAccessible::CharBoundary, &start, &end).toStdString(), "2");
    // Characters, words and sentences around an offset deep in a long text,
    // as a line edit's accessible text gives them from the whole text.
    const QString longText =
        QString(3000, u'7') + " 12 -34. Árvíz e\u0301 😀 x! " + QString(3000, u'8');
    box->setText(longText);
    QLineEdit line;
    line.setMaxLength(1 << 20);
    line.setText(longText);
    QAccessibleTextInterface* reference =
        QAccessible::queryAccessibleInterface(&line)->textInterface();
    using Ask =
        QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
    // The three questions share one signature, so pointers to them let one loop ask both
    // interfaces. The calls are virtual, and each side answers with its own implementation.
    for (const Ask ask : {Ask(&QAccessibleTextInterface::textBeforeOffset),
                          Ask(&QAccessibleTextInterface::textAtOffset),
                          Ask(&QAccessibleTextInterface::textAfterOffset)}) {
        for (const auto type : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                QAccessible::SentenceBoundary, QAccessible::LineBoundary}) {
            // The mixed part takes up units 3000 to 3023 between the two long runs of digits. The
            // offsets from 2995 to 3034 cover it whole, with some of the digits on either side, so
            // the boundaries are looked for both inside it and deep into the runs.
            for (int offset = 2995; offset < 3035; ++offset) {
                int wantStart = 0;
                int wantEnd = 0;
                const QString want = (reference->*ask)(offset, type, &wantStart, &wantEnd);
                const QString got = (text->*ask)(offset, type, &start, &end);
                ASSERT_EQ(got, want) << "offset " << offset << " boundary " << type;
                // The text alone could agree by chance, as with the repeated digits, so the
                // offsets where it starts and ends have to match as well.
                ASSERT_EQ(std::pair(start, end), std::pair(wantStart, wantEnd)) << offset;
            }
        }
    }
    box->setText("12 -34 56");
    box->setSelection(3, 3);
    // Each character where it is drawn, and found there again.
    int left = -1;
    for (int k = 0; k < text->characterCount(); ++k) {
        // Each character has to start to the right of the one before it, and its middle has to
        // lead back to the same offset. The rectangle and the point are in the same screen
        // coordinates, so no conversion is needed between the two calls.
        const QRect rect = text->characterRect(k);
        ASSERT_TRUE(rect.isValid()) << k;
        EXPECT_GT(rect.left(), left) << k;
        left = rect.left();
        EXPECT_EQ(text->offsetAtPoint(rect.center()), k);
    }
    text->setCursorPosition(2);
    EXPECT_EQ(box->cursorPosition(), 2);
    // Inserting gives "912 -34 56". The deletion from 4 up to but not including 5 takes out the
    // minus and gives "912 34 56". The replacement keeps the first line of "8\n0", as a paste
    // would, and gives "812 34 56".
    editable->insertText(0, "9");
    editable->deleteText(4, 5);
    editable->replaceText(0, 1, "8\n0");
    EXPECT_EQ(box->text().toStdString(), "812 34 56");
    // Had the replacement been stored as a removal and an insertion, this undo would bring back
    // only half of it and the "9" would be missing.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text().toStdString(), "912 34 56") << "one edit, undone as one";
}

} // namespace
