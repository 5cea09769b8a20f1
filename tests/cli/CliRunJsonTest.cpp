// The run command's JSON document: the sorted columns and histogram, a run small enough to check
// by hand, and the dependence of an ordered file.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <charconv>
#include <cmath>
#include <string>

#include "CliCommandsTest.h"
#include "common/ProgramVersion.h"

namespace {

// Every number token of a JSON text must be the shortest text that reads back to its double.
void expectShortestNumbers(const std::string& json) {
    // A token counts only when it follows '[', ',' or ':' directly, so values inside quoted
    // strings (which follow a quote, such as the settings' "4") are skipped. This also assumes the
    // JSON has no space after those characters.
    static const QRegularExpression number(QStringLiteral(R"((?<=[\[,:])-?[0-9][0-9.eE+-]*)"));
    auto it = number.globalMatch(QString::fromStdString(json));
    int checked = 0;
    while (it.hasNext()) {
        const std::string token = it.next().captured().toStdString();
        double value = 0;
        const auto res = std::from_chars(token.data(), token.data() + token.size(), value);
        // from_chars must consume the whole token, so a token such as "1-2" or "1.5e" fails here
        // rather than reading a prefix.
        ASSERT_EQ(res.ptr, token.data() + token.size()) << token;
        char buf[32];
        const auto back = std::to_chars(buf, buf + sizeof buf, value);
        // to_chars with no precision writes the shortest text that reads back to the same double.
        // A document that wrote "2.50" would read as 2.5, come back as "2.5" and fail; 250000
        // comes back as "250000".
        ASSERT_EQ(std::string(buf, back.ptr), token);
        ++checked;
    }
    // More than 100 tokens must be checked, so a pattern that silently matches nothing cannot
    // pass; the first test alone writes 300 values in each of seven columns.
    EXPECT_GT(checked, 100);
}

QJsonObject jsonOf(const TCliResult& r) {
    // These are EXPECT checks, not ASSERT, because gtest's ASSERT macros only work in functions
    // returning void. On a parse failure the test goes on with the object of a null document,
    // which is empty, so later lookups read as null or zero.
    EXPECT_EQ(r.code, 0) << r.err;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

TEST_F(CliCommands, JsonDocumentHoldsTheSortedColumnsAndHistogram) {
    const TCliResult r = cli({"run", "samples/trend-follower.ini", "--set", "Trials=300", "--set",
                              "Trades=80", "--json", "-"});
    ASSERT_EQ(r.code, 0) << r.err;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject o = doc.object();
    EXPECT_TRUE(o["title"].toString().startsWith("Run "));
    EXPECT_EQ(o["trials"].toInt(), 300);
    EXPECT_EQ(o["positionsPerTrial"].toInt(), 80);
    EXPECT_EQ(o["startingCapital"].toDouble(), 250000);
    EXPECT_EQ(o["sourceDays"].toDouble(), 0);
    // The source file's 320 positions are listed, and the histogram below counts those same 320
    // entries, not the 300 trials.
    EXPECT_EQ(o["positions"].toArray().size(), 320);
    EXPECT_FALSE(o.contains("equityCurves"));

    const QJsonObject columns = o["columns"].toObject();
    const QStringList names = {"terminalEquity", "terminalProfit", "maxDrawdown", "maxDrawdownPct",
                               "longestWinRun",  "longestLossRun", "worstEquity"};
    // Exactly these seven columns are present, with no extra key.
    EXPECT_EQ(columns.keys().size(), names.size());
    for (const QString& name : names) {
        const QJsonArray column = columns[name].toArray();
        ASSERT_EQ(column.size(), 300) << name.toStdString();
        // Each column is sorted on its own, so index i of two columns need not come from the same
        // trial.
        for (qsizetype i = 1; i < column.size(); ++i)
            ASSERT_LE(column[i - 1].toDouble(), column[i].toDouble()) << name.toStdString();
    }
    const QJsonArray equity = columns["terminalEquity"].toArray();
    const QJsonArray profit = columns["terminalProfit"].toArray();
    int stopped = 0;
    for (qsizetype i = 0; i < equity.size(); ++i) {
        // Pairing by index still holds here because profit is equity minus the starting capital,
        // an increasing map, so sorting keeps the two columns aligned.
        EXPECT_EQ(profit[i].toDouble(), equity[i].toDouble() - 250000);
        if (equity[i].toDouble() <= 150000) ++stopped;
    }
    // stoppedAtMinimum must equal the number of sorted terminal equities at or below 150000.
    EXPECT_EQ(o["stoppedAtMinimum"].toInt(), stopped);

    const QJsonObject histogram = o["histogram"].toObject();
    const QJsonArray points = histogram["points"].toArray();
    ASSERT_FALSE(points.isEmpty());
    double counted = 0;
    for (const QJsonValue& p : points) {
        ASSERT_EQ(p.toArray().size(), 2);
        counted += p.toArray()[1].toDouble();
    }
    // The counts are small integers, so summing them as doubles is exact and EXPECT_EQ is sound.
    EXPECT_EQ(counted, 320);
    EXPECT_TRUE(histogram["caption"].toString().contains("# of Entries = 320"));

    expectShortestNumbers(r.out);
}

// The replay of 100, -50, 30, 100 runs 1000, 1100, 1050, 1080, 1180. That gives a drawdown of 50
// from the 1100 peak, a worst equity of the starting 1000, and no touch of the 900 minimum.
TEST_F(CliCommands, JsonSummaryBandsAndOriginalOrderOfARunSmallEnoughToCheckByHand) {
    // The file's order, once and from the start again: 100, -50, 30, 100 on 1 contract.
    const QStringList args = {
        "run",    "tests/cli/fixtures/tiny-static.ini",
        "--set",  "DataSource_TextFile=T",
        "--set",  "DataSource_TextFile_Filename=tests/cli/fixtures/3-positions.txt",
        "--set",  "trades=4",
        "--set",  "Trials=2",
        "--set",  "StartingCapital=1000",
        "--set",  "MinimumCapital=900",
        "--set",  "Sizing_FixedSize_Contracts=1",
        "--set",  "Options_RandSeed_Enabled=T",
        "--set",  "Options_RandSeed_Value=-5",
        "--set",  "Options_EquityCurves_Enabled=T",
        "--json", "-"};
    const TCliResult r = cli(args);
    const QJsonObject o = jsonOf(r);
    EXPECT_EQ(o["version"].toString(), TProgramVersion::Text);
    EXPECT_EQ(o["seed"].toInt(), -5);
    const QJsonObject settings = o["settings"].toObject();
    // The command line wrote "trades=4", yet the settings echo the key as "Trades".
    EXPECT_EQ(settings["Trades"].toString(), "4");  // the file's spelling of the key
    EXPECT_EQ(settings["DataSource_TextFile_Filename"].toString(),
              "tests/cli/fixtures/3-positions.txt");
    EXPECT_EQ(settings["Options_RandSeed_Value"].toString(), "-5");
    EXPECT_EQ(settings["Options_EquityBands_Enabled"].toString(), "T");
    expectShortestNumbers(r.out);

    const QJsonObject replay = o["originalOrder"].toObject();
    const struct {
        const char* key;
        double value;
    } byHand[] = {
        {"terminalEquity", 1180}, {"terminalProfit", 180},
        {"maxDrawdown", 50},      {"maxDrawdownPct", 50.0 / 1100 * 100},
        {"longestWinRun", 2},     {"longestLossRun", 1},
        {"worstEquity", 1000},
    };
    const QJsonObject columns = o["columns"].toObject();
    for (const auto& c : byHand) {
        EXPECT_EQ(replay[c.key].toDouble(), c.value) << c.key;
        int atOrBelow = 0;
        // The percentile rank is the share of the two trials whose value is at or below the
        // replay's. One of two gives 50, both give 100.
        for (const QJsonValue& v : columns[c.key].toArray()) atOrBelow += v.toDouble() <= c.value;
        EXPECT_EQ(replay["percentileRank"][c.key].toDouble(), 100.0 * atOrBelow / 2) << c.key;
    }

    // Bands of two trials: the 5th and 25th percentiles are the lower equity after k positions,
    // the others the higher; a trial that stopped holds its last equity.
    const QJsonObject bands = o["bands"].toObject();
    EXPECT_EQ(bands["trials"].toInt(), 2);
    const QJsonArray curves = o["equityCurves"].toArray();
    const QJsonArray values = bands["values"].toArray();
    ASSERT_EQ(curves.size(), 2);
    // The five rows are the equity before any position and after each of the four.
    ASSERT_EQ(values.size(), 5);
    for (qsizetype k = 0; k < 5; ++k) {
        const auto equityAt = [&](qsizetype trial) {
            const QJsonArray curve = curves[trial].toArray();
            // A curve that stopped early is shorter, so later steps reuse its last entry.
            return curve[std::min(k, curve.size() - 1)].toDouble();
        };
        const double low = std::min(equityAt(0), equityAt(1));
        const double high = std::max(equityAt(0), equityAt(1));
        EXPECT_EQ(values[k].toArray(), QJsonArray({low, low, high, high, high})) << k;
    }

    const QJsonObject summary = o["summary"].toObject();
    // With two trials, the fifth summary entry equals the higher sorted terminal equity, column
    // index 1.
    EXPECT_EQ(summary["terminalEquity"][4]["value"].toDouble(),
              columns["terminalEquity"][1].toDouble());
    // The ruin figure is the count of stopped trials over the two trials.
    EXPECT_EQ(summary["probabilities"]["ruin"]["value"].toDouble(),
              o["stoppedAtMinimum"].toDouble() / 2);

    // The readable summary ends with the same replay; bands off leaves them out and nothing else.
    const TCliResult text = cli(args.mid(0, args.size() - 2));
    EXPECT_NE(text.out.find("\nSeed: -5\n"), std::string::npos) << text.out;
    EXPECT_NE(
        text.out.find(
            "own order\nResult               Value  Percentile rank\nTerminal equity $  1180"),
        std::string::npos)
        << text.out;
    const QJsonObject bandsOff =
        jsonOf(cli(args + QStringList{"--set", "Options_EquityBands_Enabled=F"}));
    EXPECT_TRUE(bandsOff["bands"].isNull());
    // The same seed gives the same trials, so switching bands off changes only the "bands" member.
    EXPECT_EQ(bandsOff["originalOrder"], o["originalOrder"]);
    EXPECT_EQ(bandsOff["columns"], o["columns"]);

    // The static model has no order of its own.
    const TCliResult staticRun = cli({"run", "tests/cli/fixtures/tiny-static.ini"});
    EXPECT_NE(
        staticRun.out.find("\nOriginal order: none, the data source has no order of its own\n"),
        std::string::npos);
    const QJsonObject staticJson =
        jsonOf(cli({"run", "tests/cli/fixtures/tiny-static.ini", "--json", "-"}));
    EXPECT_TRUE(staticJson["originalOrder"].isNull());
    // The static run still yields five band rows, though it has no original order.
    EXPECT_EQ(staticJson["bands"]["values"].toArray().size(), 5);
}

TEST_F(CliCommands, JsonDependenceOfAnOrderedFileAndTheResamplingModes) {
    // 12, 32, 22, -8, -28, -18: mean 2, deviations 10, 30, 20, -10, -30, -20; three wins then
    // three losses.
    const QStringList args = {
        "run",   "tests/cli/fixtures/tiny-static.ini",
        "--set", "DataSource_TextFile=T",
        "--set", "DataSource_TextFile_Filename=tests/cli/fixtures/6-ordered-positions.txt",
        "--set", "Trades=6",
        "--set", "Trials=50",
        "--set", "StartingCapital=1000",
        "--set", "MinimumCapital=0",
        "--set", "Sizing_FixedSize_Contracts=1",
        "--set", "Options_RandSeed_Enabled=T"};
    const QStringList json = {"--json", "-"};
    const QJsonObject o = jsonOf(cli(args + json));
    EXPECT_EQ(o["resampling"].toString(), "Replacement");
    EXPECT_TRUE(o["blockLength"].isNull());
    const QJsonObject d = o["dependence"].toObject();
    // (300 + 600 - 200 + 300 + 600) / (100 + 900 + 400 + 100 + 900 + 400)
    EXPECT_DOUBLE_EQ(d["lag1Autocorrelation"].toDouble(), 1600.0 / 2800.0);
    // Here the 0.571 autocorrelation lies inside the band of about 0.80.
    EXPECT_DOUBLE_EQ(d["band"].toDouble(), 1.96 / std::sqrt(6.0));
    EXPECT_EQ(d["runs"].toInt(), 2);
    // 2 n1 n2 / n + 1 with n1 = n2 = 3; variance 2 n1 n2 (2 n1 n2 - n) / (n^2 (n - 1)) = 1.2.
    EXPECT_DOUBLE_EQ(d["expectedRuns"].toDouble(), 4);
    EXPECT_NEAR(d["z"].toDouble(), -2 / std::sqrt(1.2), 1e-12);
    // This is the two-sided normal p for |z| of about 1.826, above 0.05, so no hint is given.
    EXPECT_NEAR(d["p"].toDouble(), 0.0678892, 1e-6);
    EXPECT_GE(d["blockLength"].toDouble(), 1);
    // The automatic block length stays between one and the six positions.
    EXPECT_LE(d["blockLength"].toDouble(), 6);
    EXPECT_TRUE(d["hint"].isNull());  // inside the band, p above 0.05

    // Ten wins then ten losses: two runs where eleven are expected.
    QTemporaryDir dir;
    const QString clustered = dir.filePath("clustered.txt");
    {
        QFile f(clustered);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 20; ++i) f.write(i < 10 ? "5\n" : "-4\n");
    }
    const QJsonObject dependent = jsonOf(
        cli(args + QStringList{"--set", "DataSource_TextFile_Filename=" + clustered} + json));
    EXPECT_EQ(dependent["dependence"]["runs"].toInt(), 2);
    EXPECT_EQ(dependent["dependence"]["hint"].toString(),
              "Trades look dependent: consider block resampling");

    // The readable summary names the mode and shows the same figures.
    const TCliResult text = cli(args);
    EXPECT_NE(text.out.find("\nResampling: Replacement\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\nRuns of wins and losses       2\n"), std::string::npos) << text.out;

    // Shuffle: every trial takes the six positions once each, so every trial ends 12 up.
    const QStringList shuffle = {"--set", "Options_Resampling=Shuffle"};
    const TCliResult shuffled = cli(args + shuffle + json);
    const QJsonObject s = jsonOf(shuffled);
    EXPECT_EQ(s["resampling"].toString(), "Shuffle");
    EXPECT_TRUE(s["blockLength"].isNull());
    for (const QJsonValue& v : s["columns"]["terminalProfit"].toArray())
        EXPECT_EQ(v.toDouble(), 12);
    // The maximum drawdown columns differ from those of the Replacement run.
    EXPECT_NE(s["columns"]["maxDrawdown"], o["columns"]["maxDrawdown"]);

    // Blocks: the typed mean length, or the automatic one; a fixed seed repeats either mode.
    const QStringList blocks = {"--set", "Options_Resampling=Blocks"};
    const QJsonObject automatic = jsonOf(cli(args + blocks + json));
    EXPECT_EQ(automatic["resampling"].toString(), "Blocks");
    // Without a typed length, the Blocks mode uses the length estimated in the dependence section.
    EXPECT_EQ(automatic["blockLength"], d["blockLength"]);
    const QStringList typed = blocks + QStringList{"--set", "Options_Resampling_BlockLength=2.5"};
    const TCliResult inBlocks = cli(args + typed + json);
    EXPECT_EQ(jsonOf(inBlocks)["blockLength"].toDouble(), 2.5);
    // The fixed seed makes a repeated run identical once the title line, which carries the time of
    // the run, is removed.
    EXPECT_EQ(withoutTitle(cli(args + typed + json).out), withoutTitle(inBlocks.out));
    EXPECT_EQ(withoutTitle(cli(args + shuffle + json).out), withoutTitle(shuffled.out));
    EXPECT_NE(jsonOf(inBlocks)["columns"], o["columns"]);
    // Only the prefix up to "2" is matched, so the check holds whether 2.5 is written with a point
    // or a comma.
    EXPECT_NE(cli(args + typed).out.find("\nResampling: Blocks, mean block length 2"),
              std::string::npos);

    // The static model has no order: no diagnostics, and no blocks.
    const QJsonObject staticJson =
        jsonOf(cli({"run", "tests/cli/fixtures/tiny-static.ini", "--json", "-"}));
    EXPECT_TRUE(staticJson["dependence"].isNull());
    const TCliResult staticBlocks =
        cli({"run", "tests/cli/fixtures/tiny-static.ini", "--set", "Options_Resampling=Blocks"});
    // Asking for blocks on the static model fails with exit code 2 and this message as the first
    // error line.
    EXPECT_EQ(staticBlocks.code, 2);
    EXPECT_EQ(staticBlocks.firstErrorLine(),
              "Block resampling needs positions in their original order");
}

}  // namespace
