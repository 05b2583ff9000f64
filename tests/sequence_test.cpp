#include "Random.h"
#include "Sorozat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using Tomb = std::array<std::int32_t, 10>;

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
    std::int32_t decisionI;
    std::int32_t max;
    std::int32_t maxHely;
    std::int32_t count;
    std::int32_t position;
};

void PrintTo(const AlgorithmCase& c, std::ostream* os) {
    *os << c.name;
}

class Algorithms : public testing::TestWithParam<AlgorithmCase> {};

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
    TSorozat s = With({4, 2, 4, 1, 0, 3, 3, 2, 1, 0});
    const TSorozat fresh = s;
    s.i = 99;
    s.j = -5;
    s.hely = 7;
    s.osszeg = 1000;
    s.darab = 50;
    TSorozat clean = fresh;
    EXPECT_EQ(s.Osszegzes(), clean.Osszegzes());
    EXPECT_EQ(s.MaxElem(), clean.MaxElem());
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

// A generator that records what the filling asks of it.
struct ScriptedGenerator {
    std::vector<std::string> calls;
    std::int32_t next = 0;
    void Randomize() { calls.push_back("Randomize"); }
    std::int32_t Random(std::int32_t n) {
        calls.push_back("Random(" + std::to_string(n) + ")");
        return next++ % n;
    }
};

TEST(Feltoltes, ReseedsOnceThenDrawsTenValuesInPositionOrder) {
    ScriptedGenerator generator;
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
        ASSERT_EQ(v, b.Random(10));
        ASSERT_TRUE(v >= 0 && v < 10) << v;
        ++counts[static_cast<std::size_t>(v)];
    }
    for (int c : counts)
        EXPECT_NEAR(c, 10000, 500); // > 5 standard deviations
    EXPECT_EQ(a.Random(1), 0);
    EXPECT_EQ(a.Random(0), 0);
}

} // namespace
