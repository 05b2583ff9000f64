#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <vector>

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

    // The sorted copy and the work values of the sort and the binary search.
    // The sort has counters of its own: j belongs to the summation alone.
    std::array<std::int32_t, Hossz> rendezett{};
    std::int32_t kulso = 0; // the sort's outer counter, 10 down to 2
    std::int32_t belso = 0; // the sort's inner counter, 1 up to kulso - 1
    std::int32_t csere = 0; // the value being swapped
    std::int32_t also = 0;  // lower bound of the binary search
    std::int32_t felso = 0; // upper bound of the binary search
    std::int32_t kozep = 0; // middle position of the binary search

    // The set commands: the other sequence may be of any length, so their
    // work values are vectors. Each value appears once in every one of them.
    std::vector<std::int32_t> halmaz;   // the hidden sequence as a set, first occurrences in order
    std::vector<std::int32_t> masik;    // the other sequence as a set, ascending
    std::vector<std::int32_t> eredmeny; // the result of the latest set command
    std::size_t ka = 0;                 // merge position in the hidden set, ascending
    std::size_t kb = 0;                 // merge position in `masik`

    // Position-based access, so that the algorithms read like their definitions.
    std::int32_t& At(std::int32_t pos) { return tomb.at(static_cast<std::size_t>(pos - 1)); }
    std::int32_t At(std::int32_t pos) const { return tomb.at(static_cast<std::size_t>(pos - 1)); }
    std::int32_t& Rendezett(std::int32_t pos) {
        return rendezett.at(static_cast<std::size_t>(pos - 1));
    }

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

    // The smallest value; `hely` is the lowest of its positions.
    std::int32_t MinElem();
    // Sorts a copy of the sequence into `rendezett`; `tomb` never changes.
    void Buborek();
    // A position of x in the sorted copy (sorted first), or 0 when absent.
    std::int32_t LogaritmikusKereses(std::int32_t x);

    // Both sequences taken as sets. The cost grows as n log n in the length
    // of `other`, never as the square.
    // The hidden values, then the other's values not among them, in its order.
    const std::vector<std::int32_t>& Unio(const std::vector<std::int32_t>& other);
    // The hidden values that the other also holds, in the hidden order.
    const std::vector<std::int32_t>& Metszet(const std::vector<std::int32_t>& other);
    // The values of either, ascending: the merge of the two sorted sets.
    const std::vector<std::int32_t>& Osszefuttatas(const std::vector<std::int32_t>& other);

private:
    void HalmazFromTomb();
    void MasikFrom(const std::vector<std::int32_t>& other);
};
