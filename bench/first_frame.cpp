// Linked into the start-up benchmark's executables only: ends the program as
// soon as its main window has painted its first frame.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

// One line on standard error: the wall clock now, CPU used and peak memory.
void Report() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long long cpuUs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL +
                            usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    std::fprintf(stderr, "first-frame %lld %lld %ld\n", now.tv_sec * 1000000000LL + now.tv_nsec,
                 cpuUs, usage.ru_maxrss);
}

class FirstFrame : public QObject {
protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            auto* widget = qobject_cast<QWidget*>(target);
            if (widget && qobject_cast<QMainWindow*>(widget->window())) {
                done_ = true;
                // Queued: the rest of the frame is painted and flushed first.
                QTimer::singleShot(0, qApp, [] {
                    Report();
                    QCoreApplication::quit();
                });
            }
        }
        return false;
    }

private:
    bool done_ = false;
};

void Install() {
    qApp->installEventFilter(new FirstFrame);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
