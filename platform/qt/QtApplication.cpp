#include "QtApplication.h"

#include "Dispatch.h"
#include "QtForms.h"
#include "QtGraphics.h"
#include "SysUtils.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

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

} // namespace

std::string ExecutablePath() {
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("tetelek") : path.string();
}

TApplication::TApplication() {
    const std::string executable = ExecutablePath();
    title_ = TitleFromFileName(executable);
    native_ = std::make_unique<TNativeApplication>(executable, title_);
    SetErrorDisplay([this](const std::exception& error) { HandleException(error); });
    Application = this;
}

TApplication::~TApplication() {
    SetErrorDisplay(nullptr);
    forms_.clear();
    Application = nullptr;
}

TNativeApplication::TNativeApplication(const std::string& executable, const std::string& title) {
    // Controls are laid out in device pixels and scaled by the form itself;
    // Qt scaling them once more would double it.
    TakeDesktopScale();
    // The window opens at a place of its own, which only X11 allows: where
    // an X display is there (XWayland too), it is used. With Wayland alone,
    // Qt's default (native Wayland) stays.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The desktop's platform theme (GTK's under GNOME) changes nothing the
    // layer draws, but can print warnings of its own at start.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORMTHEME"))
        qputenv("QT_QPA_PLATFORMTHEME", "generic");
    // Qt sees no arguments of the process: only the program's name, which
    // also names the window's class for the window manager. A title can be
    // empty (a name that starts with "."), a class cannot.
    qtArgv0 = title.empty() ? std::filesystem::path(executable).filename().string() : title;
    qtArgv[0] = qtArgv0.data();
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessage);
    qt_ = std::make_unique<QApplication>(qtArgc, qtArgv);
    qInstallMessageHandler(previous);
    qtDefaultHandler = qInstallMessageHandler(RunningMessage);
    QApplication::setApplicationName(QString::fromStdString(qtArgv0));

    const QIcon icon(QStringLiteral(":/icons/MAINICON.xpm"));
    if (!icon.isNull()) QApplication::setWindowIcon(icon); // else the system's default
    EndOnTerminationSignals();
}

TNativeApplication::~TNativeApplication() = default;

void TApplication::SetDesktopFileName(const std::string& name) {
    QGuiApplication::setDesktopFileName(QString::fromStdString(name));
}

int TApplication::Run() {
    if (!mainForm_) return 0;
    // The taskbar shows the application's title; the title bar, the form's.
    mainForm_->Native()->setWindowIconText(QString::fromStdString(title_));
    mainForm_->Native()->show();
    return QApplication::exec();
}

void TApplication::ShowException(const std::exception& error) {
    QWidget* active = QApplication::activeWindow();
    // Left to right whatever the typed text's direction (the mark sets the
    // paragraph's direction); a title bar with a close button only.
    const QString text =
        QChar(0x200E) + QString::fromStdString(ShortenedForDisplay(ErrorBoxText(MessageOf(error))));
    QMessageBox box(
        QMessageBox::Critical, QString::fromStdString(title_), text, QMessageBox::NoButton,
        active      ? active
        : mainForm_ ? mainForm_->Native()
                    : nullptr,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box.setTextFormat(Qt::PlainText);
    box.setLayoutDirection(Qt::LeftToRight);
    // A plain button: a standard one loads a fresh icon for every box, and
    // Qt's pixmap cache keeps each of them.
    box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    box.exec();
}
