#include "Random.h"

#include <chrono>
#include <ratio>

void TRandom::Randomize() {
    engine_.seed(ClockSeed());
}

std::int32_t TRandom::Random(std::int32_t n) {
    if (n <= 0) return 0;
    // uniform_int_distribution rejects the biased tail instead of taking a modulo.
    return std::uniform_int_distribution<std::int32_t>(0, n - 1)(engine_);
}

std::uint32_t TRandom::ClockSeed() {
    using namespace std::chrono;
    if constexpr (std::ratio_less_equal_v<steady_clock::period, std::micro>) {
        return static_cast<std::uint32_t>(steady_clock::now().time_since_epoch().count());
    } else {
        const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
        return static_cast<std::uint32_t>(ms.count());
    }
}
