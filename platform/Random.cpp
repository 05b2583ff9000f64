#include "Random.h"

void TRandom::Randomize() {
    engine_.seed(ClockSeed());
}

std::int32_t TRandom::Random(std::int32_t n) {
    if (n <= 0) return 0;
    // uniform_int_distribution rejects the biased tail instead of taking a modulo.
    return std::uniform_int_distribution<std::int32_t>(0, n - 1)(engine_);
}
