/*
 * Checks a record holding ten values against known answers, in three styles. Fixed tables drive
 * the summing, searching, counting, extreme-value and sorting algorithms; random input is compared
 * with the standard library; a scripted generator records how the record is filled. Positions
 * count from 1, so 0 means not found and an array index is the position minus one. Besides return
 * values, the tests pin the counters and result fields that each call leaves in the record, so
 * those fields must be read before the next call overwrites them.
 */
#include "Random.h"
#include "Sorozat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <random>
#include <set>
#include <vector>

namespace {

using Tomb = std::array<std::int32_t, 10>;

// Sets only the ten values; the remaining fields keep what a new record holds.
TSorozat With(const Tomb& values) {
    TSorozat s;
    s.tomb = values;
    return s;
}

struct AlgorithmCase {
    const char* name;
    Tomb tomb;
    std::int32_t x;
    std::int32_t sum;
    bool found;
    // Where the yes-or-no search stops: the first matching position, or 11 when it has passed all
    // ten values.
    std::int32_t decisionI;
    std::int32_t max;
    // The first position of the maximum when it is tied: 9 at positions 4 and 9 gives 4.
    std::int32_t maxHely;
    std::int32_t count;
    std::int32_t position;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const AlgorithmCase& c, std::ostream* os) {
    *os << c.name;
}

class Algorithms : public testing::TestWithParam<AlgorithmCase> {};

// One record runs through all five algorithms without a reset, so each must set up its own
// counters. i and hely are shared between them, which is why each block checks them straight after
// its call.
TEST_P(Algorithms, GiveTheirResultsAndLeaveTheirWorkFields) {
    const AlgorithmCase& c = GetParam();
    TSorozat s = With(c.tomb);

    EXPECT_EQ(s.Osszegzes(), c.sum);
    EXPECT_EQ(s.osszeg, c.sum);
    EXPECT_EQ(s.j, 10);

    EXPECT_EQ(s.Eldontes(c.x), c.found);
    EXPECT_EQ(s.keresett, c.x);
    EXPECT_EQ(s.i, c.decisionI);

    EXPECT_EQ(s.MaxElem(), c.max);
    EXPECT_EQ(s.hely, c.maxHely);
    // A full scan leaves i on the last position, 10, whereas a search without a match runs one
    // further, to 11.
    EXPECT_EQ(s.i, 10);

    EXPECT_EQ(s.Megszamlalas(c.x), c.count);
    EXPECT_EQ(s.darab, c.count);
    EXPECT_EQ(s.i, 10);

    EXPECT_EQ(s.LinearisKereses(c.x), c.position);
    EXPECT_EQ(s.hely, c.position);
    EXPECT_EQ(s.i, c.position == 0 ? 11 : c.position);

    EXPECT_EQ(s.tomb, c.tomb) << "no algorithm changes the sequence";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(FixedSequences, Algorithms, testing::Values(
    //            name               tomb                              x   sum found i  max hely count pos
    AlgorithmCase{"AllSevens",       {7, 7, 7, 7, 7, 7, 7, 7, 7, 7},   7,  70, true,  1, 7, 1,  10,   1},
    AlgorithmCase{"AllZeros",        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   0,  0,  true,  1, 0, 1,  10,   1},
    AlgorithmCase{"MaxTiedAt4And9",  {1, 2, 3, 9, 0, 8, 5, 4, 9, 6},   9,  47, true,  4, 9, 4,  2,    4},
    AlgorithmCase{"OnlyAtTen",       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},   9,  45, true,  10, 9, 10, 1,   10},
    AlgorithmCase{"At2And5And8",     {1, 3, 0, 2, 3, 9, 0, 3, 2, 1},   3,  24, true,  2, 9, 6,  3,    2},
    AlgorithmCase{"MaxFirst",        {9, 1, 1, 1, 1, 1, 1, 1, 1, 9},   1,  26, true,  2, 9, 1,  8,    2},
    AlgorithmCase{"AbsentMinusOne",  {5, 5, 5, 5, 5, 5, 5, 5, 5, 5},   -1, 50, false, 11, 5, 1, 0,    0},
    AlgorithmCase{"AbsentTen",       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},   10, 45, false, 11, 9, 10, 0,   0},
    AlgorithmCase{"AbsentIntMax",    {9, 9, 9, 9, 9, 9, 9, 9, 9, 9},   2147483647, 90, false, 11, 9, 1, 0, 0},
    AlgorithmCase{"AbsentIntMin",    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   -2147483647 - 1, 0, false, 11, 0, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(Algorithms, WorkFieldsOfOthersDoNotMatter) {
    // Stale work fields must not leak into results. The values add up to 20, so a sum that failed
    // to clear osszeg would give 1020 here.
    TSorozat s = With({4, 2, 4, 1, 0, 3, 3, 2, 1, 0});
    // Copied before the fields are spoiled, so the clean record differs from s only in its work
    // fields.
    const TSorozat fresh = s;
    s.i = 99;
    s.j = -5;
    s.hely = 7;
    s.osszeg = 1000;
    s.darab = 50;
    TSorozat clean = fresh;
    EXPECT_EQ(s.Osszegzes(), clean.Osszegzes());
    EXPECT_EQ(s.MaxElem(), clean.MaxElem());
    // MaxElem has just left hely at 1, which is also the right answer for the next search. Setting
    // it to 10 keeps a leftover from passing as a result.
    s.hely = 10;
    EXPECT_EQ(s.LinearisKereses(4), 1);
    EXPECT_EQ(s.Megszamlalas(3), 2);
    EXPECT_TRUE(s.Eldontes(0));
}

TEST(Algorithms, ANewRecordIsAllZeros) {
    const TSorozat s;
    EXPECT_EQ(s.i, 0);
    EXPECT_EQ(s.j, 0);
    EXPECT_EQ(s.osszeg, 0);
    EXPECT_EQ(s.keresett, 0);
    EXPECT_EQ(s.hely, 0);
    EXPECT_EQ(s.darab, 0);
    EXPECT_EQ(s.tomb, Tomb{});
}

// ---- Minimum, bubble sort and binary search ----

struct SortedCase {
    const char* name;
    Tomb tomb;
    std::int32_t x;
    std::int32_t min;
    std::int32_t minHely;
    Tomb sorted;
    std::int32_t found; // 0: absent; else rendezett[found] must equal x
};

void PrintTo(const SortedCase& c, std::ostream* os) {
    *os << c.name;
}

class SortedAlgorithms : public testing::TestWithParam<SortedCase> {};

// Sorting writes to rendezett and leaves tomb as it was, so the minimum, the sort and the search
// can share one record.
TEST_P(SortedAlgorithms, GiveTheirResultsAndLeaveTheSequenceAlone) {
    const SortedCase& c = GetParam();
    TSorozat s = With(c.tomb);

    EXPECT_EQ(s.MinElem(), c.min);
    EXPECT_EQ(s.hely, c.minHely);
    EXPECT_EQ(s.i, 10);

    s.Buborek();
    EXPECT_EQ(s.rendezett, c.sorted);
    // Holds whatever the input order: the already sorted and the reversed rows must both end with
    // 1.
    EXPECT_EQ(s.kulso, 1);

    s.rendezett = {}; // the search sorts for itself
    const std::int32_t at = s.LogaritmikusKereses(c.x);
    EXPECT_EQ(s.rendezett, c.sorted);
    EXPECT_EQ(at, s.hely);
    // Only zero or non-zero matters in found, since a binary search may land on any copy of a
    // repeated value. With ten sixes, every position from 1 to 10 is accepted.
    if (c.found == 0) {
        EXPECT_EQ(at, 0);
        // The bounds have crossed, so no interval is left to search.
        EXPECT_GT(s.also, s.felso);
    } else {
        // Must stop the test on failure: a position outside 1 to 10 would index past the array on
        // the next line.
        ASSERT_TRUE(at >= 1 && at <= 10) << at;
        EXPECT_EQ(s.rendezett[static_cast<std::size_t>(at - 1)], c.x);
        EXPECT_EQ(s.kozep, at);
    }
    EXPECT_EQ(s.tomb, c.tomb) << "sorting works on a copy";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(FixedSequences, SortedAlgorithms, testing::Values(
    //         name               tomb                            x   min hely sorted                          found
    SortedCase{"MinTiedAt3And7",  {5, 4, 0, 9, 8, 1, 0, 3, 2, 6}, 9,  0, 3, {0, 0, 1, 2, 3, 4, 5, 6, 8, 9}, 10},
    SortedCase{"AlreadySorted",   {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0,  0, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1},
    SortedCase{"ReverseSorted",   {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 4,  0, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 5},
    SortedCase{"AllEqual",        {6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, 6,  6, 1, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, 1},
    SortedCase{"MinLast",         {7, 7, 7, 7, 7, 7, 7, 7, 7, 1}, 1,  1, 10, {1, 7, 7, 7, 7, 7, 7, 7, 7, 7}, 1},
    SortedCase{"RepeatedValue",   {3, 1, 3, 8, 3, 2, 3, 9, 3, 0}, 3,  0, 10, {0, 1, 2, 3, 3, 3, 3, 3, 8, 9}, 4},
    SortedCase{"AbsentInGap",     {0, 2, 4, 6, 8, 0, 2, 4, 6, 8}, 5,  0, 1, {0, 0, 2, 2, 4, 4, 6, 6, 8, 8}, 0},
    SortedCase{"AbsentBelow",     {1, 2, 3, 4, 5, 6, 7, 8, 9, 9}, -2147483647 - 1, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 9}, 0},
    SortedCase{"AbsentAbove",     {1, 2, 3, 4, 5, 6, 7, 8, 9, 9}, 2147483647, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 9}, 0}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(SortedAlgorithms, BinarySearchFindsEveryPresentValueOfRandomSequences) {
    // A fixed seed gives the same sequences on each run, so a failure can be repeated.
    std::mt19937 random(11);
    for (int n = 0; n < 2000; ++n) {
        Tomb tomb;
        for (auto& v : tomb)
            v = static_cast<std::int32_t>(random() % 10);
        TSorozat s = With(tomb);
        Tomb sorted = tomb;
        std::sort(sorted.begin(), sorted.end());
        // The values are 0 to 9, so -1 and 10 are absent from every sequence and test both ends.
        // The same record serves all twelve searches.
        for (std::int32_t x = -1; x <= 10; ++x) {
            const std::int32_t at = s.LogaritmikusKereses(x);
            ASSERT_EQ(s.rendezett, sorted);
            const bool present = std::binary_search(sorted.begin(), sorted.end(), x);
            ASSERT_EQ(at != 0, present) << x;
            if (present) {
                ASSERT_EQ(sorted[static_cast<std::size_t>(at - 1)], x);
            }
        }
    }
}

// ---- Set commands, against the standard library's own set operations ----

std::vector<std::int32_t> FirstOccurrences(const std::vector<std::int32_t>& values) {
    // Keeps the first of each value in input order, as insert reports false for one already seen:
    // {4, 4, 2, 7, 2} becomes {4, 2, 7}.
    std::vector<std::int32_t> out;
    std::set<std::int32_t> seen;
    for (std::int32_t v : values)
        if (seen.insert(v).second) out.push_back(v);
    return out;
}

// The three commands promise different orders. Unio lists the hidden values by first occurrence,
// then the new typed ones; Metszet keeps the hidden order; Osszefuttatas is ascending. None
// repeats a value.
TEST(SetCommands, AgreeWithTheStandardLibraryOverRandomPairs) {
    std::mt19937 random(5);
    for (int n = 0; n < 3000; ++n) {
        Tomb tomb;
        for (auto& v : tomb)
            v = static_cast<std::int32_t>(random() % 10);
        // Lengths 1 to 30, values around the hidden range with negatives
        // and duplicates, now and then the extremes.
        std::vector<std::int32_t> other(1 + random() % 30);
        for (auto& v : other) {
            // Gives -3 to 12. The cast comes before the subtraction because the generator's result
            // is unsigned and would wrap instead of going negative.
            v = static_cast<std::int32_t>(random() % 16) - 3;
            if (random() % 50 == 0) v = random() % 2 ? INT32_MIN : INT32_MAX;
        }
        TSorozat s = With(tomb);
        const auto hidden = FirstOccurrences({tomb.begin(), tomb.end()});
        const std::set<std::int32_t> a(tomb.begin(), tomb.end()), b(other.begin(), other.end());

        std::vector<std::int32_t> unio = hidden;
        for (std::int32_t v : FirstOccurrences(other))
            if (!a.count(v)) unio.push_back(v);
        ASSERT_EQ(s.Unio(other), unio);

        std::vector<std::int32_t> metszet;
        for (std::int32_t v : hidden)
            if (b.count(v)) metszet.push_back(v);
        ASSERT_EQ(s.Metszet(other), metszet);
        // Cross-checks the expected list itself: set_intersection yields ascending values, so a
        // sorted copy is compared.
        std::vector<std::int32_t> both;
        std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
        std::vector<std::int32_t> sortedMetszet = metszet;
        std::sort(sortedMetszet.begin(), sortedMetszet.end());
        ASSERT_EQ(sortedMetszet, both);

        std::vector<std::int32_t> merged;
        std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(merged));
        ASSERT_EQ(s.Osszefuttatas(other), merged);

        ASSERT_EQ(s.tomb, tomb);
    }
}

TEST(SetCommands, OneTypedValue) {
    TSorozat s = With({4, 4, 2, 7, 2, 0, 9, 9, 1, 4});
    EXPECT_EQ(s.Unio({4}), (std::vector<std::int32_t>{4, 2, 7, 0, 9, 1}));
    EXPECT_EQ(s.Unio({-5}), (std::vector<std::int32_t>{4, 2, 7, 0, 9, 1, -5}));
    EXPECT_EQ(s.Metszet({9}), (std::vector<std::int32_t>{9}));
    EXPECT_EQ(s.Metszet({3}), (std::vector<std::int32_t>{}));
    EXPECT_EQ(s.Osszefuttatas({3}), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 7, 9}));
}

TEST(SetCommands, AHalfMillionTypedValuesStayFast) {
    // Quadratic work would take minutes here; n log n takes milliseconds.
    std::vector<std::int32_t> other(500000);
    // 7919 shares no factor with 600000, so the remainders do not repeat for k below 600000.
    // Adding 10 keeps them clear of the hidden 0 to 9.
    for (std::size_t k = 0; k < other.size(); ++k)
        other[k] = static_cast<std::int32_t>(k * 7919 % 600000) + 10; // distinct, none below 10
    // A repeated value that is also hidden: it must add nothing to either union and appear once in
    // the intersection.
    other.insert(other.end(), {5, 5});
    TSorozat s = With({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(s.Unio(other).size(), 500000u + 10);
    EXPECT_EQ(s.Metszet(other), (std::vector<std::int32_t>{5}));
    EXPECT_EQ(s.Osszefuttatas(other).size(), 500000u + 10);
}

// A generator that records what the filling asks of it.
struct ScriptedGenerator {
    std::vector<std::string> calls;
    std::int32_t next = 0;
    void Randomize() { calls.push_back("Randomize"); }
    std::int32_t Random(std::int32_t n) {
        calls.push_back("Random(" + std::to_string(n) + ")");
        // Counts upwards and wraps at n, so each drawn value shows when it was drawn.
        return next++ % n;
    }
};

// The log proves both the number and the order of calls: one reseed before any draw, then ten
// draws with range 10.
TEST(Feltoltes, ReseedsOnceThenDrawsTenValuesInPositionOrder) {
    ScriptedGenerator generator;
    // Starting at 3 makes the draws 3 to 9, then 0 to 2, so a value stored at the wrong position
    // shows.
    generator.next = 3;
    TSorozat s;
    s.Feltoltes(generator);

    std::vector<std::string> expected{"Randomize"};
    for (int k = 0; k < 10; ++k)
        expected.push_back("Random(10)");
    EXPECT_EQ(generator.calls, expected);
    EXPECT_EQ(s.tomb, (Tomb{3, 4, 5, 6, 7, 8, 9, 0, 1, 2}));
    EXPECT_EQ(s.i, 11);
}

// Each run uses a new generator, and one differing sequence among the five is enough to pass.
TEST(Feltoltes, FromTheClockGivesValuesInRangeAndDiffersBetweenRuns) {
    std::set<Tomb> seen;
    for (int run = 0; run < 5; ++run) {
        TRandom generator;
        TSorozat s;
        s.Feltoltes(generator);
        EXPECT_EQ(s.i, 11);
        for (std::int32_t v : s.tomb)
            EXPECT_TRUE(v >= 0 && v <= 9) << v;
        seen.insert(s.tomb);
    }
    EXPECT_GT(seen.size(), 1u) << "five fillings from the clock were all the same";
}

TEST(TRandom, AFixedSeedRepeatsAndDrawsCoverTheRangeEvenly) {
    TRandom a(42), b(42);
    std::array<int, 10> counts{};
    for (int k = 0; k < 100000; ++k) {
        const std::int32_t v = a.Random(10);
        // Draws from b once for each draw from a, which keeps the two generators in step.
        ASSERT_EQ(v, b.Random(10));
        ASSERT_TRUE(v >= 0 && v < 10) << v;
        ++counts[static_cast<std::size_t>(v)];
    }
    // Each count has mean 10000 and standard deviation sqrt(100000 * 0.1 * 0.9), about 95. The
    // seed is fixed, so the counts do not vary between runs.
    for (int c : counts)
        EXPECT_NEAR(c, 10000, 500); // > 5 standard deviations
    EXPECT_EQ(a.Random(1), 0);
    // An empty range must give 0 rather than divide by zero.
    EXPECT_EQ(a.Random(0), 0);
}

} // namespace
