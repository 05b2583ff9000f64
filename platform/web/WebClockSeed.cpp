#include "Random.h"

#include <time.h>

// A browser's monotonic clock counts from the page's load (in 100 µs steps
// in Chromium), which alone gives a few thousand seeds: pupils in one room
// could share a sequence. The wall clock gives the milliseconds, the
// monotonic clock the part below them. Read through the C library: the
// standard library's clocks would bring its error-message formatting (a
// twentieth of the page) for a failure that cannot happen here.
std::uint32_t TRandom::ClockSeed() {
    timespec wall{}, fine{};
    clock_gettime(CLOCK_REALTIME, &wall);
    clock_gettime(CLOCK_MONOTONIC, &fine);
    const auto ms = static_cast<std::uint64_t>(wall.tv_sec) * 1000 + wall.tv_nsec / 1000000;
    return static_cast<std::uint32_t>(ms * 1000 + fine.tv_nsec / 1000 % 1000);
}
