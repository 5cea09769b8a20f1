// The run command: equity curves, Ctrl+C, the fixed seed and the summary.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <csignal>
#include <string>
#include <thread>

#include "CliCommandsTest.h"
#include "common/DecimalSeparator.h"

namespace {

// Twenty-five trials run with the curves sample, and the document goes to stdout because "-" is
// given to --json. Each curve must hold between 2 and 121 points, and every curve starts at the
// same value, 25000.
TEST_F(CliCommands, EquityCurvesComeOnePerTrialWhenSwitchedOn) {
    const TCliResult r =
        cli({"run", "samples/swing-trader-curves.ini", "--set", "Trials=25", "--json", "-"});
    ASSERT_EQ(r.code, 0) << r.err;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    const QJsonArray curves = o["equityCurves"].toArray();
    ASSERT_EQ(curves.size(), 25);
    QList<double> finals;
    for (const QJsonValue& c : curves) {
        const QJsonArray curve = c.toArray();
        ASSERT_GE(curve.size(), 2);
        ASSERT_LE(curve.size(), 121);
        EXPECT_EQ(curve[0].toDouble(), 25000);
        finals.append(curve.last().toDouble());
    }
    // The curves end where the trials ended: their last points are the terminal equities.
    std::sort(finals.begin(), finals.end());
    // The sorted final points are compared one by one with the terminalEquity column, so the check
    // relies on that column being in ascending order and having one entry per trial.
    const QJsonArray equity = o["columns"].toObject()["terminalEquity"].toArray();
    for (qsizetype i = 0; i < equity.size(); ++i) EXPECT_EQ(finals[i], equity[i].toDouble());
}

// A file already holds "earlier results" and is named as the --json target. The cancelled run must
// exit with status 3 and the message "Run cancelled", leave that file's bytes unchanged and leave
// no second file in the folder.
TEST_F(CliCommands, CtrlCStopsARunAndLeavesTheJsonFileAsItWas) {
    QTemporaryDir dir;
    const QString json = dir.filePath(QStringLiteral("out.json"));
    {
        QFile old(json);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier results\n");
    }
    // The SIGINT disposition before the run is recorded for two reasons: the helper thread uses it
    // to see when the run has installed its own handler, and the last check uses it to see that
    // the handler was put back.
    struct sigaction before {};
    sigaction(SIGINT, nullptr, &before);
    // Once the run has taken over Ctrl+C, the user presses it: the run has 20 billion
    // positions to go, some seconds on every core.
    std::thread user([&before] {
        for (;;) {
            struct sigaction current {};
            sigaction(SIGINT, nullptr, &current);
            if (current.sa_handler != before.sa_handler) break;
            // Yielding keeps the busy wait from holding a core that the run's own threads need.
            std::this_thread::yield();
        }
        // The handler is process-wide, so it does not matter which thread the kernel delivers the
        // signal to.
        kill(getpid(), SIGINT);
    });
    // The run is sized so that it cannot finish before the signal arrives.
    const TCliResult r = cli({"run", "samples/static-coin-flip.ini", "--set", "Trials=200000",
                              "--set", "Trades=100000", "--set", "StartingCapital=100000000",
                              "--set", "Options_EquityBands_Enabled=F", "--json", json});
    // The thread is joined before any check, so it has sent its signal and stopped reading the
    // disposition.
    user.join();
    // Status 3 is also what the usage test expects when a run ends without results, so the message
    // line is what tells cancellation apart.
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.firstErrorLine(), "Run cancelled");
    EXPECT_EQ(readAll(json), "earlier results\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.json")});
    // After the run Ctrl+C does what it did before.
    struct sigaction after {};
    sigaction(SIGINT, nullptr, &after);
    // Only sa_handler is compared; the flags and mask are not checked.
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// With the sample's fixed seed, the same arguments must produce identical documents once both are
// passed through withoutTitle.
TEST_F(CliCommands, FixedSeedGivesTheSameDocumentTwice) {
    const QStringList args = {
        "run", "samples/static-coin-flip.ini", "--set", "Trials=200", "--json", "-"};
    const TCliResult first = cli(args);
    const TCliResult second = cli(args);
    ASSERT_EQ(first.code, 0);
    ASSERT_EQ(second.code, 0);
    EXPECT_EQ(withoutTitle(first.out), withoutTitle(second.out));

    // The serial loop alone gives the same document as every core.
    const TCliResult serial = cli(args + QStringList{"--threads", "1"});
    ASSERT_EQ(serial.code, 0);
    EXPECT_EQ(withoutTitle(serial.out), withoutTitle(first.out));

    // Overriding the seed with 43 must change the document, which shows that the seed setting
    // reaches the results.
    const TCliResult otherSeed = cli(args + QStringList{"--set", "Options_RandSeed_Value=43"});
    ASSERT_EQ(otherSeed.code, 0);
    EXPECT_NE(withoutTitle(first.out), withoutTitle(otherSeed.out));

    // The same document goes to a file when one is named.
    QTemporaryDir dir;
    const QString path = dir.filePath("run.json");
    // When a path is given, stdout must stay empty and the file must hold the same document as
    // stdout did.
    const TCliResult toFile =
        cli({"run", "samples/static-coin-flip.ini", "--set", "Trials=200", "--json", path});
    ASSERT_EQ(toFile.code, 0);
    EXPECT_TRUE(toFile.out.empty());
    EXPECT_EQ(withoutTitle(readAll(path).toStdString()), withoutTitle(first.out));
}

