#include "Application.h"
#include "Menus.h"
#include "QtControls.h"
#include "QtForms.h"
#include "QtGraphics.h"
#include "QtMenus.h"
#include "QtStdCtrls.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// The real error box, shown by the application: inspected and dismissed from
// inside its own modal loop.
class ErrorBox : public testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm1>();
        QtOf(form.get())->show();
        QApplication::setActiveWindow(QtOf(form.get()));
        ASSERT_TRUE(QTest::qWaitForWindowActive(QtOf(form.get())));
    }
    void TearDown() override { form.reset(); }

    struct Seen {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QList<QAbstractButton*>::size_type buttons = 0;
        bool modal = false, onScreen = false;
        bool textFits = false; // every line of the text within the label
        QString button;
        Qt::WindowFlags flags;
        QImage drawn;   // the message as the box draws it
        QString read;   // the message as the box gives it to screen readers
        QString copied; // what Ctrl+C in the box puts on the clipboard
    };

    // Runs `command` and answers the box it opens with OK, after `whileUp`.
    Seen RunAndDismiss(TMenuItem* command, const std::function<void()>& whileUp = nullptr) {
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
                    false,
                    box->buttons().front()->text(),
                    box->windowFlags(),
                    {},
                    {},
                    {}};
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                seen.drawn = label->grab().toImage();
                if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label))
                    seen.read = accessible->text(QAccessible::Name);
                const QSize text = label->fontMetrics().size(0, label->text());
                seen.textFits = text.width() <= label->contentsRect().width() &&
                                text.height() <= label->contentsRect().height();
            }
            QGuiApplication::clipboard()->clear();
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            seen.copied = QGuiApplication::clipboard()->text();
            if (whileUp) whileUp();
            QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
        });
        command->Click();
        return seen;
    }

    std::unique_ptr<TForm1> form;
};

