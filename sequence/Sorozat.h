#pragma once

#include <array>
#include <concepts>
#include <cstdint>

// The sequence of ten integers and the classic single-sequence algorithms.
// It knows nothing of windows or text: the caller turns results into words.
// Every work value is a field, and keeps what its last user left in it.

// What the filling needs of a random generator: reseed from the clock, then
// draw uniformly from 0..n-1.
template <class G>
concept TRandomSource = requires(G g, std::int32_t n) {
    g.Randomize();
    { g.Random(n) } -> std::convertible_to<std::int32_t>;
};

struct TSorozat {
    static constexpr std::int32_t Hossz = 10;

    std::int32_t i = 0;
    std::int32_t j = 0;
    std::int32_t osszeg = 0;
    std::int32_t keresett = 0;
    std::int32_t hely = 0;
    std::int32_t darab = 0;
    std::array<std::int32_t, Hossz> tomb{}; // positions 1..10 live at tomb[0..9]

    // Position-based access, so that the algorithms read like their definitions.
    std::int32_t& At(std::int32_t pos) { return tomb.at(static_cast<std::size_t>(pos - 1)); }
    std::int32_t At(std::int32_t pos) const { return tomb.at(static_cast<std::size_t>(pos - 1)); }

    template <TRandomSource G> void Feltoltes(G& generator) {
        i = 1;
        generator.Randomize();
        do {
            At(i) = generator.Random(10);
            ++i;
        } while (i != Hossz + 1);
    }

    std::int32_t Osszegzes();
    bool Eldontes(std::int32_t x);
    std::int32_t MaxElem();
    std::int32_t Megszamlalas(std::int32_t x);
    std::int32_t LinearisKereses(std::int32_t x);
};
