#include "Application.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "Unit1.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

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

INSTANTIATE_TEST_SUITE_P(FileNames, Titles,
                         testing::Values(TitleCase{"DriveLetterKept", "C:DEMO.EXE", "C:demo"},
                                         TitleCase{"DirectoryRemoved", "/opt/x/DEMO.EXE", "Demo"},
                                         TitleCase{"NoExtension", "/usr/bin/tetelek", "tetelek"},
                                         TitleCase{"CutAtTheFirstDot", "/tmp/a.b.c", "a"},
                                         TitleCase{"FirstCharacterKept", "/tmp/tETELEK", "tetelek"},
                                         TitleCase{"HungarianCapitals",
                                                   "/tmp/\xc3\x81RV\xc3\x8dZT\xc5\xb0R\xc5\x90.exe",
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

TEST(ElidedForDisplay, CutsOnlyBetweenWholeCharacters) {
    // An astral character and a letter with a combining mark at every place
    // around both cuts.
    for (const QString& unit :
         {QString::fromUtf8("\xf0\x9f\x98\x80"), QString::fromUtf8("e\xcc\x81")}) {
        for (int k = 0; k < 120; ++k) {
            const QString text = QString(k, 'a') + unit + QString(120 - k, 'b');
            const QString shown = ElidedForDisplay(text);
            for (qsizetype n = 0; n < shown.size(); ++n) {
                ASSERT_FALSE(shown[n].isHighSurrogate() &&
                             (n + 1 == shown.size() || !shown[n + 1].isLowSurrogate()))
                    << k;
                ASSERT_FALSE(shown[n].isLowSurrogate() &&
                             (n == 0 || !shown[n - 1].isHighSurrogate()))
                    << k;
                ASSERT_FALSE(shown[n].category() == QChar::Mark_NonSpacing &&
                             (n == 0 || shown[n - 1] != u'e'))
                    << k;
            }
            EXPECT_LT(shown.size(), 100);
        }
    }
}

TEST(ElidedForDisplay, LongTextKeepsItsStartAndEnd) {
    EXPECT_EQ(ElidedForDisplay("short"), "short");
    const QString message = "'" + QString(1 << 20, '1') + "' is not a valid integer value.";
    const QString shown = ElidedForDisplay(message);
    EXPECT_LT(shown.size(), 100);
    EXPECT_TRUE(shown.startsWith("'111"));
    EXPECT_TRUE(shown.endsWith("' is not a valid integer value."));
}

// The real error box, shown by the application: inspected and dismissed from
// inside its own modal loop.
class ErrorBox : public testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm1>();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override { form.reset(); }

    struct Seen {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QList<QAbstractButton*>::size_type buttons = 0;
        bool modal = false, onScreen = false;
        QString button;
        Qt::WindowFlags flags;
    };

    // Runs `command` and answers the box it opens with OK.
    Seen RunAndDismiss(TMenuItem* command) {
        Seen seen;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            seen = {box->windowTitle(),
                    box->text(),
                    box->icon(),
                    box->buttons().size(),
                    box->isModal(),
                    box->screen()->availableGeometry().contains(box->frameGeometry()),
                    box->buttons().front()->text(),
                    box->windowFlags()};
            QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
        });
        command->Click();
        return seen;
    }

    std::unique_ptr<TForm1> form;
};

TEST_F(ErrorBox, ShowsTheMessageWithTitleStopIconAndOk) {
    form->Edit2->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(form->Edit2, "12x");
    const Seen seen = RunAndDismiss(form->eldontes1);
    EXPECT_EQ(seen.title.toStdString(), Application->Title());
    EXPECT_EQ(seen.text, QChar(0x200E) + QString("'12x' is not a valid integer value."))
        << "marked left to right";
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_EQ(seen.button, "OK");
    EXPECT_TRUE(seen.flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(seen.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.onScreen);

    // Offscreen, nothing reactivates the window when the box closes; a window
    // manager does (the real-window test checks that part).
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), form->Edit2) << "focus returns after OK";
    EXPECT_EQ(form->Edit3->Text(), "");
    form->Edit2->SetText("7");
    form->eldontes1->Click();
    EXPECT_FALSE(form->Edit3->Text().empty()) << "the next command works";
}

TEST_F(ErrorBox, AMegabyteOfInputStillGivesASmallBoxOnScreen) {
    form->Edit2->SetText(std::string(1 << 20, '9'));
    const Seen seen = RunAndDismiss(form->megszamlalas1);
    EXPECT_TRUE(seen.onScreen);
    EXPECT_TRUE(seen.text.endsWith("' is not a valid integer value."));
    EXPECT_EQ(form->Edit2->Text().size(), 1u << 20);
    EXPECT_EQ(form->Edit5->Text(), "");
}

} // namespace
