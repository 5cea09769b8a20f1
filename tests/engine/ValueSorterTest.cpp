#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>
#include <memory>

#include "engine/RandomGenerator.h"
#include "engine/ValueSorter.h"

namespace {
TEST(ValueSorter, SortsLikeStdSort) {
    TRandomGenerator rng(99);
    std::vector<MyDoubleList> lists = {
        {},
        {1},
        {2, 1},
        {3, 3, 3, 3},
        {5, 4, 3, 2, 1, 0, -1},
        {-0.5, 1e300, -1e300, 0, 7, 7, -7, 2.5},
    };
    MyDoubleList big;
    for (int k = 0; k < 5000; ++k) big.push_back(static_cast<double>(rng.randomIndex(200)) - 100);
    lists.push_back(big);
    MyDoubleList ascending(3000);
    for (int k = 0; k < 3000; ++k) ascending[k] = k;
    lists.push_back(ascending);
    MyDoubleList descending(ascending.rbegin(), ascending.rend());
    lists.push_back(descending);

    for (MyDoubleList list : lists) {
        MyDoubleList expected = list;
        std::sort(expected.begin(), expected.end());
        TValueSorter::sortValues(list);
        EXPECT_EQ(list, expected);
    }
}

TEST(ValueSorter, SortsOnlyTheRange) {
    MyDoubleList list = {9, 8, 7, 6, 5, 4};
    TValueSorter::sortValues(list, 1, 4);
    EXPECT_EQ(list, (MyDoubleList{9, 5, 6, 7, 8, 4}));
    TValueSorter::sortValues(list, 3, 3);
    TValueSorter::sortValues(list, 4, 2);
    EXPECT_EQ(list, (MyDoubleList{9, 5, 6, 7, 8, 4}));
}

// A list that rises and then falls splits one pair of entries off per pass; sorted on a thread
// with a small stack, a recursion as deep as the list is long would overflow it.
TEST(ValueSorter, RiseThenFallSortsOnASmallStack) {
    const int n = 20000;
    MyDoubleList list(n);
    for (int k = 0; k < n; ++k) list[k] = k < n / 2 ? k : n - k;
    MyDoubleList expected = list;
    std::sort(expected.begin(), expected.end());

    std::unique_ptr<QThread> thread(QThread::create([&list] { TValueSorter::sortValues(list); }));
    thread->setStackSize(64 * 1024);
    thread->start();
    ASSERT_TRUE(thread->wait());
    EXPECT_EQ(list, expected);
}
}  // namespace
