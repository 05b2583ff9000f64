#include "Forms.h"

#include "Graphics.h"
#include "Menus.h"
#include "Scaling.h"
#include "StdCtrls.h"
#include "SysUtils.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

TApplication* Application = nullptr;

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

// ---- TForm ----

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
    const int ppi = screen ? qRound(screen->logicalDotsPerInchY()) : def.PixelsPerInch;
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

// ---- TApplication ----

namespace {
int qtArgc = 1;
std::string qtArgv0;
char* qtArgv[] = {nullptr, nullptr};

// Without a window system Qt gives up with a page of plugin diagnostics and
// an abort; the user gets one line and an exit code instead.
void StartupMessage(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg) return;
    std::fprintf(stderr, "%s: cannot connect to a display: no window system is available\n",
                 qtArgv0.c_str());
    std::_Exit(1);
}

// Once the X server is gone Qt says so and exits from deep inside its event
// processing; the user gets one line of ours, and nothing runs on against
// a connection that no longer exists.
QtMessageHandler qtDefaultHandler = nullptr;

void RunningMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("X11 connection broke"))) {
        std::fprintf(stderr, "%s: lost the connection to the display\n", qtArgv0.c_str());
        std::_Exit(1);
    }
    if (qtDefaultHandler) qtDefaultHandler(type, context, message);
}

// A termination signal (log-off, shutdown, Ctrl+C) ends the event loop like
// closing the window does. The handler only writes to a pipe; the loop
// reads it.
int terminationPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
    const char byte = 1;
    const ssize_t written = ::write(terminationPipe[1], &byte, 1); // a full pipe already says it
    (void)written;
}

void EndOnTerminationSignals() {
    if (::pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

std::string ExecutablePath() {
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("tetelek") : path.string();
}
} // namespace

TApplication::TApplication() : title_(TitleFromFileName(ExecutablePath())) {
    // Controls are laid out in device pixels and scaled by the form itself;
    // Qt scaling them once more would double it.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // Qt sees no arguments of the process: only the program's name, which
    // also names the window's class for the window manager. A title can be
    // empty (a name that starts with "."), a class cannot.
    qtArgv0 = title_.empty() ? std::filesystem::path(ExecutablePath()).filename().string() : title_;
    qtArgv[0] = qtArgv0.data();
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessage);
    qt_ = std::make_unique<QApplication>(qtArgc, qtArgv);
    qInstallMessageHandler(previous);
    qtDefaultHandler = qInstallMessageHandler(RunningMessage);
    QApplication::setApplicationName(QString::fromStdString(qtArgv0));

    const QIcon icon(QStringLiteral(":/icons/MAINICON.xpm"));
    if (!icon.isNull()) QApplication::setWindowIcon(icon); // else the system's default
    EndOnTerminationSignals();
    Application = this;
}

TApplication::~TApplication() {
    forms_.clear();
    Application = nullptr;
}

void TApplication::SetDesktopFileName(const std::string& name) {
    QGuiApplication::setDesktopFileName(QString::fromStdString(name));
}

int TApplication::Run() {
    if (!mainForm_) return 0;
    mainForm_->show();
    return QApplication::exec();
}

void TApplication::HandleException(const std::exception& error) {
    if (OnException)
        OnException(error);
    else
        ShowException(error);
}

void TApplication::ShowException(const std::exception& error) {
    QWidget* active = QApplication::activeWindow();
    // Left to right whatever the typed text's direction (the mark sets the
    // paragraph's direction); a title bar with a close button only.
    const QString text =
        QChar(0x200E) + ElidedForDisplay(QString::fromStdString(ErrorBoxText(MessageOf(error))));
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title_), text,
                    QMessageBox::NoButton, active ? active : mainForm_,
                    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
    box.setTextFormat(Qt::PlainText);
    box.setLayoutDirection(Qt::LeftToRight);
    // A plain button: a standard one loads a fresh icon for every box, and
    // Qt's pixmap cache keeps each of them.
    box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    box.exec();
}

void Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        if (Application)
            Application->HandleException(error);
        else
            std::fprintf(stderr, "%s\n", ErrorBoxText(MessageOf(error)).c_str());
    } catch (...) {
        const std::runtime_error unknown("Unknown error");
        if (Application) Application->HandleException(unknown);
    }
}

std::string TitleFromFileName(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    name = name.substr(0, name.find('.'));
    const QString text = QString::fromStdString(name);
    if (text.toStdString() == name) { // valid UTF-8: every letter after the first code point
        const int first = !text.isEmpty() && text.front().isHighSurrogate() ? 2 : 1;
        return (text.left(first) + text.mid(first).toLower()).toStdString();
    }
    // Not UTF-8: the bytes stay as they are, but for the ASCII capitals.
    for (std::size_t k = 1; k < name.size(); ++k)
        if (name[k] >= 'A' && name[k] <= 'Z') name[k] = static_cast<char>(name[k] - 'A' + 'a');
    return name;
}

QString ElidedForDisplay(const QString& text) {
    // A pasted megabyte would take seconds to lay out and could not fit on
    // any screen; the middle goes, the start and the verdict stay.
    constexpr int Head = 48;
    constexpr int Tail = 40;
    if (text.size() <= Head + Tail + 1) return text;
    // Cut only between whole characters: never inside a surrogate pair or
    // between a letter and its combining marks.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(Head);
    const qsizetype head = graphemes.isAtBoundary() ? Head : graphemes.toPreviousBoundary();
    graphemes.setPosition(text.size() - Tail);
    const qsizetype tail =
        graphemes.isAtBoundary() ? text.size() - Tail : graphemes.toNextBoundary();
    return text.left(head) + QChar(0x2026) + text.mid(tail);
}

std::string ErrorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}
