// In-process timings: one command, and the error box for long input.
#include "Application.h"
#include "Menus.h"
#include "QtControls.h"
#include "QtForms.h"
#include "QtMenus.h"
#include "QtStdCtrls.h"
#include "StdCtrls.h"
#include "TetelekProgram.h"
#include "Unit1.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Takes a copy, so sorting leaves the caller's runs in order. The vector must not be empty; five
// runs give index 2, the middle one, and an even count gives the upper of the two middle values.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Closes the error box once it has painted, noting when that was.
class BoxWatcher : public QObject {
public:
    Clock::time_point painted;

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            if (auto* box = qobject_cast<QMessageBox*>(target)) {
                painted = Clock::now();
                // Queued rather than called here, so the box closes only after this paint event
                // has been handled. With the box as context, the call is dropped if the box is
                // destroyed first.
                QTimer::singleShot(0, box, [box] { box->done(QMessageBox::Ok); });
            }
        }
        return false;
    }
};

// Skips the six characters of "VmRSS:"; std::stol then passes over the blanks and stops at the
// unit. Gives 0 where the file or the line is absent.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

} // namespace

int main() {
    TApplication application(TetelekProgram);
    Application->CreateForm(Form1);
    QtOf(Form1)->show();
    QApplication::processEvents();

    Form1->Edit2->SetText("7");
    std::printf("%-28s %12s\n", "command", "ns/command");
    Form1->Edit10->SetText("3 12 -4 7");
    for (TMenuItem* item :
         {Form1->osszegzes1, Form1->eldontes1, Form1->maxelem1, Form1->megszamlalas1,
          Form1->lineariskereses1, Form1->minelem1, Form1->logaritmikus, Form1->buborek1,
          Form1->unio1, Form1->metszet1, Form1->osszefuttatas1}) {
        std::vector<double> runs;
        // Each run times 100000 clicks together and divides by N, since a single click may be too
        // short for the clock; the median keeps one disturbed run from moving the figure.
        for (int run = 0; run < 5; ++run) {
            constexpr int N = 100000;
            const auto start = Clock::now();
            for (int k = 0; k < N; ++k)
                item->Click();
            runs.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                           N);
        }
        std::printf("%-28s %12.0f\n", item->Name().c_str(), Median(runs));
    }

    // The set commands over a typed megabyte: from the command until its
    // box has painted the new text.
    std::mt19937 random(1);
    std::string typed;
    // Stops at the first size of at least 1048576 bytes. A step adds at most six digits and a
    // space, so the text ends no more than six bytes over. The fixed seed gives the same numbers
    // each time.
    while (typed.size() < (1u << 20))
        typed += std::to_string(random() % 1000000) + ' ';
    Form1->Edit10->SetText(typed);
    std::printf("\n%-28s %12s\n", "set command, 1 MiB typed", "ms to paint");
    for (const auto& [item, box] :
         {std::pair{Form1->unio1, Form1->Edit11}, std::pair{Form1->metszet1, Form1->Edit12},
          std::pair{Form1->osszefuttatas1, Form1->Edit13}}) {
        std::vector<double> runs;
        for (int run = 0; run < 5; ++run) {
            // Emptied and repainted before the clock starts, so each run begins from the same
            // drawn state. repaint() paints at once instead of queuing, which puts the second one
            // inside the measured time.
            box->SetText("");
            QtOf(box)->repaint();
            const auto start = Clock::now();
            item->Click();
            QtOf(box)->repaint();
            runs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::printf("%-28s %12.1f  (%zu characters written)\n", item->Name().c_str(), Median(runs),
                    box->Text().size());
    }

    BoxWatcher watcher;
    // Has to be in place before the first failing command below, as nobody is there to press OK.
    qApp->installEventFilter(&watcher);
    std::printf("\n%-28s %12s\n", "error box, input size", "ms to paint");
    for (int size : {1 << 10, 64 << 10, 1 << 20}) {
        // The final "x" keeps the text from being an integer at each of the three sizes: 1024,
        // 65536 and 1048576 digits.
        Form1->Edit2->SetText(std::string(static_cast<std::size_t>(size), '1') + "x");
        std::vector<double> runs;
        for (int run = 0; run < 5; ++run) {
            const auto start = Clock::now();
            Form1->megszamlalas1->Click();
            // Ends at the time the watcher noted, not when Click returns, so closing the box is
            // not counted.
            runs.push_back(
                std::chrono::duration<double, std::milli>(watcher.painted - start).count());
        }
        std::printf("%-28d %12.1f\n", size, Median(runs));
    }

    // Resident memory over many mixed commands, one in four an error box.
    std::printf("\n%-28s %12s\n", "mixed commands run", "resident KiB");
    const std::vector<TMenuItem*> commands{
        Form1->osszegzes1,    Form1->eldontes1,        Form1->maxelem1,
        Form1->megszamlalas1, Form1->lineariskereses1, Form1->minelem1,
        Form1->logaritmikus,  Form1->buborek1,         Form1->unio1,
        Form1->metszet1,      Form1->osszefuttatas1};
    Form1->Edit10->SetText("5 1 12 -3");
    for (int n = 1; n <= 4000; ++n) {
        // For example, n = 4 gives "4x", n = 5 gives "5" and n = 14 gives "2".
        Form1->Edit2->SetText(n % 4 == 0 ? std::to_string(n) + "x" : std::to_string(n % 12));
        // Eleven commands and a cycle of four share no factor, so within 44 steps each command
        // meets both good and bad input.
        commands[static_cast<std::size_t>(n) % commands.size()]->Click();
        if (n % 4 == 0) Form1->eldontes1->Click();
        QApplication::processEvents();
        if (n == 500 || n == 1000 || n == 2000 || n == 3000 || n == 4000)
            std::printf("%-28d %12ld\n", n, ResidentKiB());
    }
    return 0;
}
