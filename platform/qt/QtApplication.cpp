#include "QtApplication.h"

#include "Application.h"
#include "ApplicationTexts.h"
#include "Dispatch.h"
#include "LayerTexts.h"
#include "QtEditAccessible.h"
#include "QtForms.h"
#include "QtGraphics.h"
#include "SysUtils.h"
#include "WaylandScale.h"
#include "X11Frame.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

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

// Draws a message box's text left to right with the typed input isolated
// (IsolatedForDrawing), in place of the label's own drawing: the label keeps
// the text without the isolate's marks, which the box reports and gives to
// a screen reader.
class IsolatedTextPainter : public QObject {
public:
    IsolatedTextPainter(QLabel* label, QString drawn) : QObject(label), drawn_(std::move(drawn)) {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        auto* label = static_cast<QLabel*>(watched);
        QPainter painter(label);
        const int flags = int(QStyle::visualAlignment(Qt::LeftToRight, label->alignment())) |
                          Qt::TextForceLeftToRight | (label->wordWrap() ? Qt::TextWordWrap : 0);
        label->style()->drawItemText(&painter, label->contentsRect(), flags, label->palette(),
                                     label->isEnabled(), drawn_, label->foregroundRole());
        return true;
    }

private:
    QString drawn_;
};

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

// Ctrl+C in a message box copies it as a Windows message box does, which Qt
// offers on Windows alone: title, text and button between rules. The text
// is the whole message, not the lines it is shown in.
class BoxCopier : public QObject {
public:
    BoxCopier(QMessageBox* box, std::string message)
        : QObject(box), box_(box), message_(std::move(message)) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress ||
            !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
            return false;
        std::vector<std::string> buttons;
        for (const QAbstractButton* button : box_->buttons())
            buttons.push_back(button->text().toStdString());
        QGuiApplication::clipboard()->setText(QString::fromStdString(
            CopiedErrorBox(box_->windowTitle().toStdString(), message_, buttons, "\n")));
        return true;
    }

private:
    QMessageBox* box_;
    std::string message_;
};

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

// A style at the desktop's scale, which Qt no longer applies itself (see
// TakeDesktopScale). Qt's styles already grow their lengths (margins,
// spacings) with the screen's pixels per inch, not their fixed sizes (a
// button's least width, an icon): `lengths` scales the first, `fixed` the
// others.
class TScaledStyle : public QProxyStyle {
public:
    TScaledStyle(double lengths, double fixed) : lengths_(lengths), fixed_(fixed) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int length = QProxyStyle::pixelMetric(metric, option, widget);
        if (length <= 0) return length; // -1: the default
        return std::max(1, qRound(length * (metric == PM_MessageBoxIconSize ? fixed_ : lengths_)));
    }
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize grown = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_PushButton) {
            const QSize least = QProxyStyle::sizeFromContents(type, option, QSize(), widget);
            grown.setWidth(std::max(grown.width(), qRound(least.width() * fixed_)));
        }
        return grown;
    }

private:
    double lengths_;
    double fixed_;
};

// The error box keeps its frame on the screen: Qt places a new window as
// if it had no frame, and a tall box centred on a window near the top of
// the screen would have its title bar above it.
class ErrorMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    // Gives the box and every widget in it the desktop's font and scale.
    void ScaleToDesktop(const QScreen* screen) {
        const double ppi = ScreenPixelsPerInch(screen, 96);
        scale_ = ppi / 96;
        setFont(DesktopFont(this));
        if (scale_ == 1.0) return;
        auto* style = new TScaledStyle(screen ? ppi / screen->logicalDotsPerInchY() : 1.0, scale_);
        style->setParent(this);
        setStyle(style); // a style reaches no child by itself
        for (QWidget* child : findChildren<QWidget*>())
            child->setStyle(style);
    }

protected:
    void showEvent(QShowEvent* event) override {
        AskForCloseButtonOnly(this); // created by now, not yet mapped
        DrawIconAtScale();
        QMessageBox::showEvent(event); // sized and placed
        const QMargins frame = FrameExtentsBeforeMapping(this).value_or(QMargins());
        const QRect area = screen()->availableGeometry();
        QRect outer = geometry().marginsAdded(frame);
        outer.moveLeft(
            std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width())));
        outer.moveTop(
            std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height())));
        setGeometry(outer.marginsRemoved(frame));
    }

