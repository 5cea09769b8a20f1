/*
 * Checks that a percentile reads a single element of a column.
 */
#include <gtest/gtest.h>

#include "engine/ResultColumns.h"

namespace {
// The rank is floor(p / 100 * n), clamped to n - 1: ten values at 95 give 9, and at 100 give 10
// clamped to 9. Three values at 50 give 1, which is 20. An empty column gives 0.
TEST(ResultColumns, PercentileIsTheElementAtTheFlooredRankClamped) {
    const MyDoubleList ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const MyDoubleList three = {10, 20, 30};
    const struct {
        const MyDoubleList* column;
        double p;
        double expected;
    } cases[] = {
        {&ten, 0, 0},     {&ten, 5, 0},     {&ten, 25, 2},    {&ten, 50, 5},
        {&ten, 75, 7},    {&ten, 95, 9},    {&ten, 100, 9},   {&three, 0, 10},
        {&three, 25, 10}, {&three, 50, 20}, {&three, 75, 30}, {&three, 100, 30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TResultColumns::percentile(*c.column, c.p), c.expected)
            << "n " << c.column->size() << " p " << c.p;
    EXPECT_EQ(TResultColumns::percentile({}, 50), 0);
}

}  // namespace
