#include "QtMenus.h"

#include "Menus.h"

#include <QAction>
#include <QChildEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace {

// Draws the bar entry that has the keyboard (or the mouse) as selected even
// while no submenu is open: the style alone marks it only once one opens.
class TMenuBarStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item && (item->state & State_Selected)) {
            QStyleOptionMenuItem selected(*item);
            selected.state |= State_Sunken;
            return QProxyStyle::drawControl(element, &selected, painter, widget);
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// A menu bar whose menus take its font: they are windows of their own, and
// Qt passes no font on to a window. Among them is the overflow menu that Qt
// makes once the entries no longer fit.
class TFontSharingMenuBar : public QMenuBar {
public:
    using QMenuBar::QMenuBar;

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange)
            for (QMenu* menu : findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
                menu->setFont(font());
        QMenuBar::changeEvent(event);
    }
    void childEvent(QChildEvent* event) override {
        if (event->type() == QEvent::ChildPolished)
            if (auto* menu = qobject_cast<QMenu*>(event->child())) menu->setFont(font());
        QMenuBar::childEvent(event);
    }
};

} // namespace

TQtMenuBar::TQtMenuBar(TMainMenu& menu, QMainWindow* owner)
    : menu_(menu), bar_(new TFontSharingMenuBar(owner)) {
    owner->setMenuBar(bar_);
    auto* style = new TMenuBarStyle;
    style->setParent(bar_);
    bar_->setStyle(style);
    for (const auto& item : menu.Items()) {
        Realize(*item, owner, nullptr);
        bar_->addAction(actions_.at(item.get()));
    }
}

void TQtMenuBar::Realize(TMenuItem& item, QWidget* owner, QMenu* parentMenu) {
    // Until the rule assigns one, an entry shows no accelerator.
    const QString text = QString::fromStdString(MnemonicText(item.Caption(), std::string::npos));
    QAction* action = nullptr;
    if (item.Items().empty()) {
        action = new QAction(text, owner);
        QObject::connect(action, &QAction::triggered, [&item] { item.Click(); });
    } else {
        auto* submenu = new QMenu(text, bar_);
        action = submenu->menuAction();
        for (const auto& child : item.Items())
            Realize(*child, owner, submenu);
        QObject::connect(submenu, &QMenu::aboutToShow,
                         [this, &item] { menu_.SubmenuOpening(item); });
    }
    action->setObjectName(QString::fromStdString(item.Name()));
    actions_[&item] = action;
    if (parentMenu) parentMenu->addAction(action);
}

void TQtMenuBar::SetCaption(const TMenuItem& item, const std::string& caption) {
    actions_.at(&item)->setText(QString::fromStdString(caption));
}

bool TQtMenuBar::OpenByAccelerator(int key) {
    for (const auto& item : menu_.Items()) {
        QAction* action = actions_.at(item.get());
        const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
        if (!mnemonic.isEmpty() && mnemonic[0].key() == key) {
            bar_->setActiveAction(action);
            return true;
        }
    }
    return false;
}

// Qt's bar offers its keyboard mode only to a real Alt press and release;
// it can open an entry, and from there the arrows, letters and Escape work.
void TQtMenuBar::EnterKeyboardMode() {
    if (!menu_.Items().empty()) bar_->setActiveAction(actions_.at(menu_.Items().front().get()));
}

QMenu* TQtMenuBar::Submenu(const TMenuItem* item) const {
    return Action(item)->menu();
}
