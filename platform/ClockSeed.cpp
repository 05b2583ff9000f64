/*
 * Takes a 32-bit seed from the steady clock if its period is a microsecond or finer, otherwise
 * from the system clock's milliseconds.
 */
#include "Random.h"

#include <chrono>
#include <ratio>

std::uint32_t TRandom::ClockSeed() {
    using namespace std::chrono;
    if constexpr (std::ratio_less_equal_v<steady_clock::period, std::micro>) {
        return static_cast<std::uint32_t>(steady_clock::now().time_since_epoch().count());
    } else {
        const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
        return static_cast<std::uint32_t>(ms.count());
    }
}
