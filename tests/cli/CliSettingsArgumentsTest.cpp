// The command line's settings: refusals that name the setting and the file, and --set following
// the radio groups and click rules.
#include <gtest/gtest.h>

#include <string>

#include "CliCommandsTest.h"
#include "SettingsArguments.h"
#include "settings/ControlNames.h"
#include "settings/MapSettingsForm.h"

namespace {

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

    const QString huge = QString(100000, QLatin1Char('7')) + QLatin1String("x");
    r = cli({"run", "samples/static-coin-flip.ini", "--set", QStringLiteral("Trades=") + huge});
    ASSERT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "Positions Per Trial must be integer\n(setting Trades, now \"" +
                         std::string(80, '7') + "...\")\n");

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
    ASSERT_EQ(r.code, 0) << r.err;
    std::string expected;
    for (int i = 0; i < 70; ++i) expected += "-100\r\n";
    for (int i = 0; i < 30; ++i) expected += "100\r\n";
    EXPECT_EQ(r.out, expected);

    // Check boxes changed from the command line enable their edits as a click does.
    TSettingsArguments arguments;
    QString error;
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
    EXPECT_FALSE(form.isChecked(Ctl::RB_Sizing_Fixed));
    EXPECT_TRUE(form.isControlEnabled(Ctl::Edit_Sizing_PercentRisk_Margin));
    EXPECT_FALSE(form.isControlEnabled(Ctl::Edit_Sizing_Fixed));
    // Values are put in the edits as typed, blanks included; later --set wins.
    ASSERT_TRUE(arguments.parse({"samples/static-coin-flip.ini", "--set", "Trials=5", "--set",
                                 "Trials= 7 ", "--set", "DataSource_Corvantis_Chart=a=b"},
                                {}, error));
    TMapSettingsForm typed;
    ASSERT_TRUE(arguments.prepareForm(typed, error));
    EXPECT_EQ(typed.controlText(Ctl::Edit_Trials), " 7 ");
    EXPECT_EQ(typed.controlText(Ctl::Edit_Chart), "a=b");
}

}  // namespace
