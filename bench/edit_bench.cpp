// The edit box against Qt's line edit over a long text, offscreen: paste,
// End, typing at the start and Backspace at the end, each with its repaint,
// and the memory the box holds afterwards. One box kind and size per run,
// so that memory figures stay apart: edit_bench native|qt MiB.
#include "QtStdCtrls.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    return 0;
}

// Milliseconds for one key and the repaint it causes, median of `runs`.
template <typename Prepare> double KeyMs(QWidget* box, Prepare prepare, Qt::Key key, int runs) {
    std::vector<double> times;
    for (int k = 0; k < runs; ++k) {
        prepare();
        box->repaint();
        const auto start = Clock::now();
        QTest::keyClick(box, key);
        box->repaint();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool native = argc > 1 && std::strcmp(argv[1], "native") == 0;
    const int mib = argc > 2 ? std::atoi(argv[2]) : 1;
    const int runs = native ? 5 : 1;

    QWidget window;
    QWidget* box = native ? static_cast<QWidget*>(new TQtEdit(&window))
                          : static_cast<QWidget*>(new QLineEdit(&window));
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setMaxLength(std::numeric_limits<int>::max());
    box->setGeometry(10, 10, 120, 21);
    window.resize(200, 50);
    window.show();
    QApplication::setActiveWindow(&window);
    (void)QTest::qWaitForWindowActive(&window);
    box->setFocus();
    QApplication::processEvents();
    const long before = StatusKiB("VmRSS:");

    QApplication::clipboard()->setText(QString(mib << 20, u'7'));
    const auto start = Clock::now();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    box->repaint();
    const double paste = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    QApplication::clipboard()->clear();

    const auto home = [box] { QTest::keyClick(box, Qt::Key_Home); };
    const auto end = [box] { QTest::keyClick(box, Qt::Key_End); };
    const double endMs = KeyMs(box, home, Qt::Key_End, runs);
    const double typeMs = KeyMs(box, home, Qt::Key_1, runs);
    const double backMs = KeyMs(box, end, Qt::Key_Backspace, runs);
    QApplication::processEvents();
    std::printf("%s %d %.1f %.2f %.2f %.2f %ld %ld\n", native ? "native" : "qt", mib, paste, endMs,
                typeMs, backMs, StatusKiB("VmRSS:") - before, StatusKiB("VmHWM:"));
    return 0;
}
