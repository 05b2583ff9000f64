#include "QtApplication.h"

#include "Dispatch.h"
#include "QtEditAccessible.h"
#include "QtErrorBox.h"
#include "QtForms.h"
#include "QtGraphics.h"
#include "WaylandScale.h"

#include <QApplication>
#include <QIcon>
#include <QSocketNotifier>
#include <cerrno>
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

// The displays the start tries, named for the user when none answers.
std::string displaysTried;

// Without a window system Qt gives up with a page of plugin diagnostics and
// an abort; the user gets one line and an exit code instead.
void StartupMessage(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg) return;
    std::fprintf(stderr, "%s: cannot connect to a display: %s\n", qtArgv0.c_str(),
                 displaysTried.empty() ? "no window system is available" : displaysTried.c_str());
    std::_Exit(1);
}

// Chooses Qt's platform where the user did not: X11 where a DISPLAY is
// named (the window opens at a place of its own, which only X11 allows,
// XWayland included), with Wayland after it where a Wayland display is
// named too, so that a DISPLAY naming no server still gives a window. On a
// scaled Wayland desktop XWayland's windows are enlarged by the compositor,
// their text blurred: there native Wayland comes first, drawn at the
// screen's pixels, and the compositor places the window. With Wayland
// alone, Qt's default (native Wayland) stays.
void ChoosePlatform() {
    const QString x11 = qEnvironmentVariable("DISPLAY");
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    const std::string noX11 = "no X server answers at DISPLAY=" + x11.toStdString();
    const std::string noWayland =
        "no Wayland compositor answers at WAYLAND_DISPLAY=" + wayland.toStdString();
    if (!x11.isEmpty()) {
        displaysTried = noX11;
        if (wayland.isEmpty()) {
            qputenv("QT_QPA_PLATFORM", "xcb");
        } else if (WaylandOutputScale(wayland.toUtf8().constData()) > 1) {
            qputenv("QT_QPA_PLATFORM", "wayland;xcb"); // tried in that order
            displaysTried = noWayland + ", " + noX11;
        } else {
            qputenv("QT_QPA_PLATFORM", "xcb;wayland");
            displaysTried += ", " + noWayland;
        }
    } else if (!wayland.isEmpty()) {
        displaysTried = noWayland;
    }
}

// A launcher may start the program with a standard descriptor closed; the
// next file opened (the display connection) would take its number, and a
// warning written to standard error would go down that connection. Each
// missing one reads or writes /dev/null instead.
void OpenMissingStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened > fd) { // the lower ones are open now, so this is not expected
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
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

// Every event Qt delivers runs through the layer's dispatch: an exception
// from the layer or a handler stops there, never inside Qt.
class TDispatchingApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        bool handled = false;
        Dispatch([&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
};

} // namespace

std::string NativeExecutablePath() {
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::unique_ptr<TNativeApplication> NewNativeApplication(const TProgramIdentity& program,
                                                         const std::string& title) {
    return std::make_unique<TQtApplication>(program, title);
}

TQtApplication::TQtApplication(const TProgramIdentity& program, const std::string& title)
    : title_(title) {
    OpenMissingStandardDescriptors(); // before anything can open a file or write a warning
    // Qt sees no arguments of the process: only the program's name, which
    // also names the window's class for the window manager. A title can be
    // empty (a name that starts with "."), a class cannot.
    qtArgv0 = title;
    if (qtArgv0.empty())
        qtArgv0 = std::filesystem::path(NativeExecutablePath()).filename().string();
    if (qtArgv0.empty()) qtArgv0 = program.Name;
    qtArgv[0] = qtArgv0.data();
    // Controls are laid out in device pixels and scaled by the form itself;
    // Qt scaling them once more would double it.
    TakeDesktopScale(qtArgv0);
    ChoosePlatform();
    // The main window stays one X window whatever asks a widget for its
    // native id: no native siblings made for it.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessage);
    qt_ = std::make_unique<TDispatchingApplication>(qtArgc, qtArgv);
    qInstallMessageHandler(previous);
    qtDefaultHandler = qInstallMessageHandler(RunningMessage);
    QApplication::setApplicationName(QString::fromStdString(qtArgv0));
    // Task switchers match the window to its desktop entry by this name.
    QGuiApplication::setDesktopFileName(QString::fromStdString(program.DesktopFileName));
    InstallEditAccessibility();

    const QIcon icon(QStringLiteral(":/icons/MAINICON.xpm"));
    if (!icon.isNull()) QApplication::setWindowIcon(icon); // else the system's default
    EndOnTerminationSignals();
}

TQtApplication::~TQtApplication() {
    // FIXME: a workaround, for as long as Qt's Wayland plugin can hang for
    // good as it ends (Qt 6.4: one of its event threads may quit while
    // holding a read the other waits on, and the plugin then waits for that
    // other thread). The windows are gone by now and the compositor frees
    // what is left when the connection closes, so on Wayland the process
    // ends here, with the loop's exit code.
    if (ended_ && QGuiApplication::platformName() == QLatin1String("wayland")) {
        std::fflush(nullptr);
        std::_Exit(*ended_);
    }
}

std::unique_ptr<TNativeWindow> TQtApplication::NewWindow(const TFormDef& def) {
    return std::make_unique<TQtWindow>(def);
}

int TQtApplication::Run(TNativeWindow& main) {
    auto& window = static_cast<TQtWindow&>(main);
    // The taskbar shows the application's title; the title bar, the form's.
    window.setWindowIconText(QString::fromStdString(title_));
    main_ = &window;
    window.show();
    ended_ = QApplication::exec();
    return *ended_;
}

void TQtApplication::ShowError(std::string message) {
    QWidget* active = QApplication::activeWindow();
    ShowErrorBox(active ? active : main_.data(), title_, message);
}