// The settings give one position per trial, starting 100 above the minimum capital.
TEST_F(CliCommands, SummaryShowsPercentilesAndStoppedTrials) {
    const QStringList args = {"run",   "tests/cli/fixtures/tiny-static.ini",
                              "--set", "Options_RandSeed_Enabled=T",
                              "--set", "Trades=1",
                              "--set", "Trials=10",
                              "--set", "StartingCapital=5100",
                              "--set", "MinimumCapital=5000",
                              "--set", "Sizing_FixedSize_Contracts=1"};
    // The seed is switched on, so the text run and the --json run see the same trials, and the
    // loss count read from the JSON also holds for the text summary.
    const TCliResult summary = cli(args);
    ASSERT_EQ(summary.code, 0) << summary.err;
    const TCliResult json = cli(args + QStringList{"--json", "-"});
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    const QJsonArray equity = o["columns"].toObject()["terminalEquity"].toArray();
    ASSERT_EQ(equity.size(), 10);
    // One position of +100 or -100 from 5100: a loss ends exactly at the minimum, which counts
    // as stopped there.
    int losses = 0;
    for (const QJsonValue& v : equity) {
        ASSERT_TRUE(v.toDouble() == 5000 || v.toDouble() == 5200) << v.toDouble();
        losses += v.toDouble() == 5000;
    }
    // At least one loss is required, so the stopped-at-minimum line is tested with a count above
    // zero.
    ASSERT_GT(losses, 0);
    EXPECT_EQ(o["stoppedAtMinimum"].toInt(), losses);
    // The percentage is losses × 10 because there are 10 trials: 3 losses give "3 of 10 trials
    // (30.00%)", or "30,00%" where "," is the decimal separator.
    const std::string stoppedLine = "Stopped at minimum capital: " + std::to_string(losses) +
                                    " of 10 trials (" + std::to_string(losses * 10) +
                                    (TDecimalSeparator::system() == '.' ? "." : ",") + "00%)";
    EXPECT_NE(summary.out.find(stoppedLine), std::string::npos) << summary.out;
    // These summary rows are only checked for presence; their figures are not compared.
    for (const char* row :
         {"Terminal equity $", "Terminal profit $", "Max drawdown $", "Max drawdown %",
          "Longest win run", "Longest loss run", "Worst equity $"})
        EXPECT_NE(summary.out.find(row), std::string::npos) << row;
}

}  // namespace
