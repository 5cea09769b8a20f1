/*
 * Tests the settings sweep against single Start runs. SetUp writes a six-value position file and
 * sets it as the source, with 150 trials and 60 trades, into m_form. startWith then copies that
 * form, changes one setting or sizing model, fixes the seed and runs it once. Each test checks
 * sweep points against those runs, covering the value sweeps, the sizing-model sweep, refusals
 * that leave no points, and a stop from the form that cancels the sweep.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "settings/ControlNames.h"
#include "settings/FormRules.h"
#include "settings/MapSettingsForm.h"
#include "settings/SettingFile.h"
#include "settings/SettingsRun.h"
#include "settings/SettingsSweep.h"
#include "support/LocalText.h"
#include "support/StoppingForm.h"

namespace {
// Holds one temporary folder and the base form that every test starts from, so each test sees the
// same position file and counts.
class SettingsSweep : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("p.txt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Six values, one per line, with no blank line, because the file is read as a list of
        // positions.
        f.write("420\n-310\n95\n-150\n260\n-40\n");
        f.close();
        // The position-file radio button must be on, or the edit set on the next line is not the
        // run's source.
        TFormRules::setFlag(m_form, Ctl::RB_Position_File, true);
        m_form.setControlText(Ctl::Edit_PosFile, path);
        m_form.setControlText(Ctl::Edit_Trials, QStringLiteral("150"));
        m_form.setControlText(Ctl::Edit_Trades, QStringLiteral("60"));
    }

    // What Start gives with key's control set to text and the seed fixed.
    TRunOutcome startWith(const QString& key, const QString& text, qint32 seed,
                          const QString& model = {}) {
        // Works on a copy so that m_form keeps its own settings from one call to the next.
        TMapSettingsForm form = m_form;
        // The key is looked up among the setting-file keys and its control gets the text; the
        // lookup result is dereferenced, so the key must be known.
        if (!key.isEmpty())
            form.setControlText(QLatin1String(TSettingFile::findKey(key)->control), text);
        if (!model.isEmpty()) TFormRules::setFlag(form, model, true);
        // The seed is fixed so this run draws the same numbers as the sweep point it is compared
        // with.
        TFormRules::setFlag(form, Ctl::CB_UseRandomSeed, true);
        form.setControlText(Ctl::Edit_SeedValue, QString::number(seed));
        return TSettingsRun::run(form);
    }

    QTemporaryDir m_dir;
    TMapSettingsForm m_form;
};

// For each sizing model, sweeps one of its settings over five values, e.g. 22.5 to 62.5 in steps
// of 10 gives 22.5, 32.5, 42.5, 52.5 and 62.5, and checks each point against a single run.
TEST_F(SettingsSweep, EachPointIsTheRunWithItsValueAndTheSweepsSeed) {
    struct Case {
        QLatin1String model;
        const char* key;
        double from, to, step;
    } cases[] = {
        {Ctl::RB_Sizing_Fixed, "Sizing_FixedSize_Contracts", 1, 5, 1},
        {Ctl::RB_Sizing_FixAmount, "Sizing_FixedAmount_IncMargin", 2000, 10000, 2000},
        {Ctl::RB_Sizing_FixAmountTrail, "Sizing_FixedAmountTrail_IncMargin", 2000, 10000, 2000},
        {Ctl::RB_Sizing_Conservative, "Sizing_Conservative_Margin", 1500, 3500, 500},
        {Ctl::RB_Sizing_PercentRisk, "Sizing_PercentRisk_RiskPct", 22.5, 62.5, 10},
    };
    for (const Case& c : cases) {
        // The model stays set in m_form for the rest of the loop, so startWith, which copies
        // m_form, runs under the same model.
        TFormRules::setFlag(m_form, c.model, true);
        TSweepSpec spec{QLatin1String(c.key), false, c.from, c.to, c.step};
        std::vector<TRunOutcome> kept;
        // Runs on two threads, and kept receives each point's full run in point order.
        const TSweepOutcome sweep = TSettingsSweep::run(m_form, spec, nullptr, 2, &kept);
        ASSERT_TRUE(sweep.ok) << c.key << ": " << sweep.message.toStdString();
        ASSERT_EQ(sweep.points.size(), 5u) << c.key;
        for (std::size_t i = 0; i < 5; ++i) {
            // Feeds the point's own text and the sweep's seed back through Start, so any
            // difference between the two comes from the sweep itself.
            const TRunOutcome run = startWith(spec.param, sweep.points[i].value, sweep.seed);
            ASSERT_EQ(run.status, TRunOutcome::Status::Done);
            EXPECT_EQ(kept[i].columns, run.columns) << c.key << " point " << i;
            // Compared exactly, so the point's number must equal from + i × step with no rounding
            // drift.
            EXPECT_EQ(*sweep.points[i].number, c.from + double(i) * c.step);
            EXPECT_EQ(sweep.points[i].medianProfit,
                      run.percentile(TResultColumn::TerminalProfit, 50));
        }
        // The points differ only by the swept value.
        EXPECT_NE(kept[0].columns, kept[4].columns) << c.key;
    }
}

// With the model flag set and no key, the sweep runs once for each of the five sizing models under
// the form's own fixed seed.
TEST_F(SettingsSweep, TheFiveSizingModels) {
    TFormRules::setFlag(m_form, Ctl::CB_UseRandomSeed, true);
    m_form.setControlText(Ctl::Edit_SeedValue, QStringLiteral("-7"));
    std::vector<TRunOutcome> kept;
    const TSweepOutcome sweep = TSettingsSweep::run(m_form, {{}, true, 0, 0, 0}, nullptr, 3, &kept);
    ASSERT_TRUE(sweep.ok) << sweep.message.toStdString();
    EXPECT_EQ(sweep.param, "model");
    // The sweep reports the seed typed into the form, not a new one.
    EXPECT_EQ(sweep.seed, -7);
    const QLatin1String buttons[] = {Ctl::RB_Sizing_Fixed, Ctl::RB_Sizing_FixAmount,
                                     Ctl::RB_Sizing_FixAmountTrail, Ctl::RB_Sizing_Conservative,
                                     Ctl::RB_Sizing_PercentRisk};
    ASSERT_EQ(sweep.points.size(), 5u);
    EXPECT_EQ(sweep.points[4].value, "Percent Risk");
    for (std::size_t i = 0; i < 5; ++i) {
        // Model points carry a caption and no number.
        EXPECT_FALSE(sweep.points[i].number);
        EXPECT_EQ(kept[i].columns, startWith({}, {}, -7, QLatin1String(buttons[i])).columns) << i;
    }
}

// Each refused spec must give the exact message, a false ok and no points. The last case fails at
// 15000, the value that breaks the rule.
TEST_F(SettingsSweep, RefusalsNameTheirValue) {
    struct Case {
        TSweepSpec spec;
        const char* message;
    } cases[] = {
        {{"DataSource_TextFile_Filename", false, 1, 2, 1},
         "\"DataSource_TextFile_Filename\" is not a numeric setting"},
        {{"Options_RandSeed_Value", false, 1, 2, 1},
         "\"Options_RandSeed_Value\" is not a numeric setting"},
        {{"Trials", false, 1, 2, 0}, "Step must be a real number above zero"},
        {{"Trials", false, 3, 2, 1}, "To must not be below From"},
        {{"Trials", false, 1, 1001, 1}, "A sweep has at most 1,000 points"},
        {{"trials", false, 0, 2, 1}, "Trials must be greater than zero (Trials = 0)"},
        {{"MinimumCapital", false, 5000, 15000, 5000},
         "Starting capital is below minimum capital (MinimumCapital = 15000)"},
    };
    for (const Case& c : cases) {
        // Uses the default thread count and keeps no runs.
        const TSweepOutcome sweep = TSettingsSweep::run(m_form, c.spec, nullptr);
        EXPECT_FALSE(sweep.ok) << c.message;
        EXPECT_EQ(sweep.message, QLatin1String(c.message));
        EXPECT_TRUE(sweep.points.empty());
    }
    // The largest sweep there may be.
    QStringList texts;
    QString message;
    // From 1 to 1000 in steps of 1 gives exactly 1000 values, the most allowed, so it is accepted.
    EXPECT_TRUE(TSettingsSweep::values({"Trials", false, 1, 1000, 1}, texts, message));
    EXPECT_EQ(texts.size(), 1000);
    // The end value 0.3 must still be reached after steps of 0.1, and each text uses the system's
    // decimal separator.
    EXPECT_TRUE(TSettingsSweep::values({"Trials", false, 0.1, 0.3, 0.1}, texts, message));
    EXPECT_EQ(texts, (QStringList{localText("0.1"), localText("0.2"), localText("0.3")}));
}
// A stop from the form's runTrials ends the sweep as cancelled, with no points and no refusal.
TEST_F(SettingsSweep, AStopFromTheFormCancelsTheSweep) {
    TStoppingForm form(40);
    // Assigns only the base part, which copies the fixture's settings and leaves the stopping
    // behaviour in place.
    static_cast<TMapSettingsForm&>(form) = m_form;
    form.setControlText(Ctl::Edit_Trials, QStringLiteral("20000"));
    // One thread, so that the points left after the stop are never started.
    const TSweepOutcome sweep = TSettingsSweep::run(form, {{}, true, 0, 0, 0}, nullptr, 1);
    EXPECT_TRUE(form.stopped());
    EXPECT_TRUE(sweep.cancelled);
    EXPECT_FALSE(sweep.ok);
    EXPECT_EQ(sweep.message, QStringLiteral("Sweep cancelled"));
    EXPECT_TRUE(sweep.points.empty());
    EXPECT_LT(form.highest(), 80);
    // A cancel is reported through the sweep's message, with no message raised on the form.
    EXPECT_TRUE(form.messages().isEmpty());
}
}  // namespace
