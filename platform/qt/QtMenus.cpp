#include "QtMenus.h"

#include <QAction>
#include <QChildEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <utility>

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
class TNativeMenuBar : public QMenuBar {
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

// Shows the accelerators of `items` as the rule assigns them.
void ApplyAccelerators(const std::vector<std::unique_ptr<TMenuItem>>& items) {
    const std::vector<std::string> captions = MnemonicCaptions(items);
    for (std::size_t k = 0; k < items.size(); ++k)
        items[k]->Native()->Action->setText(QString::fromStdString(captions[k]));
}

// `parentMenu` is null for an entry of the bar.
void Realize(TMenuItem& item, QWidget* owner, QMenuBar* bar, QMenu* parentMenu) {
    TNativeMenuItem& native = *item.Native();
    const QString text = QString::fromStdString(MnemonicText(item.Caption(), std::string::npos));
    if (item.Items().empty()) {
        native.Action = new QAction(text, owner);
        QObject::connect(native.Action, &QAction::triggered, [&item] { item.Click(); });
    } else {
        native.Submenu = new QMenu(text, bar);
        native.Action = native.Submenu->menuAction();
        for (const auto& child : item.Items())
            Realize(*child, owner, bar, native.Submenu);
        QObject::connect(native.Submenu, &QMenu::aboutToShow, [&item] {
            if (std::exchange(item.Native()->ChildAcceleratorsAssigned, true)) return;
            ApplyAccelerators(item.Items());
        });
    }
    if (parentMenu)
        parentMenu->addAction(native.Action);
    else
        bar->addAction(native.Action);
}

} // namespace

TMenuItem::TMenuItem(std::string name, std::string caption)
    : name_(std::move(name)), caption_(std::move(caption)),
      native_(std::make_unique<TNativeMenuItem>()) {}

TMenuItem::~TMenuItem() = default;

QMenuBar* RealizeMenu(TMainMenu& menu, QWidget* owner) {
    auto* bar = new TNativeMenuBar(owner);
    auto* style = new TMenuBarStyle;
    style->setParent(bar);
    bar->setStyle(style);
    for (const auto& item : menu.Items())
        Realize(*item, owner, bar, nullptr);
    ApplyAccelerators(menu.Items());
    return bar;
}

bool OpenByAccelerator(const TMainMenu& menu, QMenuBar* bar, int key) {
    for (const auto& item : menu.Items()) {
        QAction* action = item->Native()->Action;
        const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
        if (!mnemonic.isEmpty() && mnemonic[0].key() == key) {
            bar->setActiveAction(action);
            return true;
        }
    }
    return false;
}

// Qt's bar offers its keyboard mode only to a real Alt press and release;
// it can open an entry, and from there the arrows, letters and Escape work.
void EnterKeyboardMode(const TMainMenu& menu, QMenuBar* bar) {
    if (!menu.Items().empty()) bar->setActiveAction(menu.Items().front()->Native()->Action);
}
