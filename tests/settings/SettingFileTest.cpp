/*
 * Checks the setting file layer in four ways: the key table against the form's default controls,
 * saving a fresh form against a fixture, save-and-load round trips, and how parsed entries are
 * written back into a form. Most tests build text, parse it with TKeyValueText and hand it to
 * TSettingFile::applyEntries through loaded(), then read the controls of a TMapSettingsForm. File
 * tests work inside a QTemporaryDir, so every path starts absent and is removed with the
 * directory. The reading cases fix the loader's rules: the first occurrence of a key wins, written
 * keys match whatever their case, flags need exactly "T", and blank values fall back to reading
 * defaults for some keys only.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "settings/ControlNames.h"
#include "settings/FormDefaults.h"
#include "settings/KeyValueText.h"
#include "settings/MapSettingsForm.h"
#include "settings/SettingFile.h"
#include "support/ControlNamePrint.h"

namespace {

// VARSOLO_SOURCE_DIR is a string literal joined to the path at compile time, so the fixtures are
// read from the source tree and the build must define it.
const QString FixtureDir = QStringLiteral(VARSOLO_SOURCE_DIR "/tests/settings/fixtures/");

// On a failed open this returns a marker rather than an empty array, so an unreadable file never
// compares equal to a file that was written empty.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// True only when the open succeeds and every byte is written; an empty array writes 0 of 0 bytes,
// so an empty file counts as written.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The form starts at the window's start state, so every control the text does not name keeps that
// state or takes the reading default applyEntries gives it.
TMapSettingsForm loaded(const QByteArray& text) {
    TMapSettingsForm form;
    TKeyValueText entries;
    entries.parse(text);
    TSettingFile::applyEntries(form, entries);
    return form;
}

// 51 keys, and 51 distinct lowercased keys and 51 distinct controls, proves no key repeats under
// any casing and no control has two keys; each control must exist in the form defaults with an
// edit or choice kind matching the key's kind.
TEST(SettingFile, KeyTableCoversEachSettingsControlOnce) {
    ASSERT_EQ(TSettingFile::keys().size(), 51u);
    QSet<QString> keys, controls;
    for (const TSettingKey& k : TSettingFile::keys()) {
        keys.insert(QString::fromLatin1(k.key).toLower());
        controls.insert(QString(k.control));
        const TControlDefault* d = TFormDefaults::find(QString(k.control));
        ASSERT_NE(d, nullptr) << k.key;
        EXPECT_EQ(d->kind == ControlKind::Edit,
                  k.kind != SettingKind::Flag && k.kind != SettingKind::Choice)
            << k.key;
        EXPECT_EQ(d->kind == ControlKind::Choice, k.kind == SettingKind::Choice) << k.key;
    }
    EXPECT_EQ(keys.size(), 51);
    EXPECT_EQ(controls.size(), 51);
    // The lookup is given the lowercase spelling of the written key; the control's own name is not
    // a key at all.
    EXPECT_EQ(TSettingFile::findKey(u"sizing_percentrisk_worst")->control,
              Ctl::Edit_Sizing_PercentRisk_WorstLoss);
    EXPECT_EQ(TSettingFile::findKey(u"Sizing_PercentRisk_WorstLoss"), nullptr);
}

// An untouched form must save byte for byte as the fixture, so the table's order and the CRLF line
// ends are both fixed by it; reordering the table means regenerating the fixture.
TEST(SettingFile, WritesTheWindowsStartInTableOrderWithCrLf) {
    QTemporaryDir dir;
    const QString path = dir.filePath("start.ini");
    TMapSettingsForm form;
    ASSERT_TRUE(TSettingFile::SaveSettingFile(form, path));
    EXPECT_EQ(readAll(path), readAll(FixtureDir + "settingfile-window-start.ini"));
}

// The texts cover surrounding spaces, a value with '=' and spaces, non-ASCII UTF-8 bytes, a path,
// spaces only and a comma decimal; setCheckedRaw swaps each radio group's choice without running
// the click rules.
TEST(SettingFile, RoundTripKeepsEveryTextAndFlag) {
    TMapSettingsForm form;
    form.setControlText(Ctl::Edit_Trials, " 250 ");
    form.setControlText(Ctl::Edit_Chart, "ES=F daily");
    form.setControlText(Ctl::Edit_System, "Breakout \xc3\xa9t\xc3\xa9");
    form.setControlText(Ctl::Edit_PosFile, "samples/trend-follower.txt");
    form.setControlText(Ctl::Edit_Winners, "   ");
    form.setControlText(Ctl::Edit_UnitValue, "12,5");
    form.setCheckedRaw(Ctl::RB_Sizing_Fixed, false);
    form.setCheckedRaw(Ctl::RB_Sizing_PercentRisk, true);
    form.setCheckedRaw(Ctl::RB_Position_StaticModel, false);
    form.setCheckedRaw(Ctl::RB_Position_File, true);
    form.setCheckedRaw(Ctl::CB_CutWorstLosers, true);
    form.setCheckedRaw(Ctl::CB_UseRandomSeed, true);

    QTemporaryDir dir;
    const QString path = dir.filePath("round.ini");
    ASSERT_TRUE(TSettingFile::SaveSettingFile(form, path));
    TMapSettingsForm back;
    ASSERT_TRUE(TSettingFile::LoadSettingFile(back, path));
    // Both the text and the check state of every keyed control must survive, whatever its kind.
    for (const TSettingKey& k : TSettingFile::keys()) {
        const QString c = QString(k.control);
        EXPECT_EQ(back.controlText(c), form.controlText(c)) << k.key;
        EXPECT_EQ(back.isChecked(c), form.isChecked(c)) << k.key;
    }
}

// Empty texts write no line at all, so reading them back gives the reading defaults 100, 10000 and
// 50, and the position file stays empty.
TEST(SettingFile, EmptyValuesAreNotWrittenAndReadBackAsDefaults) {
    TMapSettingsForm form;
    form.setControlText(Ctl::Edit_Trades, "");
    form.setControlText(Ctl::Edit_Sizing_Margin, "");
    form.setControlText(Ctl::Edit_Losers, "");
    const QByteArray text = TSettingFile::toEntries(form).toBytes();
    EXPECT_FALSE(text.contains("Trades="));
    EXPECT_FALSE(text.contains("Sizing_Conservative_Margin="));
    // Matched without "=" so that no line naming the key at all may appear.
    EXPECT_FALSE(text.contains("DataSource_TextFile_Filename"));
    EXPECT_FALSE(text.contains("DataSource_Corvantis_Chart"));

    const TMapSettingsForm back = loaded(text);
    EXPECT_EQ(back.controlText(Ctl::Edit_Trades), "100");
    EXPECT_EQ(back.controlText(Ctl::Edit_Sizing_Margin), "10000");
    EXPECT_EQ(back.controlText(Ctl::Edit_Losers), "50");
    EXPECT_EQ(back.controlText(Ctl::Edit_PosFile), "");
}

// One line of file text, the control to inspect after loading it, and what that control must show.
struct ReadCase {
    const char* text;
    QLatin1String control;
    const char* expected;  // the edit's text, or "checked"/"unchecked"
};

// Covers first occurrence wins, any key casing, blank and untrimmed values, "=" inside a value,
// flags that only an exact "T" sets, the last flag of a radio group winning, choice items matched
// exactly, and CR, LF and CRLF line ends.
TEST(SettingFile, ReadingRules) {
    const ReadCase cases[] = {
        {"trades=250\r\nTrades=300\r\n", Ctl::Edit_Trades, "250"},
        {"Bogus\r\nTRADES=7\nTrades=8", Ctl::Edit_Trades, "7"},
        {"Trials= 7 \r\n", Ctl::Edit_Trials, " 7 "},
        {"Trials=   \r\n", Ctl::Edit_Trials, "1000"},
        {"Trials=abc\r\n", Ctl::Edit_Trials, "abc"},
        {"DataSource_Static_Win=   \r\n", Ctl::Edit_Winners, "   "},
        {"DataSource_Static_Win=\r\n", Ctl::Edit_Winners, "50"},
        {"DataSource_Corvantis_Chart=a=b\r\n", Ctl::Edit_Chart, "a=b"},
        {"DataSource_Corvantis_System= x \r\n", Ctl::Edit_System, " x "},
        {"Sizing_FixedAmount=T\r\n", Ctl::RB_Sizing_FixAmount, "checked"},
        {"Sizing_FixedAmount=t\r\n", Ctl::RB_Sizing_FixAmount, "unchecked"},
        {"Sizing_FixedAmount=TRUE\r\n", Ctl::RB_Sizing_FixAmount, "unchecked"},
        {"Sizing_FixedAmount=T \r\n", Ctl::RB_Sizing_FixAmount, "unchecked"},
        {"sizing_fixedamount=T\r\n", Ctl::RB_Sizing_FixAmount, "checked"},
        {"Sizing_FixedSize=T\r\nSizing_PercentRisk=T\r\n", Ctl::RB_Sizing_PercentRisk, "checked"},
        {"Sizing_FixedSize=T\r\nSizing_PercentRisk=T\r\n", Ctl::RB_Sizing_Fixed, "unchecked"},
        {"Options_EquityCurves_Enabled=T", Ctl::CB_EquityCurves_Enable, "checked"},
        // Equity bands came later: a file without the key keeps them on.
        {"Trades=5\r\n", Ctl::CB_EquityBands_Enable, "checked"},
        {"Options_EquityBands_Enabled=F\r\n", Ctl::CB_EquityBands_Enable, "unchecked"},
        {"Options_EquityBands_Enabled=T\r\n", Ctl::CB_EquityBands_Enable, "checked"},
        // A choice takes only one of its items, exactly as written.
        {"Options_Resampling=Blocks\r\n", Ctl::Combo_Resampling, "Blocks"},
        {"Options_Resampling=blocks\r\n", Ctl::Combo_Resampling, "Replacement"},
        {"Options_Resampling=Shuffle\r\nOptions_Resampling_BlockLength=4.5\r\n",
         Ctl::Edit_BlockLength, "4.5"},
        {"Trades=5\r\n", Ctl::Combo_Resampling, "Replacement"},
        // Line ends of every kind.
        {"Trials=1\rTrades=2\nStartingCapital=3\r\n", Ctl::Edit_Trades, "2"},
        {"Trials=1\rTrades=2\nStartingCapital=3\r\n", Ctl::Edit_StartingCapital, "3"},
        // An empty file: defaults on reading, which differ from the window's start in two places.
        {"", Ctl::Edit_Trades, "100"},
        {"", Ctl::Edit_Sizing_Margin, "10000"},
        {"", Ctl::Edit_Trials, "1000"},
        {"", Ctl::Edit_PosFile, ""},
        {"", Ctl::RB_Sizing_Fixed, "unchecked"},
        {"", Ctl::RB_Position_StaticModel, "unchecked"},
    };
    // Each case loads into its own fresh form, so no case sees the state of another.
    for (const ReadCase& c : cases) {
        const TMapSettingsForm form = loaded(c.text);
        const QString control = c.control;
        const QString expected = QString::fromLatin1(c.expected);
        // The expected text decides between comparing the check state and the edit text, so an
        // edit whose expected text is literally "checked" could not be tested here.
        if (expected == "checked" || expected == "unchecked")
            EXPECT_EQ(form.isChecked(control), expected == "checked")
                << c.text << " -> " << c.control;
        else
            EXPECT_EQ(form.controlText(control), expected) << c.text << " -> " << c.control;
    }
}

// Loading a flag enables and disables controls as a click on it would.
TEST(SettingFile, FlagsRunTheClickRules) {
    // The window starts with Fixed and Static Model: their edits are on, the others off.
    TMapSettingsForm form = loaded(
        "Sizing_PercentRisk=T\r\nDataSource_TextFile=T\r\n"
        "Options_RandSeed_Enabled=T\r\nPreprocessing_CutBestWinner_Enabled=T\r\n");
    // Percent risk's edit is on and fixed size's is off; the file source's edit is on and the
    // static model's off; the seed and best-winner cut edits are on, while the loser cut, never
    // set, stays off.
    EXPECT_TRUE(form.isControlEnabled(Ctl::Edit_Sizing_PercentRisk_WorstLoss));
    EXPECT_FALSE(form.isControlEnabled(Ctl::Edit_Sizing_Fixed));
    EXPECT_TRUE(form.isControlEnabled(Ctl::Edit_PosFile));
    EXPECT_FALSE(form.isControlEnabled(Ctl::Edit_Winners));
    EXPECT_TRUE(form.isControlEnabled(Ctl::Edit_SeedValue));
    EXPECT_TRUE(form.isControlEnabled(Ctl::Edit_CutWinnerPct));
    EXPECT_FALSE(form.isControlEnabled(Ctl::Edit_CutLoserPct));

    // A later file without flags unchecks everything but leaves the radio groups' enabling as
    // it was; the check boxes that change run their rules.
    TKeyValueText none;
    none.parse("Trades=5\r\n");
    TSettingFile::applyEntries(form, none);
    // The percent risk radio is unchecked, yet its edit and the file edit stay enabled, while the
    // seed and cut edits follow their boxes to off.
    EXPECT_FALSE(form.isChecked(Ctl::RB_Sizing_PercentRisk));
    EXPECT_TRUE(form.isControlEnabled(Ctl::Edit_Sizing_PercentRisk_WorstLoss));
    EXPECT_TRUE(form.isControlEnabled(Ctl::Edit_PosFile));
    EXPECT_FALSE(form.isControlEnabled(Ctl::Edit_SeedValue));
    EXPECT_FALSE(form.isControlEnabled(Ctl::Edit_CutWinnerPct));
}

// A missing file and a directory path both fail to load and leave the form as it was: text 42 and
// the fixed-size radio still checked.
TEST(SettingFile, FailuresChangeNothing) {
    QTemporaryDir dir;
    TMapSettingsForm form;
    form.setControlText(Ctl::Edit_Trades, "42");
    EXPECT_FALSE(TSettingFile::LoadSettingFile(form, dir.filePath("missing.ini")));
    EXPECT_FALSE(TSettingFile::LoadSettingFile(form, dir.path()));
    EXPECT_EQ(form.controlText(Ctl::Edit_Trades), "42");
    EXPECT_TRUE(form.isChecked(Ctl::RB_Sizing_Fixed));

    // Saving fails when the folder does not exist; the temporary directory has no subfolders.
    EXPECT_FALSE(TSettingFile::SaveSettingFile(form, dir.filePath("no/such/folder/x.ini")));

    // An empty file is a successful read.
    const QString empty = dir.filePath("empty.ini");
    // An empty file is a successful read and resets Trades to its reading default of 100, even
    // though the form held 42.
    ASSERT_TRUE(writeFile(empty, {}));
    EXPECT_TRUE(TSettingFile::LoadSettingFile(form, empty));
    EXPECT_EQ(form.controlText(Ctl::Edit_Trades), "100");
}

// Any value of spaces and tabs alone, or an empty one, gives the default; any other value comes
// back as it is, untrimmed.
TEST(SettingFile, ValueOrDefault) {
    const struct {
        const char* value;
        const char* expected;
    } cases[] = {{"", "D"}, {"   ", "D"}, {"\t ", "D"}, {" 5 ", " 5 "}, {"x", "x"}};
    for (const auto& c : cases)
        EXPECT_EQ(TSettingFile::ValueOrDefault(c.value, "D"), QString::fromLatin1(c.expected))
            << c.value;
}

}  // namespace
