#include "QtForms.h"

#include "QtGraphics.h"
#include "QtMenus.h"
#include "QtStdCtrls.h"
#include "X11Frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

TQtWindow::TQtWindow(const TFormDef& def) : fontName_(def.FontName) {
    setObjectName(QString::fromStdString(def.Name));
    setWindowTitle(QString::fromStdString(def.Caption));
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
    client_->setFont(WindowFont(def.FontName, def.FontHeight));
    scroll_->setWidget(client_);
    setCentralWidget(scroll_);
    layout()->setSizeConstraint(QLayout::SetNoConstraint); // the window may shrink to nothing

    outerSize_ = QSize(def.Width, def.Height);
    move(def.Left, def.Top);
    resize(outerSize_);
}

TQtWindow::~TQtWindow() = default;

std::string TQtWindow::Caption() const {
    return windowTitle().toStdString();
}

TNativeLabel& TQtWindow::AddLabel(const TLabelDef& def) {
    auto* label = new TQtLabel(client_);
    label->setObjectName(QString::fromStdString(def.Name));
    label->setGeometry(def.Left, def.Top, def.Width, def.Height);
    label->SetText(def.Caption);
    return *label;
}

TNativeEdit& TQtWindow::AddBox(const TEditDef& def) {
    auto* box = new TQtEdit(client_);
    box->setObjectName(QString::fromStdString(def.Name));
    box->setGeometry(def.Left, def.Top, def.Width, def.Height);
    if (lastBox_) setTabOrder(lastBox_, box);
    lastBox_ = box;
    return *box;
}

void TQtWindow::NameBox(TNativeEdit& box, TNativeLabel& label) {
    static_cast<TQtLabel&>(label).setBuddy(&static_cast<TQtEdit&>(box));
}

TNativeMenuBar& TQtWindow::AddMenuBar(const std::vector<TMenuEntry>& entries, TMenuSink& sink) {
    menuBar_ = std::make_unique<TQtMenuBar>(entries, sink, this);
    return *menuBar_;
}

int TQtWindow::PixelsPerInch(int designed) const {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return ScreenPixelsPerInch(screen, designed);
}

int TQtWindow::TextHeight(int fontHeight) const {
    return ::TextHeight(WindowFont(fontName_, fontHeight));
}

int TQtWindow::BoxHeight() const {
    return TQtEdit::BoxHeight(client_->font());
}

// The menu bar and its menus follow the same scale, from Qt's own menu font.
void TQtWindow::SetFontHeight(int fontHeight) {
    client_->setFont(WindowFont(fontName_, fontHeight));
    if (menuBar_) menuBar_->Bar()->setFont(DesktopFont(menuBar_->Bar()));
}

void TQtWindow::SetContentExtent(int width, int height) {
    client_->resize(width, height);
}

void TQtWindow::SetFirstFocus(TNativeEdit& box) {
    static_cast<TQtEdit&>(box).setFocus();
}

QSize TQtWindow::ContentExtent() const {
    return client_->size();
}

bool TQtWindow::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress && menuBar_) {
        // Keys no control took. F10 and Alt with a key belong to the menu
        // bar, as in a standard one; Alt with a key that is not a bar letter
        // does nothing.
        const auto* key = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_F10 && mods == Qt::NoModifier) {
            menuBar_->EnterKeyboardMode();
            return true;
        }
        const bool modifierAlone = key->key() >= Qt::Key_Shift && key->key() <= Qt::Key_AltGr;
        if ((mods & Qt::AltModifier) && !(mods & (Qt::ControlModifier | Qt::MetaModifier)) &&
            !modifierAlone) {
            menuBar_->OpenByAccelerator(key->key());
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
void TQtWindow::FitOuterFrame() {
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
