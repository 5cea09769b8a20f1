// The command line's exit statuses, first error lines and help.
#include <gtest/gtest.h>

#include <string>

#include "CliCommandsTest.h"

namespace {

// One command line, the exit status it must end with, and what its first error line must be.
struct ExitCase {
    QStringList args;
    int code;
    const char* firstErrorLine;  // exact, or the start of the line when it ends with "..."
};

// The table covers four statuses: 0 for success (possibly with a warning as the first error line),
// 1 for usage and file errors, 2 when a check refuses the settings, data or result, and 3 when a
// run ends without results or is cancelled.
TEST_F(CliCommands, ExitStatusAndFirstErrorLine) {
    const QString coin = QStringLiteral("samples/static-coin-flip.ini");
    // An empty expected line with status 0 means the command must write no error line at all.
    // /dev/zero appears twice: as a convert source it gives status 2, and as a setting file it
    // gives status 1.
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
    // Each case is a fresh cli call. The label joins the arguments with spaces so that a failure
    // names its command line.
    for (const ExitCase& c : cases) {
        const TCliResult r = cli(c.args);
        const std::string label = c.args.join(' ').toStdString();
        EXPECT_EQ(r.code, c.code) << label << "\nstderr: " << r.err;
        std::string expected = c.firstErrorLine;
        // A trailing "..." turns the check into a prefix match. "Run ended without results: ..."
        // becomes "Run ended without results: ", trailing blank included, and is compared with
        // that many leading characters of the actual line.
        if (expected.size() >= 3 && expected.compare(expected.size() - 3, 3, "...") == 0) {
            expected.resize(expected.size() - 3);
            EXPECT_EQ(r.firstErrorLine().substr(0, expected.size()), expected) << label;
            // This guards the case where the prefix is empty: the actual line must still not be
            // empty.
            EXPECT_FALSE(r.firstErrorLine().empty()) << label;
        } else {
            // Without "...", the match is exact, so an expected "" requires no error line.
            EXPECT_EQ(r.firstErrorLine(), expected) << label;
        }
        // Any failing command must write nothing to stdout, so partial output never appears next
        // to an error.
        if (c.code != 0) {
            EXPECT_TRUE(r.out.empty()) << label << "\nstdout: " << r.out;
        }
    }
}

// Top-level --help must write to stdout, exit with 0 and name both command forms. Each command's
// own --help must start with its usage line.
TEST_F(CliCommands, HelpGoesToStdoutWithSuccess) {
    const TCliResult r = cli({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("varsolo-cli run SETTINGS"), std::string::npos);
    EXPECT_NE(r.out.find("varsolo-cli positions SETTINGS"), std::string::npos);
    EXPECT_TRUE(r.err.empty());
    for (const char* command : {"run", "positions"}) {
        const TCliResult help = cli({command, "--help"});
        EXPECT_EQ(help.code, 0) << command;
        // rfind with start position 0 returning 0 is a starts-with test.
        EXPECT_EQ(help.out.rfind(std::string("Usage: varsolo-cli ") + command + " SETTINGS", 0), 0u)
            << help.out;
    }
}

}  // namespace