TEST_F(ErrorBox, ShowsTheMessageWithTitleStopIconAndOk) {
    QtOf(form->Edit2)->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(QtOf(form->Edit2), "12x");
    const Seen seen = RunAndDismiss(form->eldontes1);
    EXPECT_EQ(seen.title.toStdString(), Application->Title());
    EXPECT_EQ(seen.text, QString("'12x' is not a valid integer value.")) << "nothing added";
    const QString rule = "---------------------------\n";
    EXPECT_EQ(seen.copied,
              rule + seen.title + "\n" + rule + seen.text + "\n" + rule + "OK\n" + rule);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_EQ(seen.button, "OK");
    EXPECT_TRUE(seen.flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(seen.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.onScreen);

    // Offscreen, nothing reactivates the window when the box closes; a window
    // manager does (the real-window test checks that part).
    QApplication::setActiveWindow(QtOf(form.get()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(QtOf(form.get())));
    EXPECT_EQ(QApplication::focusWidget(), QtOf(form->Edit2)) << "focus returns after OK";
    EXPECT_EQ(form->Edit3->Text(), "");
    form->Edit2->SetText("7");
    form->eldontes1->Click();
    EXPECT_FALSE(form->Edit3->Text().empty()) << "the next command works";
}

// Direction controls in the input neither reach the text the box reports
// nor reorder what it draws: drawn, zero-width controls around "x" leave
// the box exactly as "x" alone does (unisolated, a right-to-left override
// would mirror the whole sentence after it).
TEST_F(ErrorBox, DrawsTheProgramsWordsInTheirOrderWhateverTheInputHolds) {
    const auto shown = [&](const QString& typed) {
        QtOf(form->Edit2)->setFocus(Qt::MouseFocusReason);
        form->Edit2->SetText(typed.toStdString());
        return RunAndDismiss(form->eldontes1);
    };
    const Seen plain = shown("x");
    ASSERT_FALSE(plain.drawn.isNull()) << "the box's label was found";
    for (const QString& typed :
         {QStringLiteral("\u202ex"), QStringLiteral("\u2069\u202ex"), QStringLiteral("\u2067x"),
          QStringLiteral("\u202bx"), QStringLiteral("x\u202e")}) {
        const Seen seen = shown(typed);
        EXPECT_EQ(seen.text, "'" + typed + "' is not a valid integer value.") << "as typed";
        // The label is sized from the text as typed, which may measure a
        // pixel apart; what both draw is compared.
        const QRect common = seen.drawn.rect() & plain.drawn.rect();
        EXPECT_LE(std::abs(seen.drawn.width() - plain.drawn.width()), 2);
        EXPECT_TRUE(seen.drawn.copy(common) == plain.drawn.copy(common))
            << "drawn as 'x' is, for input U+"
            << QString::number(typed[0].unicode(), 16).toStdString();
    }
    const Seen hebrew = shown(QStringLiteral("\u05d0"));
    EXPECT_EQ(hebrew.text, QStringLiteral("'\u05d0' is not a valid integer value."))
        << "no mark added";
}

// A long input is quoted whole, in lines that keep the box on the screen,
// up to the limit; past it the middle is left out. The copy is always the
// whole message.
TEST_F(ErrorBox, LongInputShownWholeUpToTheLimitInABoxOnScreen) {
    const QString rule = "---------------------------\n";
    QString spaced;
    for (int k = 0; k < 490; ++k)
        spaced += "12345 "; // broken at spaces, widest lines: Qt's box would break them again
    for (const QString& typed : {QString(60, u'9'), QString(200, u'9'), QString(2000, u'9'), spaced,
                                 QString(1 << 20, u'9')}) {
        form->Edit2->SetText(typed.toStdString());
        const Seen seen = RunAndDismiss(form->megszamlalas1);
        const QString message = "'" + typed + "' is not a valid integer value.";
        const auto length = typed.size();
        EXPECT_TRUE(seen.onScreen) << length << " typed";
        EXPECT_TRUE(seen.textFits) << length << " typed";
        if (static_cast<std::size_t>(message.size()) <= DisplayLimit) {
            EXPECT_EQ(QString(seen.text).remove(u'\n'), message) << length << " typed";
        } else {
            const QString text = QString(seen.text).remove(u'\n');
            EXPECT_TRUE(text.startsWith("'999")) << length << " typed";
            EXPECT_TRUE(text.endsWith("9' is not a valid integer value."));
            EXPECT_TRUE(text.contains(
                QString(" %1 characters left out ").arg(message.size() - DisplayLimit)));
        }
        EXPECT_EQ(seen.copied,
                  rule + seen.title + "\n" + rule + message + "\n" + rule + "OK\n" + rule)
            << length << " typed";
        EXPECT_EQ(form->Edit5->Text(), "");
    }
    EXPECT_EQ(form->Edit2->Text().size(), 1u << 20) << "the input box keeps the input";
}

// A NUL in the input (the box's own interface takes one) is quoted as its
// symbol, U+2400: the text a screen reader gets travels as a D-Bus string,
// which ends at a NUL, as the text of Windows' box does. What the box
// draws, reads out and copies is the same text.
TEST_F(ErrorBox, NulInTheInputIsDrawnReadAndCopiedAsItsSymbol) {
    const QString rule = "---------------------------\n";
    const QString nul(1, QChar(0)), symbol = QStringLiteral("\u2400");
    for (const QString& typed :
         {"1" + nul + "2", nul + "12", "12" + nul, nul + nul + "1" + nul + "2" + nul,
          nul + QString(4000, u'9') + nul}) {
        form->Edit2->SetText(typed.toStdString());
        const Seen seen = RunAndDismiss(form->eldontes1);
        const QString message =
            "'" + QString(typed).replace(nul, symbol) + "' is not a valid integer value.";
        const auto length = typed.size();
        const QString text = QString(seen.text).remove(u'\n');
        if (static_cast<std::size_t>(message.size()) <= DisplayLimit) {
            EXPECT_EQ(text, message) << length << " typed";
        } else {
            EXPECT_TRUE(text.startsWith("'" + symbol + "999"));
            EXPECT_TRUE(text.endsWith("9" + symbol + "' is not a valid integer value."));
        }
        EXPECT_EQ(seen.read, seen.text) << length << " typed";
        EXPECT_EQ(seen.copied,
                  rule + seen.title + "\n" + rule + message + "\n" + rule + "OK\n" + rule)
            << length << " typed";
    }
    form->Edit2->SetText(std::string{'1', '\0', '2'});
    const Seen withNul = RunAndDismiss(form->eldontes1);
    form->Edit2->SetText("1\u24002");
    const Seen withSymbol = RunAndDismiss(form->eldontes1);
    ASSERT_FALSE(withNul.drawn.isNull()) << "the box's label was found";
    EXPECT_TRUE(withNul.drawn == withSymbol.drawn) << "drawn as the symbol typed in its place";
}

// A screen reader outside the program hears the error box over AT-SPI as it
// is drawn, a NUL in the input as its symbol: the D-Bus string the text
// travels in would end at the NUL itself. Runs in
// tests/x11/edit_accessibility_test.sh, which names the reader.
class ScreenReaderErrorBox : public ErrorBox {};

TEST_F(ScreenReaderErrorBox, HearsTheWholeMessageAsDrawn) {
    if (QGuiApplication::platformName() == u"xcb") // the bridge comes up with the event loop
        (void)QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000);
    const QString reader = qEnvironmentVariable("ERROR_BOX_READER");
    if (!QAccessible::isActive() || reader.isEmpty()) GTEST_SKIP() << "no accessibility bus";
    const QString nul(1, QChar(0));
    for (const QString& typed : {"1" + nul + "2", nul + nul + "1" + nul}) {
        form->Edit2->SetText(typed.toStdString());
        QString heard;
        const Seen seen = RunAndDismiss(form->eldontes1, [&] {
            QProcess read;
            read.start("/usr/bin/python3", {reader, QApplication::applicationName()});
            // This loop answers the reader's questions while it runs.
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return read.state() == QProcess::NotRunning; }, 30000));
            EXPECT_EQ(read.exitCode(), 0) << read.readAllStandardError().toStdString();
            heard = QString::fromUtf8(read.readAllStandardOutput());
        });
        EXPECT_EQ(heard.toStdString(),
                  ("'" + QString(typed).replace(nul, QStringLiteral("\u2400")) +
                   "' is not a valid integer value.")
                      .toStdString());
        EXPECT_EQ(heard, seen.text) << "heard as drawn";
    }
}

} // namespace

