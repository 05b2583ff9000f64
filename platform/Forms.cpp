#include "Forms.h"

#include "Dispatch.h"
#include "Graphics.h"
#include "Menus.h"
#include "Scaling.h"
#include "StdCtrls.h"
#include "X11Frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

template <class T>
void BindComponent(const TBindings& bindings, const std::string& name, T* component) {
    const auto found = bindings.Components.find(name);
    if (found == bindings.Components.end()) return;
    T** const* reference = std::get_if<T**>(&found->second);
    if (!reference)
        throw std::logic_error("component " + name + " is bound to a field of another kind");
    **reference = component;
}

TNotifyEvent FindEvent(const TBindings& bindings, const std::string& name) {
    if (name.empty()) return {};
    const auto found = bindings.Events.find(name);
    if (found == bindings.Events.end()) throw std::logic_error("no event handler named " + name);
    return found->second;
}

std::unique_ptr<TMenuItem> BuildMenuItem(const TMenuItemDef& def, const TBindings& bindings) {
    auto item = std::make_unique<TMenuItem>(def.Name, def.Caption);
    item->OnClick = FindEvent(bindings, def.OnClick);
    BindComponent(bindings, def.Name, item.get());
    for (const auto& child : def.Items)
        item->Add(BuildMenuItem(child, bindings));
    return item;
}

TBounds BoundsOf(const QWidget* w) {
    return {w->x(), w->y(), w->width(), w->height()};
}
void SetBounds(QWidget* w, const TBounds& b) {
    w->setGeometry(b.Left, b.Top, b.Width, b.Height);
}

} // namespace

TForm::TForm() {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(false);
    scroll_->viewport()->setBackgroundRole(QPalette::Window);
    for (QScrollBar* bar : {scroll_->horizontalScrollBar(), scroll_->verticalScrollBar()}) {
        bar->setSingleStep(8);
        bar->setTracking(false); // the content follows the thumb when it is released
    }
    client_ = new QWidget;
    scroll_->setWidget(client_);
    setCentralWidget(scroll_);
    layout()->setSizeConstraint(QLayout::SetNoConstraint); // the window may shrink to nothing
}

TForm::~TForm() = default;

std::string TForm::Caption() const {
    return windowTitle().toStdString();
}

QSize TForm::ContentExtent() const {
    return client_->size();
}

void TForm::Load(const TFormDef& def, const TBindings& bindings) {
    setObjectName(QString::fromStdString(def.Name));
    setWindowTitle(QString::fromStdString(def.Caption));
    client_->setFont(WindowFont(def.FontName, def.FontHeight));

    for (const auto& d : def.Labels) {
        auto* label = new TLabel(client_);
        label->setObjectName(QString::fromStdString(d.Name));
        label->setGeometry(d.Left, d.Top, d.Width, d.Height);
        label->SetCaption(d.Caption);
        BindComponent(bindings, d.Name, label);
        labels_.push_back(label);
    }

    std::vector<std::pair<int, TEdit*>> byTabOrder;
    std::map<std::string, TEdit*> byName;
    for (const auto& d : def.Edits) {
        auto* edit = new TEdit(client_);
        edit->setObjectName(QString::fromStdString(d.Name));
        edit->setGeometry(d.Left, d.Top, d.Width, d.Height);
        BindComponent(bindings, d.Name, edit);
        byTabOrder.emplace_back(d.TabOrder, edit);
        byName[d.Name] = edit;
    }
    // A screen reader names each box by the label that belongs to it.
    for (std::size_t k = 0; k < def.Labels.size(); ++k)
        if (const auto box = byName.find(def.Labels[k].FocusControl); box != byName.end())
            labels_[k]->setBuddy(box->second);

    std::stable_sort(byTabOrder.begin(), byTabOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, edit] : byTabOrder)
        edits_.push_back(edit);

    BuildMenu(def, bindings);
    ScaleForScreen(def);

    for (std::size_t k = 1; k < edits_.size(); ++k)
        setTabOrder(edits_[k - 1], edits_[k]);
    if (!edits_.empty()) edits_.front()->setFocus(); // takes effect when the window activates

    outerSize_ = QSize(def.Width, def.Height);
    move(def.Left, def.Top);
    resize(outerSize_);

    if (const TNotifyEvent onCreate = FindEvent(bindings, def.OnCreate))
        Dispatch([&] { onCreate(this); });
}

