/*
 * Tests TTimestampedName::firstClaimed, which builds names of the form
 * folder/base_yyMMdd_hhmmss_NN.ext. It offers counters from 01 upward to a claim callback and
 * returns the first name claimed. If every one of MaxCounter offers is refused, it returns an
 * empty string.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>

#include "common/TimestampedName.h"

namespace {

TEST(TimestampedName, OffersTheCountedNamesInOrderUntilOneIsClaimed) {
    const QDateTime when(QDate(2009, 1, 2), QTime(3, 4, 5));
    QStringList offered;
    const QString name = TTimestampedName::firstClaimed("/tmp/out/", "run", "csv", when,
                                                        [&](const QString& candidate) {
                                                            offered << candidate;
                                                            // The claim succeeds on the third offer, so 01 and
                                                            // 02 are refused and the _03 name comes back.
                                                            return offered.size() == 3;
                                                        });
    EXPECT_EQ(name, "/tmp/out/run_090102_030405_03.csv");
    EXPECT_EQ(offered, (QStringList{"/tmp/out/run_090102_030405_01.csv",
                                    "/tmp/out/run_090102_030405_02.csv", name}));

    offered.clear();
    const QString none =
        TTimestampedName::firstClaimed("/tmp/out", "run", "", when, [&](const QString& candidate) {
            offered << candidate;
            return false;
        });
    EXPECT_TRUE(none.isEmpty());
    ASSERT_EQ(offered.size(), TTimestampedName::MaxCounter);
    EXPECT_EQ(offered.front(), "/tmp/out/run_090102_030405_01");
    EXPECT_EQ(offered.back(), "/tmp/out/run_090102_030405_99");
}

}  // namespace
