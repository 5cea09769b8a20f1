/*
 * Drives the run and sweep commands in process through runCli, using a table that registers only
 * those two commands. The main test checks each sweep point against a separate run that uses the
 * point's value and the sweep's reported seed. It then checks that one thread gives byte-identical
 * JSON and that the text table stars the best point. A second test checks that bad arguments and
 * values the run refuses end with the right exit code and first stderr line, and with nothing on
 * stdout. The fixture moves into the source tree for each test and restores the previous directory
 * afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>

#include "RunCommand.h"
#include "SweepCommand.h"
#include "common/DecimalSeparator.h"
#include "support/CliRun.h"

namespace {

// Pairs each command name with its execute function and usage text; any other command name is not
// in this table.
const TCliCommand kCommands[] = {
    {"run", &TRunCommand::execute, TRunCommand::Usage},
    {"sweep", &TSweepCommand::execute, TSweepCommand::Usage},
};

TCliResult cli(const QStringList& args) { return runCli(kCommands, args); }

// Uses EXPECT so that a failed command still returns an object, an empty one when the text does
// not parse, and the caller's field checks then report the mismatch.
QJsonObject jsonOf(const TCliResult& r) {
    EXPECT_EQ(r.code, 0) << r.err;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

// The sample setting files name their positions files relative to the source tree.
class SweepCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // The directory is saved before changing it so TearDown can restore it; the ASSERT stops
        // the test early if the source tree is missing.
        m_previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(VARSOLO_SOURCE_DIR)));
    }
    void TearDown() override { QDir::setCurrent(m_previous); }

  private:
    QString m_previous;
};

// The estimate of a run's summary at percentile p of one result.
QJsonValue percentileOf(const QJsonObject& summary, const char* result, int p) {
    // Scans the result's entries for the one whose "p" equals p, and returns an undefined
    // QJsonValue when none matches.
    for (const QJsonValue& e : summary[result].toArray())
        if (e["p"].toInt() == p) return e["value"];
    return QJsonValue();
}

// A value of the JSON as the user would type it into --set.
QString typed(double value) {
    // Seventeen significant digits are enough to reproduce any double, and the '.' is swapped for
    // the system separator so the value goes through --set the way a typed value does.
    return QString::number(value, 'g', 17).replace(QLatin1Char('.'), TDecimalSeparator::system());
}

TEST_F(SweepCommand, EveryPointIsTheRunWithItsValueAndTheSweepsSeed) {
    // Few trials and trades keep each of the many runs short.
    const QStringList base = {"samples/trend-follower.ini", "--set", "Trials=300", "--set",
                              "Trades=60"};
    // In the first case the key is given in lower case but reported as
    // "Sizing_PercentRisk_RiskPct", so the key has to be matched regardless of case. Its range
    // from 0.5 to 2.5 in steps of 0.5 includes both ends, which gives five points. The second case
    // sweeps the five sizing models, whose points carry captions instead of numbers.
    const struct {
        QStringList sets;   // for the sweep and each run
        QStringList sweep;  // what to sweep
        QString param;
        QStringList values;  // the points' values as JSON gives them (numbers or captions)
    } cases[] = {
        {{"--set", "Sizing_PercentRisk=T"},
         {"--param", "sizing_percentrisk_riskpct", "--from", "0.5", "--to", "2.5", "--step", "0.5"},
         "Sizing_PercentRisk_RiskPct",
         {"0.5", "1", "1.5", "2", "2.5"}},
        {{"--set", "Options_Resampling=Shuffle"},
         {"--models"},
         "model",
         {"Fixed", "Fixed Amount", "Fixed Amt w/ Trail", "Conservative Fixed", "Percent Risk"}},
    };
    // Maps each model caption to the setting that switches that model on for a single run.
    const QHash<QString, QString> modelKeys = {{"Fixed", "Sizing_FixedSize"},
                                               {"Fixed Amount", "Sizing_FixedAmount"},
                                               {"Fixed Amt w/ Trail", "Sizing_FixedAmountTrail"},
                                               {"Conservative Fixed", "Sizing_Conservative"},
                                               {"Percent Risk", "Sizing_PercentRisk"}};
    for (const auto& c : cases) {
        // Kept so the thread and table checks below repeat exactly this sweep.
        const QStringList sweepArgs = QStringList{"sweep"} + base + c.sets + c.sweep;
        const TCliResult r = cli(sweepArgs + QStringList{"--json", "-"});
        const QJsonObject sweep = jsonOf(r);
        EXPECT_EQ(sweep["param"].toString(), c.param);
        const QJsonArray points = sweep["points"].toArray();
        ASSERT_EQ(points.size(), c.values.size()) << r.out;
        // toInteger keeps a 64-bit seed whole when it is turned back into --set text.
        const QString seed = QString::number(sweep["seed"].toInteger());

        qsizetype best = -1;
        for (qsizetype i = 0; i < points.size(); ++i) {
            const QJsonObject point = points[i].toObject();
            // Each run is pinned to the sweep's seed, so its statistics have to match the point
            // exactly and not just approximately.
            QStringList sets = {"--set", "Options_RandSeed_Enabled=T", "--set",
                                "Options_RandSeed_Value=" + seed};
            if (c.param == "model") {
                EXPECT_EQ(point["value"].toString(), c.values[i]);
                sets << "--set" << modelKeys.value(point["value"].toString()) + "=T";
            } else {
                EXPECT_EQ(point["value"].toDouble(), c.values[i].toDouble());
                sets << "--set" << c.param + "=" + typed(point["value"].toDouble());
            }
            const QJsonObject run =
                jsonOf(cli(QStringList{"run"} + base + c.sets + sets + QStringList{"--json", "-"}));
            const QJsonObject summary = run["summary"].toObject();
            const std::string label = c.values[i].toStdString();
            // QJsonValue equality compares the numbers exactly, so each point figure has to equal
            // the run's figure bit for bit.
            EXPECT_EQ(point["medianProfit"], percentileOf(summary, "terminalProfit", 50)) << label;
            EXPECT_EQ(point["profitP5"], percentileOf(summary, "terminalProfit", 5)) << label;
            EXPECT_EQ(point["medianMaxDrawdownPct"], percentileOf(summary, "maxDrawdownPct", 50))
                << label;
            EXPECT_EQ(point["maxDrawdownPctP95"], percentileOf(summary, "maxDrawdownPct", 95))
                << label;
            EXPECT_EQ(point["ruin"], summary["probabilities"]["ruin"]) << label;
            EXPECT_EQ(point["profit"], summary["probabilities"]["profit"]) << label;
            EXPECT_EQ(point["returnToDrawdown"], summary["returnToDrawdown"]) << label;
            // Null ratios are skipped, and the strict > keeps the earlier index on a tie, so best
            // is the first point with the largest returnToDrawdown.
            if (point["returnToDrawdown"].isDouble() &&
                (best < 0 || point["returnToDrawdown"].toDouble() >
                                 points[best]["returnToDrawdown"].toDouble()))
                best = i;
        }
        ASSERT_GE(best, 0);
        // toInt(-1) turns a missing or non-numeric best into -1, which cannot be confused with
        // index 0.
        EXPECT_EQ(sweep["best"].toInt(-1), best);

        // One thread gives the same points; the table shows them with the best marked.
        const QStringList fixedSeed = {"--set", "Options_RandSeed_Enabled=T", "--set",
                                       "Options_RandSeed_Value=" + seed};
        // With the seed fixed to the one the first sweep reported, byte-identical output shows
        // that neither the thread count nor the seed's origin changes the points.
        const TCliResult oneThread =
            cli(sweepArgs + fixedSeed + QStringList{"--threads", "1", "--json", "-"});
        EXPECT_EQ(oneThread.out, r.out);
        const TCliResult table = cli(sweepArgs + fixedSeed);
        ASSERT_EQ(table.code, 0) << table.err;
        // rfind(..., 0) == 0 is a starts-with test on the table's heading.
        EXPECT_EQ(table.out.rfind("Sweep of " + c.param.toStdString() + ", seed " +
                                      seed.toStdString() + "\n\nValue ",
                                  0),
                  0u)
            << table.out;
        // Rows 0 to 2 are the heading, a blank line and the column header, so point i is row 3 +
        // i; the check requires that only the best row ends with '*'.
        QStringList rows = QString::fromStdString(table.out).split('\n');
        ASSERT_GE(rows.size(), 4 + points.size());
        for (qsizetype i = 0; i < points.size(); ++i) {
            const QString& row = rows[3 + i];
            EXPECT_EQ(row.endsWith('*'), i == best) << row.toStdString();
        }
    }
}

struct ExitCase {
    QStringList args;  // after "sweep SETTINGS"
    int code;
    const char* error;  // the first line on stderr
};

// Exit code 1 covers argument errors. The cases refuse a decimal comma, a leading space and "inf"
// in numbers, a missing --step, a zero step, and 1001 points where 1,000 is the limit. They also
// refuse a non-sweepable key, both modes at once or neither, range options with --models, and zero
// threads. Exit code 2 covers values the run's own checks refuse: the Trades sweep fails at its
// first point, 0.
TEST_F(SweepCommand, BadArgumentsAndRefusedValuesEndWithTheirMessage) {
    const ExitCase cases[] = {
        {{"--param", "Trades", "--from", "1,5", "--to", "3", "--step", "1"},
         1,
         "varsolo-cli sweep: --from needs a number with \".\" for decimals, not \"1,5\""},
        {{"--param", "Trades", "--from", "1", "--to", "3", "--step", " 1"},
         1,
         "varsolo-cli sweep: --step needs a number with \".\" for decimals, not \" 1\""},
        {{"--param", "Trades", "--from", "1", "--to", "inf", "--step", "1"},
         1,
         "varsolo-cli sweep: --to needs a number with \".\" for decimals, not \"inf\""},
        {{"--param", "Trades", "--from", "1", "--to", "3"},
         1,
         "varsolo-cli sweep: --param needs --from, --to and --step"},
        {{"--param", "Trades", "--from", "1", "--to", "3", "--step", "0"},
         1,
         "varsolo-cli sweep: Step must be a real number above zero"},
        {{"--param", "Trades", "--from", "1", "--to", "1001", "--step", "1"},
         1,
         "varsolo-cli sweep: A sweep has at most 1,000 points"},
        {{"--param", "Options_RandSeed_Value", "--from", "1", "--to", "3", "--step", "1"},
         1,
         "varsolo-cli sweep: --param needs the key of a numeric setting, not "
         "\"Options_RandSeed_Value\""},
        {{"--models", "--param", "Trades", "--from", "1", "--to", "3", "--step", "1"},
         1,
         "varsolo-cli sweep: give either --param KEY with --from, --to and --step, or --models"},
        {{},
         1,
         "varsolo-cli sweep: give either --param KEY with --from, --to and --step, or --models"},
        {{"--models", "--step", "1"},
         1,
         "varsolo-cli sweep: --models takes no --from, --to or --step"},
        {{"--models", "--threads", "0"},
         1,
         "varsolo-cli sweep: --threads needs a whole number from 1 to 1000, not \"0\""},
        // A value the run's checks refuse ends the sweep with the check's message naming it.
        {{"--param", "Trades", "--from", "0", "--to", "2", "--step", "1"},
         2,
         "Positions Per Trial must be greater than zero (Trades = 0)"},
        // On one thread the first refused value is the one named.
        {{"--set", "Options_Resampling=Blocks", "--models", "--threads", "1"},
         2,
         "Block resampling needs positions in their original order (Fixed)"},
    };
    for (const ExitCase& c : cases) {
        const TCliResult r = cli(
            QStringList{"sweep", "samples/static-coin-flip.ini", "--set", "Trials=20"} + c.args);
        const std::string label = c.args.join(' ').toStdString();
        EXPECT_EQ(r.code, c.code) << label;
        // Only the first stderr line is compared, so further detail may follow it.
        EXPECT_EQ(r.firstErrorLine(), c.error) << label;
        // No case may print partial results before failing.
        EXPECT_TRUE(r.out.empty()) << label << "\nstdout: " << r.out;
    }
}

}  // namespace
