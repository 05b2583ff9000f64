#include "QtMenus.h"

#include "Accelerators.h"

#include <QAction>
#include <QChildEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <cctype>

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

TQtMenuBar::TQtMenuBar(const std::vector<TMenuEntry>& entries, TMenuSink& sink, QMainWindow* owner)
    : sink_(sink), bar_(new TFontSharingMenuBar(owner)) {
    owner->setMenuBar(bar_);
    auto* style = new TMenuBarStyle;
    style->setParent(bar_);
    bar_->setStyle(style);
    for (const auto& entry : entries) {
        bar_->addAction(Realize(entry, owner));
        barEntries_.push_back(entry.Id);
    }
}

QAction* TQtMenuBar::Realize(const TMenuEntry& entry, QWidget* owner) {
    // Until the rule assigns one, an entry shows no accelerator.
    const QString text = QString::fromStdString(MnemonicText(entry.Caption, std::string::npos));
    QAction* action = nullptr;
    const std::size_t id = entry.Id;
    if (entry.Items.empty()) {
        action = new QAction(text, owner);
        QObject::connect(action, &QAction::triggered, [this, id] { sink_.EntryChosen(id); });
    } else {
        auto* submenu = new QMenu(text, bar_);
        action = submenu->menuAction();
        for (const auto& child : entry.Items)
            submenu->addAction(Realize(child, owner));
        QObject::connect(submenu, &QMenu::aboutToShow, [this, id] { sink_.SubmenuOpening(id); });
    }
    action->setObjectName(QString::fromStdString(entry.Name));
    entries_[id] = {action, entry.Caption, 0};
    return action;
}

void TQtMenuBar::SetAccelerator(std::size_t id, std::size_t accelerator) {
    Entry& entry = entries_.at(id);
    entry.Action->setText(QString::fromStdString(MnemonicText(entry.Caption, accelerator)));
    // Qt's key of a letter or digit is its upper-case character.
    entry.Key = accelerator < entry.Caption.size()
                    ? std::toupper(static_cast<unsigned char>(entry.Caption[accelerator]))
                    : 0;
}

bool TQtMenuBar::OpenByAccelerator(int key) {
    for (const std::size_t id : barEntries_) {
        const Entry& entry = entries_.at(id);
        if (entry.Key != 0 && entry.Key == key) {
            bar_->setActiveAction(entry.Action);
            return true;
        }
    }
    return false;
}

// Qt's bar offers its keyboard mode only to a real Alt press and release;
// it can open an entry, and from there the arrows, letters and Escape work.
void TQtMenuBar::EnterKeyboardMode() {
    if (!barEntries_.empty()) bar_->setActiveAction(entries_.at(barEntries_.front()).Action);
}
