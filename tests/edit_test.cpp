// The edit box on its own: what it keeps of pasted text, what it shows of a
// long text, and where a click puts the caret.
#include "StdCtrls.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class EditBox : public testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        box = new TEdit(window.get());
        box->setGeometry(10, 10, 57, 21);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        box->setFocus();
    }
    void TearDown() override { window.reset(); }

    std::unique_ptr<QWidget> window;
    TEdit* box = nullptr;
};

struct PasteCase {
    const char* name;
    const char* before; // the caret at its end
    const char* pasted;
    const char* after;
};
void PrintTo(const PasteCase& c, std::ostream* os) {
    *os << c.name;
}

class Paste : public EditBox, public testing::WithParamInterface<PasteCase> {};

TEST_P(Paste, KeepsOnlyTheFirstLineOfThePastedText) {
    box->setText(QString::fromUtf8(GetParam().before));
    box->setCursorPosition(static_cast<int>(box->text().size()));
    QApplication::clipboard()->setText(QString::fromUtf8(GetParam().pasted));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), GetParam().after);
    EXPECT_EQ(box->cursorPosition(), box->text().size());
}

INSTANTIATE_TEST_SUITE_P(Lines, Paste,
                         testing::Values(PasteCase{"TrailingLineBreak", "", "7\n", "7"},
                                         PasteCase{"LineBreakInTheMiddle", "1", "2\n3", "12"},
                                         PasteCase{"CarriageReturnLineFeed", "", "7\r\n8\r\n", "7"},
                                         PasteCase{"LoneCarriageReturn", "", "7\r8", "7"},
                                         PasteCase{"UnicodeLineSeparator", "",
                                                   "7\xe2\x80\xa8"
                                                   "8",
                                                   "7"},
                                         PasteCase{"FirstLineEmpty", "5", "\n8", "5"},
                                         PasteCase{"NoLineBreakKeepsAll", "", "1 2\t3", "1 2\t3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditBox, PastingIntoTheMiddleKeepsWhatFollows) {
    box->setText("ab");
    box->setCursorPosition(1);
    QApplication::clipboard()->setText("X\nY");
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), "aXb");
}

TEST_F(EditBox, ALongTextIsShownFromWhereTheCaretIs) {
    box->SetText(std::string(100000, '7'));
    EXPECT_EQ(box->cursorPosition(), 0) << "a written text shows its start";
    EXPECT_EQ(box->FirstVisible(), 0);
    QTest::keyClick(box, Qt::Key_End);
    box->repaint();
    EXPECT_GT(box->FirstVisible(), 100000 - 60);
    EXPECT_LT(box->FirstVisible(), 100000 - 3);
    QTest::keyClick(box, Qt::Key_Home);
    box->repaint();
    EXPECT_EQ(box->FirstVisible(), 0);
}

TEST_F(EditBox, AClickPutsTheCaretAtTheNearestCharacterInView) {
    box->SetText("123456789012345678901234567890");
    const int left = box->PositionAt(QPoint(2, 10));
    EXPECT_EQ(left, 0);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(30, 10));
    const int middle = box->cursorPosition();
    EXPECT_GT(middle, 2);
    EXPECT_LT(middle, 10);
    EXPECT_FALSE(box->hasSelectedText());

    QTest::keyClick(box, Qt::Key_End);
    box->repaint();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, 10));
    EXPECT_EQ(box->cursorPosition(), 30) << "the click counts from the first character in view";
    QTest::mouseClick(box, Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 10));
    EXPECT_EQ(box->selectionEnd(), 30);
    EXPECT_EQ(box->selectionStart(), box->FirstVisible());
}

TEST_F(EditBox, ADoubleClickSelectsAWord) {
    box->SetText("12 345 6");
    const int x = 2 + QFontMetrics(box->font()).horizontalAdvance("12 34"); // within "345"
    QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(x, 10));
    EXPECT_EQ(box->selectedText(), "345");
}

TEST_F(EditBox, NoCaretBetweenTheHalvesOfAnAstralCharacter) {
    box->SetText(std::string(40, 'a') + "\xf0\x9f\x98\x80" + std::string(40, 'b'));
    for (int x = 0; x < box->width(); ++x) {
        const int pos = box->PositionAt(QPoint(x, 10));
        ASSERT_FALSE(pos > 0 && box->text()[pos].isLowSurrogate()) << x;
    }
}

} // namespace
