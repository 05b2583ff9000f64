#include "QtForms.h"

#include "Bindings.h"
#include "Dispatch.h"
#include "QtGraphics.h"
#include "QtMenus.h"
#include "QtStdCtrls.h"
#include "Scaling.h"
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

namespace {
TBounds BoundsOf(const QWidget* w) {
    return {w->x(), w->y(), w->width(), w->height()};
}
void SetBounds(QWidget* w, const TBounds& b) {
    w->setGeometry(b.Left, b.Top, b.Width, b.Height);
}
} // namespace

TForm::TForm() : native_(std::make_unique<TNativeForm>()) {}

TForm::~TForm() = default;

std::string TForm::Caption() const {
    return native_->windowTitle().toStdString();
}

void TForm::Load(const TFormDef& def, const TBindings& bindings) {
    native_->Load(this, def, bindings);
}

TNativeForm::TNativeForm() {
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

TNativeForm::~TNativeForm() = default;

QSize TNativeForm::ContentExtent() const {
    return client_->size();
}

void TNativeForm::Load(TForm* form, const TFormDef& def, const TBindings& bindings) {
    setObjectName(QString::fromStdString(def.Name));
    setWindowTitle(QString::fromStdString(def.Caption));
    client_->setFont(WindowFont(def.FontName, def.FontHeight));

    for (const auto& d : def.Labels) {
        auto* native = new TNativeLabel(client_);
        native->setObjectName(QString::fromStdString(d.Name));
        native->setGeometry(d.Left, d.Top, d.Width, d.Height);
        native->SetCaption(d.Caption);
        labels_.push_back(std::make_unique<TLabel>(native));
        BindComponent(bindings, d.Name, labels_.back().get());
    }

    std::vector<TNativeEdit*> boxes;
    for (const auto& d : def.Edits) {
        auto* native = new TNativeEdit(client_);
        native->setObjectName(QString::fromStdString(d.Name));
        native->setGeometry(d.Left, d.Top, d.Width, d.Height);
        boxes.push_back(native);
    }
    for (const std::size_t k : TabOrder(def.Edits)) {
        edits_.push_back(std::make_unique<TEdit>(boxes[k]));
        BindComponent(bindings, def.Edits[k].Name, edits_.back().get());
    }
    // A screen reader names each box by the label that belongs to it.
    for (std::size_t k = 0; k < def.Labels.size(); ++k)
        for (std::size_t e = 0; e < def.Edits.size(); ++e)
            if (def.Edits[e].Name == def.Labels[k].FocusControl)
                labels_[k]->Native()->setBuddy(boxes[e]);

    menu_ = BuildMainMenu(def.Menu, bindings);
    setMenuBar(RealizeMenu(*menu_, this));
    ScaleForScreen(def);

    for (std::size_t k = 1; k < edits_.size(); ++k)
        setTabOrder(edits_[k - 1]->Native(), edits_[k]->Native());
    // The first box takes the focus when the window activates.
    if (!edits_.empty()) edits_.front()->Native()->setFocus();

    outerSize_ = QSize(def.Width, def.Height);
    move(def.Left, def.Top);
    resize(outerSize_);

    if (const TNotifyEvent onCreate = FindEvent(bindings, def.OnCreate))
        Dispatch([&] { onCreate(form); });
}

void TNativeForm::ScaleForScreen(const TFormDef& def) {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int ppi = ScreenPixelsPerInch(screen, def.PixelsPerInch);
    const TLayoutScale scale = ::ScaleForScreen(def.FontHeight, def.TextHeight, ppi, [&](int h) {
        return TextHeight(WindowFont(def.FontName, h));
    });
    client_->setFont(WindowFont(def.FontName, scale.FontHeight));
    menuBar()->setFont(DesktopFont(menuBar()));

    QRect extent;
    for (const auto& component : labels_) {
        TNativeLabel* label = component->Native();
        if (scale.Factor)
            SetBounds(label,
                      ScaleBounds(BoundsOf(label), scale.Factor->first, scale.Factor->second));
        label->AutoSize();
        extent |= label->geometry();
    }
    for (const auto& component : edits_) {
        TNativeEdit* edit = component->Native();
        if (scale.Factor)
            SetBounds(edit, ScaleBounds(BoundsOf(edit), scale.Factor->first, scale.Factor->second));
        edit->resize(edit->width(), edit->BoxHeight());
        extent |= edit->geometry();
    }
    client_->resize(extent.right() + 1, extent.bottom() + 1);
}

bool TNativeForm::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress && menu_) {
        // Keys no control took. F10 and Alt with a key belong to the menu
        // bar, as in a standard one; Alt with a key that is not a bar letter
        // does nothing.
        const auto* key = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_F10 && mods == Qt::NoModifier) {
            EnterKeyboardMode(*menu_, menuBar());
            return true;
        }
        const bool modifierAlone = key->key() >= Qt::Key_Shift && key->key() <= Qt::Key_AltGr;
        if ((mods & Qt::AltModifier) && !(mods & (Qt::ControlModifier | Qt::MetaModifier)) &&
            !modifierAlone) {
            OpenByAccelerator(*menu_, menuBar(), key->key());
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
// That happens once: a size the user gives the window while it has no frame
// yet (no manager running) is theirs, and a manager that starts later must
// not undo it.
void TNativeForm::FitOuterFrame() {
    if (frameFitted_ || !isVisible()) return;
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const int dw = frame.width() - inner.width();
    const int dh = frame.height() - inner.height();
    if (dw == 0 && dh == 0) {
        if (inner.size() != outerSize_) frameFitted_ = true;
        return;
    }
    frameFitted_ = true;
    const QPoint origin = frame.topLeft();
    resize(outerSize_.width() - dw, outerSize_.height() - dh);
    move(origin);
}
