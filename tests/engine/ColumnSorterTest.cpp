/*
 * Checks that TColumnSorter gives exactly the order that TValueSorter::sortValues gives. Results
 * are compared as raw bit patterns, so the sign of zero counts. Each case copies its input twice,
 * sorts one copy with each sorter and compares the two. A seeded TRandomGenerator keeps the drawn
 * inputs the same on every run. The second half runs sortColumns over several columns at once, on
 * one thread and on eight, against columns sorted one by one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/ColumnSorter.h"
#include "engine/RandomGenerator.h"
#include "engine/ValueSorter.h"

namespace {
// Reinterprets each double as its 64-bit pattern; the copy is skipped for an empty list, where
// data() may be null and memcpy must not receive it.
std::vector<quint64> bits(const MyDoubleList& v) {
    std::vector<quint64> out(v.size());
    if (!v.empty()) std::memcpy(out.data(), v.data(), v.size() * sizeof(double));
    return out;
}

// Every column comes out as sortValues leaves it, to the bit: the sign of zero included.
TEST(ColumnSorter, SortsToTheQuicksortsVeryValues) {
    TRandomGenerator rng(4242);
    const auto draw = [&rng](quint32 n) { return static_cast<double>(rng.randomIndex(n)); };
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        MyDoubleList values;
    };
    std::vector<Case> cases = {{"empty", {}}, {"one", {3.5}}, {"few", {2, -1, 2, 0.5}}};
    Case money{"money, negatives and repeats", {}};
    for (int i = 0; i < 5000; ++i)
        money.values.push_back((draw(200000) - 60000) / 8 + (i % 7 == 0 ? 1e9 : 0));
    Case runs{"run lengths (counted)", {}};
    for (int i = 0; i < 3000; ++i) runs.values.push_back(draw(40));
    Case wideRuns{"whole numbers too large to count", {}};
    for (int i = 0; i < 3000; ++i) wideRuns.values.push_back(draw(40) * 1e7);
    Case halves{"halves among whole numbers", runs.values};
    halves.values[17] = 2.5;
    Case extremes{"infinities, tiny and huge", {}};
    for (int i = 0; i < 400; ++i) {
        const double pick[] = {inf, -inf, 5e-324, -5e-324, 1.7e308, -1.7e308, 1, -1};
        // Each pick is scaled by 1, 2 or 3, so ±1.7e308 doubled or tripled overflows to ±infinity,
        // while ±5e-324 scaled stays subnormal.
        extremes.values.push_back(pick[i % 8] * (1 + draw(3)));
    }
    Case negativeZeros{"negative zeros without positive ones", {}};
    for (int i = 0; i < 300; ++i) negativeZeros.values.push_back(i % 3 ? -0.0 : draw(9) - 4);
    // Any drawn zero is turned to -0.0 as well, so no +0.0 remains anywhere in the column.
    for (double& v : negativeZeros.values)
        if (v == 0) v = -0.0;
    Case mixedZeros{"both zeros", {}};
    for (int i = 0; i < 300; ++i)
        mixedZeros.values.push_back(i % 3 == 0 ? (i % 2 ? 0.0 : -0.0) : draw(9) - 4);
    Case sortedAlready{"ascending", {}};
    for (int i = 0; i < 1000; ++i) sortedAlready.values.push_back(i * 0.25 - 100);
    for (Case* c : {&money, &runs, &wideRuns, &halves, &extremes, &negativeZeros, &mixedZeros,
                    &sortedAlready})
        cases.push_back(*c);

    for (const Case& c : cases) {
        MyDoubleList expected = c.values;
        TValueSorter::sortValues(expected);
        MyDoubleList column = c.values;
        TColumnSorter::sortColumn(column);
        EXPECT_EQ(bits(column), bits(expected)) << c.name;
    }

    // Several at once, on more threads than columns and on one: enough values to share.
    MyDoubleList large;
    for (int i = 0; i < 150000; ++i) large.push_back((draw(1000000) - 300000) / 4);
    // The same large column appears twice and an empty one is included, so repeated and empty
    // inputs share one call.
    const std::vector<MyDoubleList> inputs{large, runs.values, large, extremes.values, {}};
    std::vector<MyDoubleList> expected = inputs;
    for (MyDoubleList& column : expected) TValueSorter::sortValues(column);
    for (int threads : {1, 8}) {
        std::vector<MyDoubleList> columns = inputs;
        std::vector<MyDoubleList*> pointers;
        for (MyDoubleList& column : columns) pointers.push_back(&column);
        TColumnSorter::sortColumns(pointers, threads);
        for (std::size_t c = 0; c < inputs.size(); ++c)
            EXPECT_EQ(bits(columns[c]), bits(expected[c])) << threads << " " << c;
    }
}
}  // namespace
