// What fitting a long error message for its box costs: the peak memory it
// adds over the message itself, and its time.
#include "ApplicationTexts.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

long PeakKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

} // namespace

// One size a run, so that each peak is its own: texts_bench MIB
int main(int argc, char** argv) {
    const int mib = argc > 1 ? std::atoi(argv[1]) : 10;
    const std::string message = "'" + std::string(static_cast<std::size_t>(mib) << 20, '9') +
                                "' is not a valid integer value.";
    const long before = PeakKiB();
    const auto start = std::chrono::steady_clock::now();
    const std::string shown = ShortenedForDisplay(message);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d MiB of digits: peak %ld KiB over the message, %.1f ms, %zu bytes shown\n", mib,
                PeakKiB() - before, ms, shown.size());
    return 0;
}
