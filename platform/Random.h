#pragma once

#include <cstdint>
#include <random>

// The run-time library's pseudo-random generator: Randomize reseeds it from
// the clock, Random(n) draws uniformly from 0..n-1 (0 when n <= 0).
class TRandom {
public:
    TRandom() = default;
    // A fixed seed gives a repeatable sequence of draws, for tests.
    explicit TRandom(std::uint32_t seed) : engine_(seed) {}

    void Randomize();
    void Randomize(std::uint32_t seed) { engine_.seed(seed); }
    std::int32_t Random(std::int32_t n);

    // The low 32 bits of the finest clock available: a high-resolution
    // counter, or milliseconds where the library offers nothing finer. Each
    // platform's own (ClockSeed.cpp, or its back end's where that counter
    // restarts with every run).
    static std::uint32_t ClockSeed();

private:
    std::mt19937 engine_;
};
