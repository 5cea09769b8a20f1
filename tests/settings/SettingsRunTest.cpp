/*
 * Runs whole simulations through TSettingsRun::run on a TMapSettingsForm and checks the
 * TRunOutcome. The checks cover its status (Done, Cancelled, Silent or Refused), its sorted result
 * columns, the histogram caption and the equity curves, together with the progress, messages and
 * focus the form records. Forms are filled through set(), which passes each text through
 * localText, and most tests fix the seed with fixedSeedForm so the runs repeat. One test traces
 * three tiny trials by hand from a known draw sequence; others cover stops from the form, memory
 * refusals, a fake platform link as the data source, and the format of the run title.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <algorithm>

#include "engine/PlatformLink.h"
#include "engine/RunTitle.h"
#include "engine/SimulationRun.h"
#include "settings/ControlNames.h"
#include "settings/FormRules.h"
#include "settings/MapSettingsForm.h"
#include "settings/SettingsRun.h"
#include "support/ControlNamePrint.h"
#include "support/LocalText.h"
#include "support/StoppingForm.h"

namespace {
void set(TMapSettingsForm& form, QLatin1String name, const char* text) {
    form.setControlText(name, localText(text));
}

// setFlag runs the click rules, so the seed box enables its edit before the seed 12345 is typed;
// every other control stays at the window's start.
TMapSettingsForm fixedSeedForm(const char* trials, const char* positionsPerTrial) {
    TMapSettingsForm form;
    set(form, Ctl::Edit_Trials, trials);
    set(form, Ctl::Edit_Trades, positionsPerTrial);
    TFormRules::setFlag(form, Ctl::CB_UseRandomSeed, true);
    set(form, Ctl::Edit_SeedValue, "12345");
    return form;
}

// Non-decreasing order, as std::is_sorted checks it; equal neighbours count as sorted.
bool isSorted(const MyDoubleList& column) { return std::is_sorted(column.begin(), column.end()); }

// For each of the five sizing models, two runs with the same seed must give identical columns and
// a changed seed a different terminal equity column.
TEST(SettingsRun, FixedSeedRepeatsTheRun) {
    for (QLatin1String model :
         {Ctl::RB_Sizing_Fixed, Ctl::RB_Sizing_FixAmount, Ctl::RB_Sizing_FixAmountTrail,
          Ctl::RB_Sizing_Conservative, Ctl::RB_Sizing_PercentRisk}) {
        TMapSettingsForm form = fixedSeedForm("300", "200");
        // Selecting a radio through setFlag also unchecks the fixed-size default and runs the
        // group's enabling.
        TFormRules::setFlag(form, model, true);
        set(form, Ctl::Edit_Winners, "55");
        set(form, Ctl::Edit_Losers, "40");
        set(form, Ctl::Edit_StartingCapital, "30000");
        const TRunOutcome a = TSettingsRun::run(form);
        const TRunOutcome b = TSettingsRun::run(form);
        ASSERT_EQ(a.status, TRunOutcome::Status::Done) << model;
        EXPECT_EQ(a.column(TResultColumn::TerminalEquity), b.column(TResultColumn::TerminalEquity))
            << model;
        EXPECT_EQ(a.column(TResultColumn::MaxDrawdown), b.column(TResultColumn::MaxDrawdown))
            << model;
        EXPECT_EQ(a.column(TResultColumn::MaxDrawdownPct), b.column(TResultColumn::MaxDrawdownPct))
            << model;
        EXPECT_EQ(a.column(TResultColumn::LongestWinRun), b.column(TResultColumn::LongestWinRun))
            << model;
        EXPECT_EQ(a.column(TResultColumn::LongestLossRun), b.column(TResultColumn::LongestLossRun))
            << model;
        EXPECT_EQ(a.column(TResultColumn::WorstEquity), b.column(TResultColumn::WorstEquity))
            << model;
        // The trials differ from one another: the generator is not reseeded between them.
        EXPECT_LT(a.column(TResultColumn::TerminalEquity).front(),
                  a.column(TResultColumn::TerminalEquity).back())
            << model;

        set(form, Ctl::Edit_SeedValue, "12346");
        const TRunOutcome c = TSettingsRun::run(form);
        EXPECT_NE(a.column(TResultColumn::TerminalEquity), c.column(TResultColumn::TerminalEquity))
            << model;
    }
}

// Seed 1 draws 3, 86, 20, 27, 67, 31 out of 100; the static model sorted holds 50 losers of
// 100 (indexes 0 to 49), then 50 winners of 100.
TEST(SettingsRun, TrialsFollowOneDrawSequence) {
    // Three trials of two positions each, with the window's 50/50 static model.
    TMapSettingsForm form = fixedSeedForm("3", "2");
    set(form, Ctl::Edit_SeedValue, "1");
    const TRunOutcome out = TSettingsRun::run(form);
    ASSERT_EQ(out.status, TRunOutcome::Status::Done);
    // Trials: -100 +100 -> 10000; -100 -100 -> 9800; +100 -100 -> 10000.
    EXPECT_EQ(out.column(TResultColumn::TerminalEquity), (MyDoubleList{9800, 10000, 10000}));
    // Columns are sorted one by one, so a row is not a trial: the loss runs per trial are 1, 2, 1
    // and the win runs 1, 0, 1; the worst equities 9900, 9800 and 10000 (the third never falls
    // below its start); the drawdowns 100, 200 and 100.
    EXPECT_EQ(out.column(TResultColumn::LongestLossRun), (MyDoubleList{1, 1, 2}));
    EXPECT_EQ(out.column(TResultColumn::LongestWinRun), (MyDoubleList{0, 1, 1}));
    EXPECT_EQ(out.column(TResultColumn::WorstEquity), (MyDoubleList{9800, 9900, 10000}));
    // The third trial falls 100 from a peak of 10100.
    EXPECT_EQ(out.column(TResultColumn::MaxDrawdown), (MyDoubleList{100, 100, 200}));
    ASSERT_EQ(out.column(TResultColumn::MaxDrawdownPct).size(), 3u);
    // The third trial's 100 from 10100 is about 0.99 percent, below the first trial's 100 from
    // 10000 (1) and the second's 200 from 10000 (2).
    EXPECT_DOUBLE_EQ(out.column(TResultColumn::MaxDrawdownPct)[0], 100.0 / 10100 * 100);
    EXPECT_DOUBLE_EQ(out.column(TResultColumn::MaxDrawdownPct)[1], 1);
    EXPECT_DOUBLE_EQ(out.column(TResultColumn::MaxDrawdownPct)[2], 2);
}

// 60 winners at +100, 30 losers at -50 and 10 zero positions make the 100 entries whose average is
// (6000 - 1500) / 100 = 45.
TEST(SettingsRun, DoneOutcome) {
    TMapSettingsForm form = fixedSeedForm("1000", "50");
    set(form, Ctl::Edit_Winners, "60");
    set(form, Ctl::Edit_Losers, "30");
    set(form, Ctl::Edit_LosingAmount, "50");
    const TRunOutcome out = TSettingsRun::run(form);
    ASSERT_EQ(out.status, TRunOutcome::Status::Done);
    EXPECT_TRUE(form.messages().isEmpty());
    EXPECT_EQ(out.trials, 1000);
    EXPECT_EQ(out.positionsPerTrial, 50);
    EXPECT_EQ(out.startingCapital, 10000);
    EXPECT_EQ(out.minimumCapital, 5000);
    EXPECT_EQ(out.sourceDays, 0);
    EXPECT_TRUE(out.title.startsWith(QStringLiteral("Run ")));
    for (const MyDoubleList* column :
         {&out.column(TResultColumn::TerminalEquity), &out.column(TResultColumn::MaxDrawdown),
          &out.column(TResultColumn::MaxDrawdownPct), &out.column(TResultColumn::LongestWinRun),
          &out.column(TResultColumn::LongestLossRun), &out.column(TResultColumn::WorstEquity)}) {
        ASSERT_EQ(column->size(), 1000u);
        EXPECT_TRUE(isSorted(*column));
    }
    EXPECT_LE(out.column(TResultColumn::WorstEquity).back(), 10000);
    EXPECT_EQ(out.column(TResultColumn::LongestWinRun).back() <= 50, true);
    // Fixed 1 contract on +100/-50/0: 50 positions end between 7500 and 15000.
    EXPECT_GE(out.column(TResultColumn::TerminalEquity).front(), 7500);
    EXPECT_LE(out.column(TResultColumn::TerminalEquity).back(), 15000);
    ASSERT_EQ(out.positions.size(), 100u);
    EXPECT_TRUE(isSorted(out.positions));
    // The expected dots are replaced by the system locale's decimal point, so the test holds under
    // any locale.
    EXPECT_EQ(out.histogram.caption,
              QStringLiteral("Return Per Unit Position ($)  [# of Entries = 100, Min = -50.00, "
                             "Max = 100.00, Avg = 45.00]")
                  .replace(u'.', QLocale::system().decimalPoint().front()));
    EXPECT_FALSE(out.hasEquityCurves);
    EXPECT_EQ(out.curveCount(), 0u);
    // Progress starts at 0 and grows one percent at a time up to 99.
    EXPECT_EQ(form.progress(), 99);
    EXPECT_EQ(form.progressUpdates(), 100);
}

// With a single trial, progress is reported once and stays at 0.
TEST(SettingsRun, OneTrialLeavesProgressAtZero) {
    TMapSettingsForm form = fixedSeedForm("1", "10");
    const TRunOutcome out = TSettingsRun::run(form);
    ASSERT_EQ(out.status, TRunOutcome::Status::Done);
    EXPECT_EQ(out.column(TResultColumn::TerminalEquity).size(), 1u);
    EXPECT_EQ(form.progress(), 0);
    EXPECT_EQ(form.progressUpdates(), 1);
}

// The trials run through the form's runTrials, whose stop ends the run as Cancelled with no
// message, the progress going only to the callback runTrials gave.
TEST(SettingsRun, AStopFromTheFormCancelsTheRun) {
    // Assigning through the base reference copies the fixed-seed form's state while keeping
    // TStoppingForm's own members; 20000 trials leave the stop long before the end.
    TStoppingForm form(30);
    static_cast<TMapSettingsForm&>(form) = fixedSeedForm("20000", "100");
    set(form, Ctl::Edit_Threads, "1");  // the serial loop: it sees the stop right after the report
    const TRunOutcome out = TSettingsRun::run(form);
    EXPECT_TRUE(form.stopped());
    EXPECT_EQ(out.status, TRunOutcome::Status::Cancelled);
    EXPECT_EQ(out.message, QStringLiteral("Run cancelled"));
    EXPECT_TRUE(form.messages().isEmpty());
    // The stop lands between 30 and 60 percent, all of it reported through the runTrials callback,
    // so the form's own progress count stays 0.
    EXPECT_GE(form.highest(), 30);
    EXPECT_LT(form.highest(), 60);
    EXPECT_EQ(form.progressUpdates(), 0);
}

// With losses of 1000 against the 10000 start, a handful of losing positions reaches the 5000
// minimum, which ends a trial early.
TEST(SettingsRun, EquityCurves) {
    TMapSettingsForm form = fixedSeedForm("40", "30");
    TFormRules::setFlag(form, Ctl::CB_EquityCurves_Enable, true);
    set(form, Ctl::Edit_LosingAmount, "1000");  // trials stop at the minimum now and then
    const TRunOutcome out = TSettingsRun::run(form);
    ASSERT_EQ(out.status, TRunOutcome::Status::Done);
    ASSERT_TRUE(out.hasEquityCurves);
    ASSERT_EQ(out.curveCount(), 40u);
    // curveStart holds one offset per curve plus a final one equal to the total number of points.
    EXPECT_EQ(out.curveStart.back(), out.curvePoints.size());
    bool stoppedEarly = false;
    for (std::size_t i = 0; i < out.curveCount(); ++i) {
        // A curve has the starting equity plus one point per position played, so 2 to 31 points
        // for 30 positions.
        const std::size_t length = out.curveStart[i + 1] - out.curveStart[i];
        EXPECT_GE(length, 2u);
        EXPECT_LE(length, 31u);
        EXPECT_EQ(out.curvePoints[out.curveStart[i]], 10000);
        if (length < 31) {
            stoppedEarly = true;
            // A shorter curve must have stopped because its last point reached the minimum.
            EXPECT_LE(out.curvePoints[out.curveStart[i + 1] - 1], 5000);
        }
    }
    EXPECT_TRUE(stoppedEarly);
}

// Each case ends before any trial runs: status Silent, a message in the outcome but none shown on
// the form, no progress and empty columns.
TEST(SettingsRun, SilentEnds) {
    struct Case {
        const char* name;
        QLatin1String box;  // null: no box to check
        QLatin1String edit;
        const char* text;
    };
    const Case cases[] = {
        {"starting below minimum", nullptr, Ctl::Edit_MinimumCapital, "10000.01"},
        {"unusable unit value", Ctl::CB_PriceMultiple, Ctl::Edit_UnitValue, "0"},
        {"cuts leave nothing", Ctl::CB_CutBestWinners, Ctl::Edit_CutWinnerPct, "100"},
    };
    for (const Case& c : cases) {
        TMapSettingsForm form;
        // A null box means the edit needs no flag; otherwise setFlag enables the edit before it is
        // typed into.
        if (!c.box.isNull()) TFormRules::setFlag(form, c.box, true);
        set(form, c.edit, c.text);
        const TRunOutcome out = TSettingsRun::run(form);
        EXPECT_EQ(out.status, TRunOutcome::Status::Silent) << c.name;
        EXPECT_FALSE(out.message.isEmpty()) << c.name;
        EXPECT_TRUE(form.messages().isEmpty()) << c.name;
        EXPECT_EQ(form.progressUpdates(), 0) << c.name;
        EXPECT_TRUE(out.column(TResultColumn::TerminalEquity).empty()) << c.name;
    }

    // A minimum equal to the starting capital of 10000 still runs, so only a strictly larger
    // minimum ends silently.
    TMapSettingsForm equal;
    set(equal, Ctl::Edit_MinimumCapital, "10000");
    EXPECT_EQ(TSettingsRun::run(equal).status, TRunOutcome::Status::Done);
}

// The check's refusal text becomes the outcome's message, and the run never starts.
TEST(SettingsRun, RefusalCarriesTheMessage) {
    TMapSettingsForm form;
    set(form, Ctl::Edit_Trials, "0");
    const TRunOutcome out = TSettingsRun::run(form);
    EXPECT_EQ(out.status, TRunOutcome::Status::Refused);
    EXPECT_EQ(out.message, QStringLiteral("Trials must be greater than zero"));
    EXPECT_EQ(form.progressUpdates(), 0);
}

// Each refusal shows one Error message with an Abort button, focuses the control to blame, and
// copies the text into the outcome.
TEST(SettingsRun, TooManyTrialsForMemoryAreRefused) {
    struct Case {
        const char* trials;
        const char* positions;
        bool curves;
        QLatin1String blamed;
    };
    std::vector<Case> cases = {
        {"2000000000", "1000", false, Ctl::Edit_Trials},
        {"2147483647", "1", false, Ctl::Edit_Trials},
        // The columns fit, the curves do not; fewer trials would do.
        {"1000000", "200000000", true, Ctl::Edit_Trials},
    };
    // One trial's curve alone beyond the memory a run may take: fewer trials would not help.
    // Only a machine whose budget a 32-bit count of positions can exceed shows it.
    const double oneCurveBytes = 2147483647.0 * sizeof(double);
    // 2147483647 doubles of 8 bytes is about 17e9 bytes, so this case runs only when the result
    // budget is smaller than that; the trades edit is blamed then, since fewer trials would not
    // help.
    if (oneCurveBytes > TSimulationRun::resultMemoryBudget())
        cases.push_back({"2", "2147483647", true, Ctl::Edit_Trades});
    for (const Case& c : cases) {
        TMapSettingsForm form;
        set(form, Ctl::Edit_Trials, c.trials);
        set(form, Ctl::Edit_Trades, c.positions);
        if (c.curves) TFormRules::setFlag(form, Ctl::CB_EquityCurves_Enable, true);
        const TRunOutcome out = TSettingsRun::run(form);
        EXPECT_EQ(out.status, TRunOutcome::Status::Refused) << c.trials;
        ASSERT_EQ(form.messages().size(), 1) << c.trials;
        EXPECT_TRUE(form.messages().front().text.startsWith(QStringLiteral("Not enough memory")));
        EXPECT_EQ(form.messages().front().kind, MessageKind::Error);
        EXPECT_EQ(form.messages().front().buttons, MsgButton::Abort);
        EXPECT_EQ(form.focusedControl(), QLatin1String(c.blamed)) << c.trials << ' ' << c.positions;
        EXPECT_EQ(out.message, form.messages().front().text);
        EXPECT_EQ(form.progressUpdates(), 0) << "a run started";
        EXPECT_TRUE(out.column(TResultColumn::TerminalEquity).empty());
    }
}

// Reports the platform as running and hands back four fixed positions and 365 days, whatever chart
// and system are asked for.
class FakePlatform : public TPlatformLink {
  public:
    bool isCorvantisRunning() override { return true; }
    bool getChartSystemPositions(const QString&, const QString&, MyDoubleList& positions,
                                 double& sourceDays) override {
        positions = {40, -20, 10, -5};
        sourceDays = 365;
        return true;
    }
};

TEST(SettingsRun, PlatformSourceAndItsDays) {
    TMapSettingsForm form = fixedSeedForm("10", "10");
    TFormRules::setFlag(form, Ctl::RB_CorvantisChartSystem, true);
    set(form, Ctl::Edit_System, "Breakout");
    // Without a link the platform source is refused with its message.
    const TRunOutcome notRunning = TSettingsRun::run(form, nullptr);
    EXPECT_EQ(notRunning.status, TRunOutcome::Status::Refused);
    EXPECT_EQ(notRunning.message,
              QStringLiteral("Cannot obtain data when Corvantis is not running"));

    FakePlatform platform;
    const TRunOutcome out = TSettingsRun::run(form, &platform);
    ASSERT_EQ(out.status, TRunOutcome::Status::Done);
    EXPECT_EQ(out.sourceDays, 365);
    // The four positions come back sorted, and the days pass straight into the outcome.
    EXPECT_EQ(out.positions, (MyDoubleList{-20, -5, 10, 40}));
}

// The title is "Run " plus month/day and hours:minutes:seconds, with no leading zeros and with the
// separators it is given; the second case builds its expected dotted form by replacing '/'.
TEST(RunTitle, MonthDayAndTimeWithoutLeadingZeros) {
    const QDateTime t(QDate(2026, 3, 7), QTime(14, 5, 9));
    EXPECT_EQ(TRunTitle::make(t, u'/', u':'), QStringLiteral("Run 3/7 14:5:9"));
    EXPECT_EQ(TRunTitle::make(QDateTime(QDate(2026, 12, 31), QTime(0, 0, 0)), u'.', u'.'),
              QStringLiteral("Run 12/31 0.0.0").replace(u'/', u'.'));

    // Each separator is taken from the given locale's own date or time format.
    EXPECT_EQ(TRunTitle::dateSeparator(QLocale(QLocale::English, QLocale::UnitedStates)), u'/');
    EXPECT_EQ(TRunTitle::dateSeparator(QLocale(QLocale::German, QLocale::Germany)), u'.');
    EXPECT_EQ(TRunTitle::timeSeparator(QLocale(QLocale::German, QLocale::Germany)), u':');
    EXPECT_EQ(TRunTitle::dateSeparator(QLocale(QLocale::Swedish, QLocale::Sweden)), u'-');
}
}  // namespace
