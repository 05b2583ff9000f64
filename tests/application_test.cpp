#include "Application.h"
#include "Menus.h"
#include "QtForms.h"
#include "QtMenus.h"
#include "QtStdCtrls.h"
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

// The real error box, shown by the application: inspected and dismissed from
// inside its own modal loop.
class ErrorBox : public testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm1>();
        form->Native()->show();
        QApplication::setActiveWindow(form->Native());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->Native()));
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
    form->Edit2->Native()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(form->Edit2->Native(), "12x");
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
    QApplication::setActiveWindow(form->Native());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Native()));
    EXPECT_EQ(QApplication::focusWidget(), form->Edit2->Native()) << "focus returns after OK";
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