// The desktop's scale variables: a sane factor is taken, one outside 0.25 to
// 8 times 96 ppi (or no number) is ignored with one line naming it.
struct ScaleCase {
    const char* variable;
    const char* value;
    int ppi;     // the screen's pixels per inch as the layout then sees it
    bool warned; // one line on standard error
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.variable << "=" << c.value;
}
class DesktopScale : public testing::TestWithParam<ScaleCase> {
protected:
    void TearDown() override {
        qunsetenv(GetParam().variable);
        TakeDesktopScale("tetelek"); // back to the unscaled desktop
    }
};

TEST_P(DesktopScale, SaneFactorsAreTakenOthersIgnoredWithOneLine) {
    const ScaleCase& c = GetParam();
    qputenv(c.variable, c.value);
    testing::internal::CaptureStderr();
    TakeDesktopScale("tetelek");
    const std::string said = testing::internal::GetCapturedStderr();
    const int base = ScreenPixelsPerInch(QGuiApplication::primaryScreen(), 0);
    if (std::string(c.variable) != "QT_FONT_DPI") {
        EXPECT_EQ(base, c.ppi);
    }
    if (c.warned) {
        EXPECT_EQ(said,
                  "tetelek: " + std::string(c.variable) + "=" + c.value +
                      " ignored: not a number from " +
                      (std::string(c.variable) == "QT_FONT_DPI" ? "24 to 768\n" : "0.25 to 8\n"));
        if (std::string(c.variable) == "QT_FONT_DPI") {
            EXPECT_FALSE(qEnvironmentVariableIsSet("QT_FONT_DPI")) << "not left for Qt to apply";
        }
    } else {
        EXPECT_EQ(said, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Variables, DesktopScale,
                         testing::Values(ScaleCase{"QT_SCALE_FACTOR", "2", 192, false},
                                         ScaleCase{"QT_SCALE_FACTOR", "0.25", 24, false},
                                         ScaleCase{"QT_SCALE_FACTOR", "inf", 96, true},
                                         ScaleCase{"QT_SCALE_FACTOR", "1e6", 96, true},
                                         ScaleCase{"QT_SCALE_FACTOR", "0.1", 96, true},
                                         ScaleCase{"QT_SCALE_FACTOR", "nan", 96, true},
                                         ScaleCase{"QT_SCALE_FACTOR", "two", 96, true},
                                         ScaleCase{"QT_SCREEN_SCALE_FACTORS", "VGA-1=1.5", 144,
                                                   false},
                                         ScaleCase{"QT_SCREEN_SCALE_FACTORS", "VGA-1=9", 96, true},
                                         ScaleCase{"QT_FONT_DPI", "100000", 96, true},
                                         ScaleCase{"QT_FONT_DPI", "0", 96, true},
                                         ScaleCase{"QT_FONT_DPI", "144", 96, false}));
