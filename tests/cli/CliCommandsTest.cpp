/*
 * Runs the command-line commands end to end through runCli and checks the exit status, the first
 * line of stderr, and what goes to stdout or to files. The cases show the statuses in use: 0 for
 * success, 1 for usage, option and file errors, 2 for settings or data that are refused, and 3 for
 * a run that ends without results or is cancelled. A fixture moves into the source tree for each
 * test so that the sample paths resolve. Helpers strip the title line, which carries the time, so
 * that two documents can be compared, and they check that every JSON number is written in its
 * shortest form.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <charconv>
#include <cmath>
#include <csignal>
#include <sstream>
#include <string>
#include <thread>

#include "ConvertCommand.h"
#include "EstimateCommand.h"
#include "PositionsCommand.h"
#include "RunCommand.h"
#include "SettingsArguments.h"
#include "common/DecimalSeparator.h"
#include "common/ProgramVersion.h"
#include "platformfiles/PositionsTextFile.h"
#include "settings/ControlNames.h"
#include "settings/MapSettingsForm.h"
#include "support/CliRun.h"

namespace {

// Maps each command name to its execute function and usage text. cli() runs one argument list
// against this table and returns the code, stdout, stderr and first error line in a TCliResult.
const TCliCommand kCommands[] = {
    {"run", &TRunCommand::execute, TRunCommand::Usage},
    {"positions", &TPositionsCommand::execute, TPositionsCommand::Usage},
    {"estimate", &TEstimateCommand::execute, TEstimateCommand::Usage},
    {"convert", &TConvertCommand::execute, TConvertCommand::Usage},
};

TCliResult cli(const QStringList& args) { return runCli(kCommands, args); }

// A file that cannot be opened reads as the marker "<unreadable>", so a missing output file never
// matches expected contents, even empty ones.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The sample setting files name their positions files relative to the source tree.
class CliCommands : public ::testing::Test {
  protected:
    // Saves the current folder and moves to the folder given by the VARSOLO_SOURCE_DIR macro. The
    // ASSERT stops the test if the move fails, so no case runs against the wrong folder.
    void SetUp() override {
        m_previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(VARSOLO_SOURCE_DIR)));
    }
    // Restores the folder so that later tests in the same process start where they did before.
    void TearDown() override { QDir::setCurrent(m_previous); }

  private:
    QString m_previous;
};

// The JSON document without its "title" line, which carries the time of the run.
std::string withoutTitle(const std::string& json) {
    // The title line is found by its leading newline. Everything from that newline up to the next
    // one is removed, so "{\n\"title\":\"Run …\",\n\"trials\"" becomes "{\n\"trials\"".
    const std::size_t at = json.find("\n\"title\":");
    if (at == std::string::npos) return json;
    return json.substr(0, at) + json.substr(json.find('\n', at + 1));
}

// One row of the table below: the arguments, the expected exit code, and the expected first line
// of stderr.
struct ExitCase {
    QStringList args;
    int code;
    const char* firstErrorLine;  // exact, or the start of the line when it ends with "..."
};

TEST_F(CliCommands, ExitStatusAndFirstErrorLine) {
    const QString coin = QStringLiteral("samples/static-coin-flip.ini");
    const ExitCase cases[] = {
        {{"run", coin, "--set", "Trials=20"}, 0, ""},
        {{"positions", coin}, 0, ""},
        // A check refused the settings: the program's own message, alone on the first line.
        {{"run", coin, "--set", "Trades=0"}, 2, "Positions Per Trial must be greater than zero"},
        {{"run", coin, "--set", "trades=1.5"}, 2, "Positions Per Trial must be integer"},
        {{"positions", coin, "--set", "Sizing_PercentRisk_Worst="},
         2,
         "Percent Risk Worst Loss must be real number"},
        {{"run", coin, "--set", "DataSource_TextFile=T", "--set",
          "DataSource_TextFile_Filename=no/such.txt"},
         2,
         "Text File specified does not exist"},
        {{"run", coin, "--set", "DataSource_TextFile=T", "--set",
          "DataSource_TextFile_Filename=tests/cli/fixtures/blank-positions.txt"},
         2,
         "Data source positions list is empty"},
        {{"run", coin, "--set", "DataSource_Corvantis=T"}, 2, "Chart and System name are empty"},
        // Most lines are not numbers: one warning line, and the command goes on.
        {{"run", coin, "--set", "Trials=20", "--set", "DataSource_TextFile=T", "--set",
          "DataSource_TextFile_Filename=tests/cli/fixtures/mostly-text-positions.txt"},
         0,
         "Warning: 3 of 5 lines of the positions file are not numbers and were skipped; ..."},
        {{"positions", coin, "--set", "DataSource_TextFile=T", "--set",
          "DataSource_TextFile_Filename=tests/cli/fixtures/mostly-text-positions.txt"},
         0,
         "Warning: 3 of 5 lines of the positions file are not numbers and were skipped; ..."},
        {{"estimate", coin, "--days", "10", "--set", "DataSource_TextFile=T", "--set",
          "DataSource_TextFile_Filename=tests/cli/fixtures/mostly-text-positions.txt"},
         0,
         "Warning: 3 of 5 lines of the positions file are not numbers and were skipped; ..."},
        {{"convert", "/dev/zero", "out.txt"},
         2,
         "Errors encountered while reading system performance file"},
        {{"run", coin, "--set", "DataSource_Corvantis=T", "--set", "DataSource_Corvantis_Chart=ES"},
         2,
         "Cannot obtain data when Corvantis is not running"},
        // The run ended silently.
        {{"run", coin, "--set", "StartingCapital=4000"}, 3, "Run ended without results: ..."},
        {{"run", coin, "--set", "Preprocessing_CutBestWinner_Enabled=T", "--set",
          "Preprocessing_CutBestWinner_Rate=x"},
         3,
         "Run ended without results: ..."},
        {{"positions", coin, "--set", "Preprocessing_PriceMultiple_Enabled=T", "--set",
          "Preprocessing_PriceMultiple_Value=-"},
         3,
         "Run ended without results: ..."},
        // Usage and file errors.
        {{}, 1, "Usage:"},
        {{"simulate", coin}, 1, "varsolo-cli: unknown command \"simulate\""},
        {{"run"}, 1, "varsolo-cli run: a setting file is needed"},
        {{"run", coin, coin}, 1, "varsolo-cli run: one setting file only ..."},
        {{"run", "no/such/file.ini"},
         1,
         "varsolo-cli run: cannot read setting file \"no/such/file.ini\": ..."},
        {{"run", coin, "--set", "NoSuchKey=1"},
         1,
         "varsolo-cli run: unknown setting \"NoSuchKey\" ..."},
        {{"run", coin, "--set", "Edit_Trades=5"},
         1,
         "varsolo-cli run: unknown setting \"Edit_Trades\" ..."},
        {{"run", coin, "--set", "Options_RandSeed_Enabled=true"},
         1,
         "varsolo-cli run: setting \"Options_RandSeed_Enabled\" is a flag: give T or F"},
        {{"run", coin, "--set", "Trades"},
         1,
         "varsolo-cli run: --set needs KEY=VALUE, not \"Trades\""},
        {{"run", coin, "--set"}, 1, "varsolo-cli run: --set needs a value"},
        {{"run", coin, "--json"}, 1, "varsolo-cli run: --json needs a value"},
        {{"run", coin, "--set", "Trials=20", "--threads", "3"}, 0, ""},
        {{"run", coin, "--threads", "-1"},
         1,
         "varsolo-cli run: --threads needs a whole number from 0 to 1024"},
        {{"run", coin, "--threads", "two"},
         1,
         "varsolo-cli run: --threads needs a whole number from 0 to 1024"},
        {{"run", coin, "--out", "x"}, 1, "varsolo-cli run: unknown option \"--out\""},
        {{"positions", coin, "--json", "-"}, 1, "varsolo-cli positions: unknown option \"--json\""},
        // Hostile targets and sources: refused with a reason, nothing replaced or read forever.
        {{"run", "/dev/zero"},
         1,
         "varsolo-cli run: cannot read setting file \"/dev/zero\": not a regular file"},
        {{"run", coin, "--json", "/dev/full"},
         1,
         "varsolo-cli run: cannot write \"/dev/full\": No space left on device"},
        {{"positions", coin, "--out", "samples"},
         1,
         "varsolo-cli positions: cannot write \"samples\": it is a folder"},
        {{"run", coin, "--set", "DataSource_Static_WinAmt=1e300", "--set",
          "DataSource_Static_LoseAmt=1e300", "--set", "Sizing_FixedSize_Contracts=1e10"},
         2,
         "The results overflowed: the positions or sizes are too large to simulate"},
        {{"run", coin, "--json", "no/such/folder/out.json"},
         1,
         "varsolo-cli run: cannot write \"no/such/folder/out.json\": ..."},
    };
    // Every case is checked even after one fails, and each failure message carries the joined
    // arguments.
    for (const ExitCase& c : cases) {
        const TCliResult r = cli(c.args);
        const std::string label = c.args.join(' ').toStdString();
        EXPECT_EQ(r.code, c.code) << label << "\nstderr: " << r.err;
        std::string expected = c.firstErrorLine;
        // A trailing "..." turns the check into a prefix match. For "Run ended without results:
        // ..." the dots are cut and only the first 27 characters are compared.
        if (expected.size() >= 3 && expected.compare(expected.size() - 3, 3, "...") == 0) {
            expected.resize(expected.size() - 3);
            EXPECT_EQ(r.firstErrorLine().substr(0, expected.size()), expected) << label;
            // A prefix match still needs a line to be there, which an empty prefix alone would not
            // show.
            EXPECT_FALSE(r.firstErrorLine().empty()) << label;
        } else {
            EXPECT_EQ(r.firstErrorLine(), expected) << label;
        }
        // A command that fails must write nothing to stdout.
        if (c.code != 0) {
            EXPECT_TRUE(r.out.empty()) << label << "\nstdout: " << r.out;
        }
    }
}

// A refused setting gives two stderr lines: the program's message, then a line with the key and
// the value as given.
TEST_F(CliCommands, RefusalNamesTheSettingAfterTheMessage) {
    const TCliResult r = cli(
        {"run", "samples/static-coin-flip.ini", "--set", "Sizing_Conservative_MaxContracts=many"});
    ASSERT_EQ(r.code, 2);
    EXPECT_EQ(r.err,
              "Conversative Max Contracts must be real number\n"
              "(setting Sizing_Conservative_MaxContracts, now \"many\")\n");
}

TEST_F(CliCommands, RefusalSaysWhatIsWrongWithTheFileAndQuotesValuesShort) {
    TCliResult r = cli({"run", "samples/static-coin-flip.ini", "--set", "DataSource_TextFile=T",
                        "--set", "DataSource_TextFile_Filename=samples"});
    ASSERT_EQ(r.code, 2);
    EXPECT_EQ(r.err,
              "Text File specified does not exist\n"
              "(\"samples\" is a folder)\n"
              "(setting DataSource_TextFile_Filename, now \"samples\")\n");

    // 100000 sevens and an x: the quoted value is cut to 80 characters and ends in "...".
    const QString huge = QString(100000, QLatin1Char('7')) + QLatin1String("x");
    r = cli({"run", "samples/static-coin-flip.ini", "--set", QStringLiteral("Trades=") + huge});
    ASSERT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "Positions Per Trial must be integer\n(setting Trades, now \"" +
                         std::string(80, '7') + "...\")\n");

    // The NUL and the tab are written as \x00 and \x09, so "1", NUL, "0", tab appear as
    // "1\x000\x09" on stderr.
    r = cli({"run", "samples/static-coin-flip.ini", "--set",
             QStringLiteral("Trials=1") + QChar(0) + QStringLiteral("0\t")});
    ASSERT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "Trials must be integer\n(setting Trials, now \"1\\x000\\x09\")\n");
}

TEST_F(CliCommands, SetFlagsFollowRadioGroupsAndClickRules) {
    // The trend follower reads a text file; checking the static model must uncheck it, or the
    // run would still draw from the file.
    TCliResult r = cli({"positions", "samples/trend-follower.ini", "--set", "DataSource_Static=T",
                        "--set", "DataSource_Static_Win=30", "--set", "DataSource_Static_Lose=70"});
    // With the static model checked, the list is 70 lines of -100 then 30 of 100, sorted ascending
    // with CRLF endings, which shows the text file is no longer read.
    ASSERT_EQ(r.code, 0) << r.err;
    std::string expected;
    for (int i = 0; i < 70; ++i) expected += "-100\r\n";
    for (int i = 0; i < 30; ++i) expected += "100\r\n";
    EXPECT_EQ(r.out, expected);

    // Check boxes changed from the command line enable their edits as a click does.
    TSettingsArguments arguments;
    QString error;
    // The lower-case "sizing_percentrisk" is accepted, as "trades=1.5" is in the exit table, so
    // keys match regardless of case.
    ASSERT_TRUE(
        arguments.parse({"samples/static-coin-flip.ini", "--set",
                         "Preprocessing_CutWorstLoser_Enabled=T", "--set", "sizing_percentrisk=T"},
                        {}, error))
        << error.toStdString();
    TMapSettingsForm form;
    ASSERT_TRUE(arguments.prepareForm(form, error)) << error.toStdString();
    EXPECT_TRUE(form.isChecked(Ctl::CB_CutWorstLosers));
    EXPECT_TRUE(form.isControlEnabled(Ctl::Edit_CutLoserPct));
    EXPECT_TRUE(form.isChecked(Ctl::RB_Sizing_PercentRisk));
    // Checking the percent-risk radio button unchecks Fixed and disables Fixed's edit, as a click
    // in the radio group would.
    EXPECT_FALSE(form.isChecked(Ctl::RB_Sizing_Fixed));
    EXPECT_TRUE(form.isControlEnabled(Ctl::Edit_Sizing_PercentRisk_Margin));
    EXPECT_FALSE(form.isControlEnabled(Ctl::Edit_Sizing_Fixed));
    // Values are put in the edits as typed, blanks included; later --set wins.
    ASSERT_TRUE(arguments.parse({"samples/static-coin-flip.ini", "--set", "Trials=5", "--set",
                                 "Trials= 7 ", "--set", "DataSource_Corvantis_Chart=a=b"},
                                {}, error));
    TMapSettingsForm typed;
    ASSERT_TRUE(arguments.prepareForm(typed, error));
    // The second Trials wins and keeps its blanks. DataSource_Corvantis_Chart=a=b is split at the
    // first '=' only, so the edit holds "a=b".
    EXPECT_EQ(typed.controlText(Ctl::Edit_Trials), " 7 ");
    EXPECT_EQ(typed.controlText(Ctl::Edit_Chart), "a=b");
}

TEST_F(CliCommands, PositionsAreThePreprocessedSortedListInTheFileNotation) {
    const TCliResult r = cli({"positions", "samples/mean-reversion-costs.ini"});
    ASSERT_EQ(r.code, 0) << r.err;

    // The expected list is rebuilt from the raw file: sorted ascending, the three largest at the
    // end dropped, and 3 taken from each value.
    MyDoubleList raw;
    ASSERT_TRUE(TPositionsTextFile::load("samples/mean-reversion.txt", raw));
    std::sort(raw.begin(), raw.end());
    // 3 cost per position, then 1 % of 280 (2.8, so 3) best winners cut.
    MyDoubleList expected(raw.begin(), raw.end() - 3);
    // Taking the same amount from every value keeps their order, so it does not matter that the
    // cost is applied after the cut here.
    for (double& v : expected) v -= 3;
    EXPECT_EQ(QByteArray::fromStdString(r.out),
              TPositionsTextFile::toText(expected, TDecimalSeparator::system()));
    // 280 positions less the 3 cut leave 277 lines, each ending in a newline.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 277);

    // --out writes the same bytes to a file.
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    const TCliResult toFile = cli({"positions", "samples/mean-reversion-costs.ini", "--out", path});
    ASSERT_EQ(toFile.code, 0) << toFile.err;
    EXPECT_TRUE(toFile.out.empty());
    // --out writes to the file and leaves stdout empty.
    EXPECT_EQ(readAll(path), QByteArray::fromStdString(r.out));
}

// Every number token of a JSON text must be the shortest text that reads back to its double.
void expectShortestNumbers(const std::string& json) {
    // The lookbehind takes only tokens that follow '[', ',' or ':', which is where array elements
    // and object values start. A token is an optional minus, a digit, then any digits, dots,
    // exponent letters and signs.
    static const QRegularExpression number(QStringLiteral(R"((?<=[\[,:])-?[0-9][0-9.eE+-]*)"));
    auto it = number.globalMatch(QString::fromStdString(json));
    int checked = 0;
    while (it.hasNext()) {
        const std::string token = it.next().captured().toStdString();
        double value = 0;
        // from_chars must use the whole token. to_chars with no format gives the shortest text
        // that reads back to the same double, so a token such as 0.10000000000000001 for 0.1 fails
        // the next check.
        const auto res = std::from_chars(token.data(), token.data() + token.size(), value);
        ASSERT_EQ(res.ptr, token.data() + token.size()) << token;
        char buf[32];
        const auto back = std::to_chars(buf, buf + sizeof buf, value);
        ASSERT_EQ(std::string(buf, back.ptr), token);
        ++checked;
    }
    // More than 100 tokens must be checked, which shows the pattern actually matched the document.
    EXPECT_GT(checked, 100);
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
    // The positions array and the histogram counts both come to 320, and the caption states the
    // same total.
    EXPECT_EQ(o["positions"].toArray().size(), 320);
    // The equity curves are left out unless they are switched on, as in the next test.
    EXPECT_FALSE(o.contains("equityCurves"));

    const QJsonObject columns = o["columns"].toObject();
    const QStringList names = {"terminalEquity", "terminalProfit", "maxDrawdown", "maxDrawdownPct",
                               "longestWinRun",  "longestLossRun", "worstEquity"};
    EXPECT_EQ(columns.keys().size(), names.size());
    for (const QString& name : names) {
        const QJsonArray column = columns[name].toArray();
        ASSERT_EQ(column.size(), 300) << name.toStdString();
        // Each column is sorted on its own, so index i in one column need not be the same trial as
        // index i in another.
        for (qsizetype i = 1; i < column.size(); ++i)
            ASSERT_LE(column[i - 1].toDouble(), column[i].toDouble()) << name.toStdString();
    }
    const QJsonArray equity = columns["terminalEquity"].toArray();
    const QJsonArray profit = columns["terminalProfit"].toArray();
    int stopped = 0;
    for (qsizetype i = 0; i < equity.size(); ++i) {
        // This check still holds element by element, because taking the constant 250000 from the
        // sorted equities keeps them in order.
        EXPECT_EQ(profit[i].toDouble(), equity[i].toDouble() - 250000);
        // A terminal equity at or below 150000 counts as stopped, and stoppedAtMinimum must agree
        // with that count.
        if (equity[i].toDouble() <= 150000) ++stopped;
    }
    EXPECT_EQ(o["stoppedAtMinimum"].toInt(), stopped);

    const QJsonObject histogram = o["histogram"].toObject();
    const QJsonArray points = histogram["points"].toArray();
    ASSERT_FALSE(points.isEmpty());
    double counted = 0;
    for (const QJsonValue& p : points) {
        ASSERT_EQ(p.toArray().size(), 2);
        counted += p.toArray()[1].toDouble();
    }
    EXPECT_EQ(counted, 320);
    EXPECT_TRUE(histogram["caption"].toString().contains("# of Entries = 320"));

    expectShortestNumbers(r.out);
}

// With curves switched on there is one per trial. Each starts at 25000 and has between 2 and 121
// points.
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
    // The last points, once sorted, must equal the sorted terminalEquity column element by
    // element.
    const QJsonArray equity = o["columns"].toObject()["terminalEquity"].toArray();
    for (qsizetype i = 0; i < equity.size(); ++i) EXPECT_EQ(finals[i], equity[i].toDouble());
}

// Checks Ctrl+C during a run. A helper thread waits until the run has installed its own SIGINT
// handler and then signals the process. The run must end with status 3 and "Run cancelled", leave
// the earlier JSON file and the folder unchanged, and put back the old handler.
TEST_F(CliCommands, CtrlCStopsARunAndLeavesTheJsonFileAsItWas) {
    QTemporaryDir dir;
    const QString json = dir.filePath(QStringLiteral("out.json"));
    {
        QFile old(json);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier results\n");
    }
    struct sigaction before {};
    // Records the handler in place before the run, so the thread can tell when the run has
    // replaced it.
    sigaction(SIGINT, nullptr, &before);
    // Once the run has taken over Ctrl+C, the user presses it: the run has 20 billion
    // positions to go, some seconds on every core.
    std::thread user([&before] {
        for (;;) {
            struct sigaction current {};
            sigaction(SIGINT, nullptr, &current);
            // Only sa_handler is compared. The thread yields in a loop until the handler differs,
            // which ensures the signal arrives after the run has taken over Ctrl+C.
            if (current.sa_handler != before.sa_handler) break;
            std::this_thread::yield();
        }
        // The SIGINT goes to the whole process; the run's handler is in place by now.
        kill(getpid(), SIGINT);
    });
    const TCliResult r = cli({"run", "samples/static-coin-flip.ini", "--set", "Trials=200000",
                              "--set", "Trades=100000", "--set", "StartingCapital=100000000",
                              "--set", "Options_EquityBands_Enabled=F", "--json", json});
    user.join();
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.firstErrorLine(), "Run cancelled");
    // The file still holds only the text written before the run.
    EXPECT_EQ(readAll(json), "earlier results\n");
    // out.json is the only file in the folder, so no extra file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.json")});
    // After the run Ctrl+C does what it did before.
    struct sigaction after {};
    sigaction(SIGINT, nullptr, &after);
    // The handler in place after the run must be the one recorded before it.
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// With the same seed the documents match apart from the title, whether run twice or with --threads
// 1. A different seed value changes the document, and naming a file writes the same document
// there.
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

    // Only the seed value changes here, and that alone must change the results.
    const TCliResult otherSeed = cli(args + QStringList{"--set", "Options_RandSeed_Value=43"});
    ASSERT_EQ(otherSeed.code, 0);
    EXPECT_NE(withoutTitle(first.out), withoutTitle(otherSeed.out));

    // The same document goes to a file when one is named.
    QTemporaryDir dir;
    // The file written for the run must match stdout once the title lines are removed.
    const QString path = dir.filePath("run.json");
    const TCliResult toFile =
        cli({"run", "samples/static-coin-flip.ini", "--set", "Trials=200", "--json", path});
    ASSERT_EQ(toFile.code, 0);
    EXPECT_TRUE(toFile.out.empty());
    EXPECT_EQ(withoutTitle(readAll(path).toStdString()), withoutTitle(first.out));
}

// Each trial has one position of +100 or -100 on one contract from 5100. The summary's stopped
// line gives the count of 10 and its percentage, which is losses × 10 with two decimals in the
// system separator; for example 3 losses gives "3 of 10 trials (30.00%)".
TEST_F(CliCommands, SummaryShowsPercentilesAndStoppedTrials) {
    const QStringList args = {"run",   "tests/cli/fixtures/tiny-static.ini",
                              "--set", "Options_RandSeed_Enabled=T",
                              "--set", "Trades=1",
                              "--set", "Trials=10",
                              "--set", "StartingCapital=5100",
                              "--set", "MinimumCapital=5000",
                              "--set", "Sizing_FixedSize_Contracts=1"};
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
        // Only these two terminal equities are possible, and at least one loss must occur for the
        // stopped count to be tested.
        ASSERT_TRUE(v.toDouble() == 5000 || v.toDouble() == 5200) << v.toDouble();
        losses += v.toDouble() == 5000;
    }
    ASSERT_GT(losses, 0);
    EXPECT_EQ(o["stoppedAtMinimum"].toInt(), losses);
    // The separator is taken from TDecimalSeparator::system(), so the expected text matches the
    // locale the summary was written in.
    const std::string stoppedLine = "Stopped at minimum capital: " + std::to_string(losses) +
                                    " of 10 trials (" + std::to_string(losses * 10) +
                                    (TDecimalSeparator::system() == '.' ? "." : ",") + "00%)";
    EXPECT_NE(summary.out.find(stoppedLine), std::string::npos) << summary.out;
    for (const char* row :
         {"Terminal equity $", "Terminal profit $", "Max drawdown $", "Max drawdown %",
          "Longest win run", "Longest loss run", "Worst equity $"})
        EXPECT_NE(summary.out.find(row), std::string::npos) << row;
}

QJsonObject jsonOf(const TCliResult& r) {
    EXPECT_EQ(r.code, 0) << r.err;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

// Worked by hand: the four positions 100, -50, 30, 100 take equity from 1000 to 1100, 1050, 1080
// and 1180. The peak of 1100 then the drop to 1050 give a drawdown of 50, about 4.545 %. The last
// two wins form the longest win run of 2, and the worst equity is the start, 1000.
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
    // The document records the program version, the seed and the settings as text values.
    EXPECT_EQ(o["version"].toString(), TProgramVersion::Text);
    EXPECT_EQ(o["seed"].toInt(), -5);
    const QJsonObject settings = o["settings"].toObject();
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
    // The percentile rank of each replay value is the share of the two trials whose value is at or
    // below it. For example, one trial at or below 1180 gives 50.
    for (const auto& c : byHand) {
        EXPECT_EQ(replay[c.key].toDouble(), c.value) << c.key;
        int atOrBelow = 0;
        for (const QJsonValue& v : columns[c.key].toArray()) atOrBelow += v.toDouble() <= c.value;
        EXPECT_EQ(replay["percentileRank"][c.key].toDouble(), 100.0 * atOrBelow / 2) << c.key;
    }

    // Bands of two trials: the 5th and 25th percentiles are the lower equity after k positions,
    // the others the higher; a trial that stopped holds its last equity.
    const QJsonObject bands = o["bands"].toObject();
    // values holds five rows, one for the start and one after each of the four positions, with
    // five percentiles in each row.
    EXPECT_EQ(bands["trials"].toInt(), 2);
    const QJsonArray curves = o["equityCurves"].toArray();
    const QJsonArray values = bands["values"].toArray();
    ASSERT_EQ(curves.size(), 2);
    ASSERT_EQ(values.size(), 5);
    for (qsizetype k = 0; k < 5; ++k) {
        const auto equityAt = [&](qsizetype trial) {
            const QJsonArray curve = curves[trial].toArray();
            // A curve shorter than k + 1 points belongs to a trial that stopped, so its last
            // equity stands in for the missing steps.
            return curve[std::min(k, curve.size() - 1)].toDouble();
        };
        const double low = std::min(equityAt(0), equityAt(1));
        const double high = std::max(equityAt(0), equityAt(1));
        EXPECT_EQ(values[k].toArray(), QJsonArray({low, low, high, high, high})) << k;
    }

    const QJsonObject summary = o["summary"].toObject();
    // Entry 4 of the terminalEquity summary must equal the higher of the two sorted terminal
    // equities.
    EXPECT_EQ(summary["terminalEquity"][4]["value"].toDouble(),
              columns["terminalEquity"][1].toDouble());
    // The ruin probability is the number of stopped trials over the two trials.
    EXPECT_EQ(summary["probabilities"]["ruin"]["value"].toDouble(),
              o["stoppedAtMinimum"].toDouble() / 2);

    // The readable summary ends with the same replay; bands off leaves them out and nothing else.
    const TCliResult text = cli(args.mid(0, args.size() - 2));
    // The text run drops the final "--json -" pair, and its summary must still show the seed and
    // the replay table.
    EXPECT_NE(text.out.find("\nSeed: -5\n"), std::string::npos) << text.out;
    EXPECT_NE(
        text.out.find(
            "own order\nResult               Value  Percentile rank\nTerminal equity $  1180"),
        std::string::npos)
        << text.out;
    const QJsonObject bandsOff =
        jsonOf(cli(args + QStringList{"--set", "Options_EquityBands_Enabled=F"}));
    // With bands switched off, bands is null while the replay and the columns stay exactly as
    // before.
    EXPECT_TRUE(bandsOff["bands"].isNull());
    EXPECT_EQ(bandsOff["originalOrder"], o["originalOrder"]);
    EXPECT_EQ(bandsOff["columns"], o["columns"]);

    // The static model has no order of its own.
    const TCliResult staticRun = cli({"run", "tests/cli/fixtures/tiny-static.ini"});
    // A static run has no original order: the text says so, the JSON field is null, and the bands
    // still have five rows.
    EXPECT_NE(
        staticRun.out.find("\nOriginal order: none, the data source has no order of its own\n"),
        std::string::npos);
    const QJsonObject staticJson =
        jsonOf(cli({"run", "tests/cli/fixtures/tiny-static.ini", "--json", "-"}));
    EXPECT_TRUE(staticJson["originalOrder"].isNull());
    EXPECT_EQ(staticJson["bands"]["values"].toArray().size(), 5);
}

// Checks the dependence figures for a known ordered file and the three resampling modes.
// Replacement is the default. Shuffle uses every position once per trial. Blocks takes a typed or
// an automatic mean length and is refused for the static model.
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
    // The band is 1.96/√n with n = 6, about 0.800, and the autocorrelation of about 0.571 lies
    // inside it.
    EXPECT_DOUBLE_EQ(d["band"].toDouble(), 1.96 / std::sqrt(6.0));
    EXPECT_EQ(d["runs"].toInt(), 2);
    // 2 n1 n2 / n + 1 with n1 = n2 = 3; variance 2 n1 n2 (2 n1 n2 - n) / (n^2 (n - 1)) = 1.2.
    EXPECT_DOUBLE_EQ(d["expectedRuns"].toDouble(), 4);
    // z is (runs − expected runs) / √variance = (2 − 4) / √1.2, about −1.826.
    EXPECT_NEAR(d["z"].toDouble(), -2 / std::sqrt(1.2), 1e-12);
    // 0.0679 is the two-sided normal probability for that z; being above 0.05, it gives no hint.
    EXPECT_NEAR(d["p"].toDouble(), 0.0678892, 1e-6);
    EXPECT_GE(d["blockLength"].toDouble(), 1);
    EXPECT_LE(d["blockLength"].toDouble(), 6);
    EXPECT_TRUE(d["hint"].isNull());  // inside the band, p above 0.05

    // Ten wins then ten losses: two runs where eleven are expected.
    QTemporaryDir dir;
    const QString clustered = dir.filePath("clustered.txt");
    {
        QFile f(clustered);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Ten positions of 5 then ten of -4: with n1 = n2 = 10, the expected runs are 2·10·10/20 +
        // 1 = 11.
        for (int i = 0; i < 20; ++i) f.write(i < 10 ? "5\n" : "-4\n");
    }
    const QJsonObject dependent = jsonOf(
        cli(args + QStringList{"--set", "DataSource_TextFile_Filename=" + clustered} + json));
    // Two runs against the eleven expected must produce the block-resampling hint.
    EXPECT_EQ(dependent["dependence"]["runs"].toInt(), 2);
    EXPECT_EQ(dependent["dependence"]["hint"].toString(),
              "Trades look dependent: consider block resampling");

    // The readable summary names the mode and shows the same figures.
    const TCliResult text = cli(args);
    EXPECT_NE(text.out.find("\nResampling: Replacement\n"), std::string::npos) << text.out;
    // The readable summary shows the same mode and runs count as the JSON.
    EXPECT_NE(text.out.find("\nRuns of wins and losses       2\n"), std::string::npos) << text.out;

    // Shuffle: every trial takes the six positions once each, so every trial ends 12 up.
    const QStringList shuffle = {"--set", "Options_Resampling=Shuffle"};
    const TCliResult shuffled = cli(args + shuffle + json);
    const QJsonObject s = jsonOf(shuffled);
    EXPECT_EQ(s["resampling"].toString(), "Shuffle");
    EXPECT_TRUE(s["blockLength"].isNull());
    // 12 + 32 + 22 − 8 − 28 − 18 = 12, so every shuffled trial ends 12 up whatever the order.
    for (const QJsonValue& v : s["columns"]["terminalProfit"].toArray())
        EXPECT_EQ(v.toDouble(), 12);
    // The drawdowns still depend on the order, so they differ from the replacement run.
    EXPECT_NE(s["columns"]["maxDrawdown"], o["columns"]["maxDrawdown"]);

    // Blocks: the typed mean length, or the automatic one; a fixed seed repeats either mode.
    const QStringList blocks = {"--set", "Options_Resampling=Blocks"};
    const QJsonObject automatic = jsonOf(cli(args + blocks + json));
    EXPECT_EQ(automatic["resampling"].toString(), "Blocks");
    // With no length typed, the blocks run uses the blockLength reported in the dependence
    // figures.
    EXPECT_EQ(automatic["blockLength"], d["blockLength"]);
    const QStringList typed = blocks + QStringList{"--set", "Options_Resampling_BlockLength=2.5"};
    const TCliResult inBlocks = cli(args + typed + json);
    EXPECT_EQ(jsonOf(inBlocks)["blockLength"].toDouble(), 2.5);
    // A fixed seed must repeat both the typed-length blocks run and the shuffle run exactly, apart
    // from the title.
    EXPECT_EQ(withoutTitle(cli(args + typed + json).out), withoutTitle(inBlocks.out));
    EXPECT_EQ(withoutTitle(cli(args + shuffle + json).out), withoutTitle(shuffled.out));
    EXPECT_NE(jsonOf(inBlocks)["columns"], o["columns"]);
    // The check matches only "2" so that it holds whichever decimal separator follows.
    EXPECT_NE(cli(args + typed).out.find("\nResampling: Blocks, mean block length 2"),
              std::string::npos);

    // The static model has no order: no diagnostics, and no blocks.
    const QJsonObject staticJson =
        jsonOf(cli({"run", "tests/cli/fixtures/tiny-static.ini", "--json", "-"}));
    EXPECT_TRUE(staticJson["dependence"].isNull());
    const TCliResult staticBlocks =
        cli({"run", "tests/cli/fixtures/tiny-static.ini", "--set", "Options_Resampling=Blocks"});
    // Block resampling with the static model is refused with status 2.
    EXPECT_EQ(staticBlocks.code, 2);
    EXPECT_EQ(staticBlocks.firstErrorLine(),
              "Block resampling needs positions in their original order");
}

// --help alone and after each command prints usage to stdout with status 0. rfind(…, 0) == 0
// checks that the command help starts with its usage line.
TEST_F(CliCommands, HelpGoesToStdoutWithSuccess) {
    const TCliResult r = cli({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("varsolo-cli run SETTINGS"), std::string::npos);
    EXPECT_NE(r.out.find("varsolo-cli positions SETTINGS"), std::string::npos);
    EXPECT_TRUE(r.err.empty());
    for (const char* command : {"run", "positions"}) {
        const TCliResult help = cli({command, "--help"});
        EXPECT_EQ(help.code, 0) << command;
        EXPECT_EQ(help.out.rfind(std::string("Usage: varsolo-cli ") + command + " SETTINGS", 0), 0u)
            << help.out;
    }
}

}  // namespace