void TForm::BuildMenu(const TFormDef& def, const TBindings& bindings) {
    menu_ = std::make_unique<TMainMenu>(def.Menu.Name);
    BindComponent(bindings, def.Menu.Name, menu_.get());
    for (const auto& item : def.Menu.Items)
        menu_->Add(BuildMenuItem(item, bindings));
    menu_->Realize(this, menuBar());
}

void TForm::ScaleForScreen(const TFormDef& def) {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int ppi = ScreenPixelsPerInch(screen, def.PixelsPerInch);
    const TLayoutScale scale = ::ScaleForScreen(def.FontHeight, def.TextHeight, ppi, [&](int h) {
        return TextHeight(WindowFont(def.FontName, h));
    });
    client_->setFont(WindowFont(def.FontName, scale.FontHeight));

    QRect extent;
    for (TLabel* label : labels_) {
        if (scale.Factor)
            SetBounds(label,
                      ScaleBounds(BoundsOf(label), scale.Factor->first, scale.Factor->second));
        label->AutoSize();
        extent |= label->geometry();
    }
    for (TEdit* edit : edits_) {
        if (scale.Factor)
            SetBounds(edit, ScaleBounds(BoundsOf(edit), scale.Factor->first, scale.Factor->second));
        edit->resize(edit->width(), edit->BoxHeight());
        extent |= edit->geometry();
    }
    client_->resize(extent.right() + 1, extent.bottom() + 1);
}

bool TForm::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress && menu_) {
        // Keys no control took. F10 and Alt with a key belong to the menu
        // bar, as in a standard one; Alt with a key that is not a bar letter
        // does nothing.
        const auto* key = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_F10 && mods == Qt::NoModifier) {
            menu_->EnterKeyboardMode();
            return true;
        }
        const bool modifierAlone = key->key() >= Qt::Key_Shift && key->key() <= Qt::Key_AltGr;
        if ((mods & Qt::AltModifier) && !(mods & (Qt::ControlModifier | Qt::MetaModifier)) &&
            !modifierAlone) {
            menu_->OpenByAccelerator(key->key());
            return true;
        }
    }
    if (e->type() == QEvent::Show && !frameFitted_) {
        // Shown but not yet mapped: where the manager says what frame it
        // will add, the window opens at its outer size from the start.
        if (const auto frame = FrameExtentsBeforeMapping(this)) {
            frameFitted_ = true;
            // The client's own rectangle: the frame then lies at the
            // designed place, whatever gravity the manager applies.
            const QPoint origin = pos();
            setGeometry(origin.x() + frame->left(), origin.y() + frame->top(),
                        outerSize_.width() - frame->left() - frame->right(),
                        outerSize_.height() - frame->top() - frame->bottom());
        }
    }
    const bool handled = QMainWindow::event(e);
    switch (e->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        FitOuterFrame();
        break;
    default:
        break;
    }
    return handled;
}

// The window manager's frame is known only once the window is mapped; from
// then on the outer rectangle, not the client area, has the designed size.
void TForm::FitOuterFrame() {
    if (frameFitted_ || !isVisible()) return;
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const int dw = frame.width() - inner.width();
    const int dh = frame.height() - inner.height();
    if (dw == 0 && dh == 0) return;
    frameFitted_ = true;
    const QPoint origin = frame.topLeft();
    resize(outerSize_.width() - dw, outerSize_.height() - dh);
    move(origin);
}
