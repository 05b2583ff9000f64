#include "Menus.h"

#include "Dispatch.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <cctype>

namespace {

bool IsAcceleratorChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Fold(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void ApplyAccelerators(const std::vector<std::unique_ptr<TMenuItem>>& items) {
    std::vector<std::string> captions;
    for (const auto& item : items)
        captions.push_back(item->Caption());
    const auto accelerators = AssignAccelerators(captions);
    for (std::size_t k = 0; k < items.size(); ++k)
        items[k]->Action()->setText(
            QString::fromStdString(MnemonicText(captions[k], accelerators[k])));
}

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

} // namespace

std::vector<std::size_t> AssignAccelerators(const std::vector<std::string>& captions) {
    std::string taken;
    std::vector<std::size_t> result;
    for (const auto& caption : captions) {
        std::size_t chosen = std::string::npos;
        for (std::size_t k = 0; k < caption.size(); ++k) {
            const char c = caption[k];
            if (IsAcceleratorChar(c) && taken.find(Fold(c)) == std::string::npos) {
                chosen = k;
                taken += Fold(c);
                break;
            }
        }
        result.push_back(chosen);
    }
    return result;
}

std::string MnemonicText(const std::string& caption, std::size_t accelerator) {
    std::string text;
    for (std::size_t k = 0; k < caption.size(); ++k) {
        if (k == accelerator) text += '&';
        if (caption[k] == '&') text += '&';
        text += caption[k];
    }
    return text;
}

TMenuItem::TMenuItem(std::string name, std::string caption)
    : name_(std::move(name)), caption_(std::move(caption)) {}

TMenuItem::~TMenuItem() = default;

void TMenuItem::Click() {
    if (OnClick) Dispatch([&] { OnClick(this); });
}

TMenuItem* TMenuItem::Add(std::unique_ptr<TMenuItem> item) {
    items_.push_back(std::move(item));
    return items_.back().get();
}

void TMenuItem::Realize(QWidget* owner, QMenuBar* bar, QMenu* parentMenu) {
    const QString text = QString::fromStdString(MnemonicText(caption_, std::string::npos));
    if (items_.empty()) {
        action_ = new QAction(text, owner);
        QObject::connect(action_, &QAction::triggered, [this] { Click(); });
    } else {
        submenu_ = new QMenu(text, owner);
        action_ = submenu_->menuAction();
        for (const auto& child : items_)
            child->Realize(owner, nullptr, submenu_);
        QObject::connect(submenu_, &QMenu::aboutToShow, [this] { AssignChildAccelerators(); });
    }
    if (bar) bar->addAction(action_);
    if (parentMenu) parentMenu->addAction(action_);
}

void TMenuItem::AssignChildAccelerators() {
    if (childAcceleratorsAssigned_) return;
    childAcceleratorsAssigned_ = true;
    ApplyAccelerators(items_);
}

TMenuItem* TMainMenu::Add(std::unique_ptr<TMenuItem> item) {
    items_.push_back(std::move(item));
    return items_.back().get();
}

void TMainMenu::Realize(QWidget* owner, QMenuBar* bar) {
    bar_ = bar;
    auto* style = new TMenuBarStyle;
    style->setParent(bar);
    bar->setStyle(style);
    for (const auto& item : items_)
        item->Realize(owner, bar, nullptr);
    ApplyAccelerators(items_);
}

bool TMainMenu::OpenByAccelerator(int key) {
    for (const auto& item : items_) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(item->Action()->text());
        if (!mnemonic.isEmpty() && mnemonic[0].key() == key) {
            bar_->setActiveAction(item->Action());
            return true;
        }
    }
    return false;
}

// Qt's bar offers its keyboard mode only to a real Alt press and release;
// it can open an entry, and from there the arrows, letters and Escape work.
void TMainMenu::EnterKeyboardMode() {
    if (!items_.empty()) bar_->setActiveAction(items_.front()->Action());
}
