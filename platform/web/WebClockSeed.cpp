#include "Random.h"

#include <chrono>

// A browser's monotonic clock counts from the page's load (in 100 µs steps
// in Chromium), which alone gives a few thousand seeds: pupils in one room
// could share a sequence. The wall clock gives the milliseconds, the
// monotonic clock the part below them.
std::uint32_t TRandom::ClockSeed() {
    using namespace std::chrono;
    const auto wall = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    const auto fine = duration_cast<microseconds>(steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(wall.count() * 1000 + fine.count() % 1000);
}
