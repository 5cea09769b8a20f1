/*
 * Exercises the settings reader against an in-memory form. Each test fills controls with
 * setControlText or TFormRules::setFlag, then calls readRunSettings or readRunRequest. It then
 * checks what the form recorded (messages shown, focused control, control texts, enabled states)
 * alongside the RunSettings or TRunRequest that was filled in. A fresh TMapSettingsForm starts
 * from the window's defaults, so each test changes only the controls it names. readRunSettings
 * answers Ok, Refused or Unusable, and a refusal for a bad edit shows exactly one error message
 * and focuses that edit.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "settings/ControlNames.h"
#include "settings/FormRules.h"
#include "settings/MapSettingsForm.h"
#include "settings/RunSettingsReader.h"
#include "support/ControlNamePrint.h"
#include "support/LocalText.h"

namespace {
// One row of the bad-settings table: the edit to spoil, the text typed into it, and the exact
// message the reader must show for it.
struct BadSetting {
    QLatin1String edit;
    const char* text;
    const char* message;
};

// Every row of the settings table, one bad text each; the form starts with the window's
// defaults, so the bad row is the only one.
const BadSetting kBadSettings[] = {
    {Ctl::Edit_Trades, "1.5", "Positions Per Trial must be integer"},
    {Ctl::Edit_Trades, "", "Positions Per Trial must be integer"},
    {Ctl::Edit_Trades, "0", "Positions Per Trial must be greater than zero"},
    {Ctl::Edit_Trials, "x", "Trials must be integer"},
    {Ctl::Edit_Trials, "-3", "Trials must be greater than zero"},
    {Ctl::Edit_StartingCapital, "ten", "Starting Capital must be real number"},
    {Ctl::Edit_StartingCapital, "0", "Starting Capital must be greater than zero"},
    {Ctl::Edit_MinimumCapital, "1 000", "Minimun Capital must be real number"},
    {Ctl::Edit_MinimumCapital, "-1", "Minimum Capital must be greater than zero"},
    {Ctl::Edit_Sizing_Fixed, "", "Fixed Size Contracts must be real number"},
    {Ctl::Edit_Sizing_Fixed, "0.5", "Fixed Size Contracts must be greater than zero"},
    {Ctl::Edit_Sizing_FixAmount, "a", "Fixed Amount Inc Margin must be real number"},
    {Ctl::Edit_Sizing_FixAmount, "0", "Fixed Amount Inc Margin must be greater than zero"},
    {Ctl::Edit_Sizing_FixAmountLowerBound, "a", "Fixed Amount Dec Margin must be real number"},
    {Ctl::Edit_Sizing_FixAmountLowerBound, "-5",
     "Fixed Amount Dec Margin must be greater than zero"},
    {Ctl::Edit_Sizing_FixAmount_MaxSize, "1.0", "Fixed Amount Max Contracts must be real number"},
    {Ctl::Edit_Sizing_FixAmount_MaxSize, "0",
     "Fixed Amount Max Contracts must be greater than zero"},
    {Ctl::Edit_Sizing_FixAmountTrail_Inc, "a",
     "Fixed Amount with Trail Inc Margin must be real number"},
    {Ctl::Edit_Sizing_FixAmountTrail_Inc, "0",
     "Fixed Amount with Trail Inc Margin must be greater than zero"},
    {Ctl::Edit_Sizing_FixAmountTrail_Dec, "a",
     "Fixed Amount with Trail Dec Margin must be real number"},
    {Ctl::Edit_Sizing_FixAmountTrail_Dec, "0",
     "Fixed Amount with Trail Dec Margin must be greater than zero"},
    {Ctl::Edit_Sizing_FixAmountTrail_Trail, "a",
     "Fixed Amount with Trail Trail Value must be real number"},
    {Ctl::Edit_Sizing_FixAmountTrail_Trail, "0",
     "Fixed Amount with Trail Trail Value must be greater than zero"},
    {Ctl::Edit_Sizing_FixAmountTrail_Size, "abc",
     "Fixed Amount with Trail Max Contracts must be real number"},
    {Ctl::Edit_Sizing_FixAmountTrail_Size, "0",
     "Fixed Amount with Trail Max Contracts must be greater than zero"},
    {Ctl::Edit_Sizing_Margin, "a", "Conversative Margin must be real number"},
    {Ctl::Edit_Sizing_Margin, "0", "Conversative Margin must be greater than zero"},
    {Ctl::Edit_Sizing_DD, "a", "Conversative MaxDD must be real number"},
    {Ctl::Edit_Sizing_DD, "0", "Conversative Max DD must be greater than zero"},
    {Ctl::Edit_Sizing_ConvSize, "a", "Conversative Max Contracts must be real number"},
    {Ctl::Edit_Sizing_ConvSize, "0", "Conversative Max Contracts must be greater than zero"},
    {Ctl::Edit_Sizing_PercentRisk_Margin, "a", "Percent Risk Margin must be real number"},
    {Ctl::Edit_Sizing_PercentRisk_Margin, "0", "Percent Risk Margin must be greater than zero"},
    {Ctl::Edit_Sizing_PercentRisk_WorstLoss, "", "Percent Risk Worst Loss must be real number"},
    {Ctl::Edit_Sizing_PercentRisk_WorstLoss, "0",
     "Percent Risk Worst Loss must be greater than zero"},
    {Ctl::Edit_Sizing_PercentRisk_RiskPct, "a", "Percent Risk Risk % must be real number"},
    {Ctl::Edit_Sizing_PercentRisk_RiskPct, "0", "Percent Risk Risk % must be greater than zero"},
    {Ctl::Edit_Sizing_PercentRisk_MaxSize, "a", "Percent Risk Max Contracts must be real number"},
    {Ctl::Edit_Sizing_PercentRisk_MaxSize, "-1",
     "Percent Risk Max Contracts must be greater than zero"},
    {Ctl::Edit_Threads, "-1", "Threads must be a whole number from 0 to 1024"},
    {Ctl::Edit_Threads, "1.5", "Threads must be a whole number from 0 to 1024"},
    {Ctl::Edit_Threads, "1025", "Threads must be a whole number from 0 to 1024"},
};

// A new form per row keeps each bad text the only deviation from the defaults, so the row's own
// message is the one that must appear.
TEST(RunSettingsReader, EachBadSettingShowsItsMessageAndFocusesItsEdit) {
    for (const BadSetting& bad : kBadSettings) {
        TMapSettingsForm form;
        form.setControlText(bad.edit, localText(bad.text));
        RunSettings settings;
        QString message;
        // The optional out-parameter must receive the same text the form shows, which is checked
        // below against shown.text.
        EXPECT_EQ(TRunSettingsReader::readRunSettings(form, settings, nullptr, &message),
                  TRunSettingsReader::Result::Refused)
            << bad.edit << " = \"" << bad.text << '"';
        // Exactly one message is expected, because the reader stops at the first bad setting and
        // shows nothing further.
        ASSERT_EQ(form.messages().size(), 1) << bad.edit;
        const TMapSettingsForm::Message& shown = form.messages().front();
        EXPECT_EQ(shown.text, QLatin1String(bad.message)) << bad.edit << " = \"" << bad.text << '"';
        EXPECT_EQ(shown.kind, MessageKind::Error);
        // Bad-setting errors offer Abort as both the only and the default button; the empty-source
        // error further down has no default button.
        EXPECT_EQ(shown.buttons, MsgButton::Abort);
        EXPECT_EQ(shown.defaultButton, MsgButton::Abort);
        EXPECT_EQ(form.focusedControl(), QLatin1String(bad.edit));
        EXPECT_EQ(message, shown.text);
        // A refused read must not go on to build the position list, so prepared.positions stays
        // empty.
        EXPECT_TRUE(settings.prepared.positions.empty()) << "positions loaded after " << bad.edit;
        // The typed text stays as it was.
        EXPECT_EQ(form.controlText(QLatin1String(bad.edit)), localText(bad.text));
    }
}

// Covers the resampling combo text together with the block length edit; a case with an empty
// message is one the reader must accept.
TEST(RunSettingsReader, ResamplingModeAndBlockLength) {
    struct Case {
        const char* mode;
        const char* length;
        TResampling resampling;
        double blockLength;
        const char* message;  // "" when the settings are taken
        QLatin1String focus;
    } cases[] = {
        {"Replacement", "junk", TResampling::Replacement, 0, "", {}},
        {"Shuffle", "", TResampling::Shuffle, 0, "", {}},
        {"Blocks", "", TResampling::Blocks, 0, "", {}},
        {"Blocks", " 0 ", TResampling::Blocks, 0, "", {}},
        {"Blocks", "2.5", TResampling::Blocks, 2.5, "", {}},
        {"Blocks", "1", TResampling::Blocks, 1, "", {}},
        {"Blocks",
         "0.5",
         {},
         0,
         "Block Length must be a real number of at least 1",
         Ctl::Edit_BlockLength},
        {"Blocks",
         "x",
         {},
         0,
         "Block Length must be a real number of at least 1",
         Ctl::Edit_BlockLength},
        {"blocks",
         "",
         {},
         0,
         "Resampling must be Replacement, Shuffle or Blocks",
         Ctl::Combo_Resampling},
    };
    for (const Case& c : cases) {
        TMapSettingsForm form;
        form.setControlText(Ctl::Combo_Resampling, QLatin1String(c.mode));
        form.setControlText(Ctl::Edit_BlockLength, localText(c.length));
        TRunRequest request;
        QString message;
        const bool read = TRunSettingsReader::readRunRequest(form, request, &message);
        EXPECT_EQ(message, QLatin1String(c.message)) << c.mode << " " << c.length;
        EXPECT_EQ(form.focusedControl(), QLatin1String(c.focus)) << c.mode << " " << c.length;
        // When the read is refused the request may be incomplete, so only the message and focus
        // are compared.
        if (!read) continue;
        EXPECT_EQ(request.resampling, c.resampling) << c.mode;
        EXPECT_EQ(request.blockLength, c.blockLength) << c.length;
    }
}

TEST(RunSettingsReader, ThreadsFromTheOptionsPage) {
    // Both bounds 0 and 1024 are accepted and a leading space is tolerated; the refused texts -1,
    // 1.5 and 1025 sit in kBadSettings.
    for (const auto& [text, threads] : {std::pair{"0", 0}, {"1", 1}, {" 3", 3}, {"1024", 1024}}) {
        TMapSettingsForm form;
        form.setControlText(Ctl::Edit_Threads, QLatin1String(text));
        TRunRequest request;
        ASSERT_TRUE(TRunSettingsReader::readRunRequest(form, request)) << text;
        EXPECT_EQ(request.threads, threads) << text;
    }
}

// Three controls hold non-default texts, yet the only message is about Starting Capital. The
// reader therefore checks Starting Capital before Winners and the Percent Risk maximum, and stops
// there.
TEST(RunSettingsReader, OnlyTheFirstBadSettingIsReported) {
    TMapSettingsForm form;
    form.setControlText(Ctl::Edit_Sizing_PercentRisk_MaxSize, QStringLiteral("x"));
    form.setControlText(Ctl::Edit_StartingCapital, QStringLiteral("-1"));
    form.setControlText(Ctl::Edit_Winners, QStringLiteral("500"));
    RunSettings settings;
    EXPECT_EQ(TRunSettingsReader::readRunSettings(form, settings, nullptr),
              TRunSettingsReader::Result::Refused);
    ASSERT_EQ(form.messages().size(), 1);
    EXPECT_EQ(form.messages().front().text,
              QStringLiteral("Starting Capital must be greater than zero"));
    EXPECT_EQ(form.focusedControl(), QString(Ctl::Edit_StartingCapital));
}

// Sets every edit to a usable value and checks each lands in the right field with any conversion
// applied. Minimum Capital may be 0 even though -1 is refused, and the seed may be negative.
TEST(RunSettingsReader, ReadsEveryValue) {
    TMapSettingsForm form;
    const std::pair<QLatin1String, const char*> texts[] = {
        {Ctl::Edit_Trades, "250"},
        {Ctl::Edit_Trials, " 40"},
        {Ctl::Edit_StartingCapital, "12500.5"},
        {Ctl::Edit_MinimumCapital, "0"},
        {Ctl::Edit_Sizing_Fixed, "1.5"},
        {Ctl::Edit_Sizing_FixAmount, "11000"},
        {Ctl::Edit_Sizing_FixAmountLowerBound, "4000"},
        {Ctl::Edit_Sizing_FixAmount_MaxSize, "$10"},
        {Ctl::Edit_Sizing_FixAmountTrail_Inc, "9000"},
        {Ctl::Edit_Sizing_FixAmountTrail_Dec, "3000"},
        {Ctl::Edit_Sizing_FixAmountTrail_Trail, "750"},
        {Ctl::Edit_Sizing_FixAmountTrail_Size, "7"},
        {Ctl::Edit_Sizing_Margin, "4500"},
        {Ctl::Edit_Sizing_DD, "1200"},
        {Ctl::Edit_Sizing_ConvSize, "8"},
        {Ctl::Edit_Sizing_PercentRisk_Margin, "3500"},
        {Ctl::Edit_Sizing_PercentRisk_WorstLoss, "800"},
        {Ctl::Edit_Sizing_PercentRisk_RiskPct, "250"},
        {Ctl::Edit_Sizing_PercentRisk_MaxSize, "6"},
        {Ctl::Edit_Winners, "60"},
        {Ctl::Edit_Losers, "30"},
        {Ctl::Edit_WinningAmount, "100"},
        {Ctl::Edit_LosingAmount, "50"},
        {Ctl::Edit_SeedValue, "-7"},
    };
    for (const auto& [name, text] : texts) form.setControlText(name, localText(text));
    // RB_Sizing_Conservative picks model 3 (SizingConservative); the sizing fields of the other
    // models are still read and stored.
    TFormRules::setFlag(form, Ctl::RB_Sizing_Conservative, true);
    TFormRules::setFlag(form, Ctl::CB_UseRandomSeed, true);
    TFormRules::setFlag(form, Ctl::CB_EquityCurves_Enable, true);

    RunSettings s;
    ASSERT_EQ(TRunSettingsReader::readRunSettings(form, s, nullptr),
              TRunSettingsReader::Result::Ok);
    EXPECT_TRUE(form.messages().isEmpty());
    EXPECT_EQ(s.request.positionsPerTrial, 250);
    EXPECT_EQ(s.request.trials, 40);
    EXPECT_EQ(s.request.startingCapital, 12500.5);
    EXPECT_EQ(s.request.minimumCapital, 0);
    const PosSizingRec& z = s.request.sizing;
    EXPECT_EQ(z.Model, SizingConservative);
    EXPECT_EQ(z.FixedContracts, 1.5);
    EXPECT_EQ(z.FixedAmountIncMargin, 11000);
    EXPECT_EQ(z.FixedAmountDecMargin, 4000);
    // The text "$10" is expected to read as 16, that is, a "$" prefix is taken as hexadecimal.
    EXPECT_EQ(z.FixedAmountMaxContracts, 16);
    EXPECT_EQ(z.FixedAmountTrailIncMargin, 9000);
    EXPECT_EQ(z.FixedAmountTrailDecMargin, 3000);
    EXPECT_EQ(z.FixedAmountTrailValue, 750);
    EXPECT_EQ(z.FixedAmountTrailMaxContracts, 7);
    EXPECT_EQ(z.ConservativeMargin, 4500);
    EXPECT_EQ(z.ConservativeMaxDD, 1200);
    EXPECT_EQ(z.ConservativeMaxContracts, 8);
    EXPECT_EQ(z.PercentRiskMargin, 3500);
    EXPECT_EQ(z.PercentRiskWorstLoss, 800);
    // Risk % is stored as a fraction: "250" divided by 100 gives 2.5.
    EXPECT_EQ(z.PercentRiskRiskFraction, 2.5);
    EXPECT_EQ(z.PercentRiskMaxContracts, 6);
    EXPECT_TRUE(s.request.plotEquityCurves);
    EXPECT_TRUE(s.request.useFixedSeed);
    EXPECT_EQ(s.request.seedValue, -7);
    // The static model, sorted: 30 losers, 10 break-even, 60 winners.
    ASSERT_EQ(s.prepared.positions.size(), 100u);
    EXPECT_EQ(s.prepared.positions[0], -50);
    EXPECT_EQ(s.prepared.positions[29], -50);
    EXPECT_EQ(s.prepared.positions[30], 0);
    EXPECT_EQ(s.prepared.positions[39], 0);
    EXPECT_EQ(s.prepared.positions[40], 100);
    EXPECT_EQ(s.prepared.positions[99], 100);
}

// Each radio button maps to its model number 0 to 4, in the order the buttons are listed.
TEST(RunSettingsReader, SizingModelFromTheRadioButtons) {
    const std::pair<QLatin1String, qint32> buttons[] = {
        {Ctl::RB_Sizing_Fixed, 0},          {Ctl::RB_Sizing_FixAmount, 1},
        {Ctl::RB_Sizing_FixAmountTrail, 2}, {Ctl::RB_Sizing_Conservative, 3},
        {Ctl::RB_Sizing_PercentRisk, 4},
    };
    for (const auto& [button, model] : buttons) {
        TMapSettingsForm form;
        TFormRules::setFlag(form, button, true);
        RunSettings s;
        ASSERT_EQ(TRunSettingsReader::readRunSettings(form, s, nullptr),
                  TRunSettingsReader::Result::Ok);
        EXPECT_EQ(s.request.sizing.Model, model) << button;
    }

    // No model checked, as after reading a setting file without sizing flags: the page still
    // shows the enabling of the model checked before (Percent Risk here).
    TMapSettingsForm none;
    // Checking then unchecking Percent Risk leaves no radio checked while the edits still show
    // Percent Risk's enabling.
    TFormRules::setFlag(none, Ctl::RB_Sizing_PercentRisk, true);
    TFormRules::setFlag(none, Ctl::RB_Sizing_PercentRisk, false);
    RunSettings s;
    // Model is preset to 4 to prove the reader overwrites it rather than keeping the previous
    // value.
    s.request.sizing.Model = 4;
    ASSERT_EQ(TRunSettingsReader::readRunSettings(none, s, nullptr),
              TRunSettingsReader::Result::Ok);
    // With no radio checked the reader falls back to Fixed and checks that button itself.
    EXPECT_EQ(s.request.sizing.Model, SizingFixed);
    EXPECT_TRUE(none.isChecked(Ctl::RB_Sizing_Fixed));
    // Checking "Fixed" runs its click rule, as a click would.
    EXPECT_TRUE(none.isControlEnabled(Ctl::Edit_Sizing_Fixed));
    EXPECT_FALSE(none.isControlEnabled(Ctl::Edit_Sizing_PercentRisk_RiskPct));
}

// Seed texts that do not convert to an in-range whole number (empty, letters, a decimal, a value
// too large) become 0 with no message. The preset 5 shows the field is overwritten.
TEST(RunSettingsReader, UnconvertibleSeedIsZeroWithoutMessage) {
    for (const char* text : {"", "abc", "1.5", "99999999999"}) {
        TMapSettingsForm form;
        TFormRules::setFlag(form, Ctl::CB_UseRandomSeed, true);
        form.setControlText(Ctl::Edit_SeedValue, QLatin1String(text));
        RunSettings s;
        s.request.seedValue = 5;
        ASSERT_EQ(TRunSettingsReader::readRunSettings(form, s, nullptr),
                  TRunSettingsReader::Result::Ok);
        EXPECT_EQ(s.request.seedValue, 0) << text;
        EXPECT_TRUE(form.messages().isEmpty());
    }
}

TEST(RunSettingsReader, EmptySourceAndUnusablePreprocessing) {
    TMapSettingsForm empty;
    // setCheckedRaw clears the static-model radio, leaving no data source, which yields an empty
    // positions list.
    empty.setCheckedRaw(Ctl::RB_Position_StaticModel, false);
    RunSettings s;
    QString message;
    EXPECT_EQ(TRunSettingsReader::readRunSettings(empty, s, nullptr, &message),
              TRunSettingsReader::Result::Refused);
    ASSERT_EQ(empty.messages().size(), 1);
    EXPECT_EQ(empty.messages().front().text, QStringLiteral("Data source positions list is empty"));
    EXPECT_EQ(empty.messages().front().kind, MessageKind::Error);
    EXPECT_EQ(empty.messages().front().buttons, MsgButton::Abort);
    // Unlike the bad-setting errors, this message has no default button and focuses no control.
    EXPECT_EQ(empty.messages().front().defaultButton, MsgButton::None);
    EXPECT_TRUE(empty.focusedControl().isEmpty());
    EXPECT_EQ(message, QStringLiteral("Data source positions list is empty"));

    // A text file without a single return reads fine, and is refused the same way.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("empty.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TMapSettingsForm emptyFile;
    // An existing but zero-byte positions file gets the same refusal as having no source at all.
    TFormRules::setFlag(emptyFile, Ctl::RB_Position_File, true);
    emptyFile.setControlText(Ctl::Edit_PosFile, path);
    EXPECT_EQ(TRunSettingsReader::readRunSettings(emptyFile, s, nullptr),
              TRunSettingsReader::Result::Refused);
    ASSERT_EQ(emptyFile.messages().size(), 1);
    EXPECT_EQ(emptyFile.messages().front().text,
              QStringLiteral("Data source positions list is empty"));

    TMapSettingsForm unusable;
    // A price multiple with unit value -2 gives Unusable rather than Refused, and this outcome
    // shows no message and moves no focus.
    TFormRules::setFlag(unusable, Ctl::CB_PriceMultiple, true);
    unusable.setControlText(Ctl::Edit_UnitValue, QStringLiteral("-2"));
    EXPECT_EQ(TRunSettingsReader::readRunSettings(unusable, s, nullptr),
              TRunSettingsReader::Result::Unusable);
    EXPECT_TRUE(unusable.messages().isEmpty());
    EXPECT_TRUE(unusable.focusedControl().isEmpty());
}
}  // namespace
