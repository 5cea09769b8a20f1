// The positions command: the pre-processed, sorted list in the file notation.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "CliCommandsTest.h"
#include "common/DecimalSeparator.h"
#include "platformfiles/PositionsTextFile.h"

namespace {

TEST_F(CliCommands, PositionsAreThePreprocessedSortedListInTheFileNotation) {
    const TCliResult r = cli({"positions", "samples/mean-reversion-costs.ini"});
    ASSERT_EQ(r.code, 0) << r.err;

    MyDoubleList raw;
    ASSERT_TRUE(TPositionsTextFile::load("samples/mean-reversion.txt", raw));
    std::sort(raw.begin(), raw.end());
    // 3 cost per position, then 1 % of 280 (2.8, so 3) best winners cut.
    MyDoubleList expected(raw.begin(), raw.end() - 3);
    for (double& v : expected) v -= 3;
    EXPECT_EQ(QByteArray::fromStdString(r.out),
              TPositionsTextFile::toText(expected, TDecimalSeparator::system()));
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 277);

    // --out writes the same bytes to a file.
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    const TCliResult toFile = cli({"positions", "samples/mean-reversion-costs.ini", "--out", path});
    ASSERT_EQ(toFile.code, 0) << toFile.err;
    EXPECT_TRUE(toFile.out.empty());
    EXPECT_EQ(readAll(path), QByteArray::fromStdString(r.out));
}

}  // namespace