private:
    // The icon at the scale, as Qt draws it on a scaled screen: from its
    // largest image, enlarged where that is smaller (the scaled style alone
    // would give the unscaled image). Set on the icon's label, so that the
    // box keeps its icon's kind; here, where the box no longer sets it anew.
    void DrawIconAtScale() {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        if (scale_ == 1.0 || !label || icon() != QMessageBox::Critical) return;
        auto* scaled = static_cast<TScaledStyle*>(style());
        const int metric =
            scaled->baseStyle()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        const QIcon picture = scaled->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this);
        const QSize size = picture.actualSize(QSize(metric, metric)) * scale_;
        QPixmap drawn = picture.pixmap(QSize(metric, metric), scale_);
        drawn.setDevicePixelRatio(1);
        if (drawn.size() != size)
            drawn = drawn.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        label->setPixmap(drawn);
    }

    double scale_ = 1.0;
};

// The message laid out for the box on the screen it opens on: lines half
// the screen wide, or as wide as Qt lets its box grow where that leaves
// too many lines for the screen's height.
std::string LaidOutForBox(QMessageBox& box, QLabel& label, const QWidget* owner,
                          const std::string& message) {
    label.setText(QStringLiteral("x"));
    box.layout()->activate();
    const QSize chrome = box.layout()->totalMinimumSize() - label.minimumSizeHint();
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // Qt's box is never wider than the screen where that is at most 1024
    // pixels wide, and never wider than the screen less 480 pixels, nor
    // than 1000 pixels, where it is wider.
    const int boxLimit = area.width() <= 1024 ? area.width() : std::min(area.width() - 480, 1000);
    constexpr int ManagerFrame = 48; // a window manager's title bar or borders, generously
    const QFontMetrics metrics(label.font());
    const int lines = (area.height() - chrome.height() - ManagerFrame) / metrics.lineSpacing();
    return LaidOutForDisplay(message, std::min(area.width() / 2, boxLimit) - chrome.width(),
                             boxLimit - chrome.width() - ManagerFrame, lines,
                             [&](std::string_view character) {
                                 return metrics.horizontalAdvance(QString::fromUtf8(
                                     character.data(), static_cast<qsizetype>(character.size())));
                             });
}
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
    // Qt 6.4's Wayland plugin can hang for good as it ends: one of its event
    // threads may quit while holding a read the other waits on, and the
    // plugin then waits for that other thread. The windows are gone by now
    // and the compositor frees what is left when the connection closes, so
    // on Wayland the process ends here, with the loop's exit code.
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
    window.show();
    ended_ = QApplication::exec();
    return *ended_;
}

void TQtApplication::ShowError(const std::string& whole) {
    QWidget* active = QApplication::activeWindow();
    QWidget* main =
        Application && Application->MainForm() ? QtOf(Application->MainForm()) : nullptr;
    QWidget* owner = active ? active : main;
    // A title bar with a close button only.
    ErrorMessageBox box(QMessageBox::Critical, QString::fromStdString(title_), QString(),
                        QMessageBox::NoButton, owner,
                        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint);
    box.setTextFormat(Qt::PlainText);
    box.setLayoutDirection(Qt::LeftToRight);
    // A plain button: a standard one loads a fresh icon for every box, and
    // Qt's pixmap cache keeps each of them.
    box.setDefaultButton(box.addButton(QString::fromUtf8(LayerTexts::Ok), QMessageBox::AcceptRole));
    box.ScaleToDesktop(owner ? owner->screen() : QGuiApplication::primaryScreen());
    // The message in lines that fit the screen, drawn left to right with the
    // typed input isolated; Ctrl+C copies the message itself.
    const std::string& message = whole;
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const std::string shown =
        label ? LaidOutForBox(box, *label, owner, message) : ShortenedForDisplay(message);
    box.setText(QString::fromStdString(shown));
    if (label) {
        // Lines kept as they are where the box turns on its own word wrap.
        label->setMinimumWidth(QFontMetrics(label->font()).size(0, box.text()).width());
        new IsolatedTextPainter(label, QString::fromStdString(IsolatedForDrawing(shown)));
    }
    new BoxCopier(&box, message);
    box.exec();
}
