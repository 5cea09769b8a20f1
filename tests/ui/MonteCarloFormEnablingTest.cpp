// The main window, headless: the data source, sizing model and check boxes enable exactly their
// own controls, and a refused setting shows its message and takes the focus.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>
#include <vector>

#include "MonteCarloFormTest.h"
#include "settings/ControlNames.h"
#include "support/ControlNamePrint.h"
#include "support/RunWait.h"
#include "ui/charts/ResultChart.h"
#include "ui/window/MonteCarloForm.h"
#include "ui/window/ResultChartsPanel.h"
#include "ui/window/SettingsPager.h"
#include "ui/window/SettingsPanel.h"

namespace {

// Each data-source radio button is clicked in turn. After each click, exactly that button is
// checked, its own controls are enabled, and every other source's controls are disabled.
TEST_F(MonteCarloFormTest, DataSourceEnablesExactlyItsOwnControls) {
    auto form = shownForm();
    // One radio button and the controls that should be enabled only while it is checked.
    struct Source {
        QLatin1String radio;
        std::vector<QLatin1String> controls;
    };
    const std::vector<Source> sources = {
        {Ctl::RB_CorvantisChartSystem,
         {Ctl::Edit_Chart, Ctl::Edit_System, Ctl::Button_CorvantisChartSystem}},
        {Ctl::RB_Position_SysPerformanceFile,
         {Ctl::Edit_SysPerformance, Ctl::Button_BrowsePerformance}},
        {Ctl::RB_Position_File, {Ctl::Edit_PosFile, Ctl::Button_BrowseFile}},
        {Ctl::RB_Position_StaticModel,
         {Ctl::Label_Winners, Ctl::Label_Losers, Ctl::Label_WinningAmount, Ctl::Label_LosingAmount,
          Ctl::Edit_Winners, Ctl::Edit_Losers, Ctl::Edit_WinningAmount, Ctl::Edit_LosingAmount}},
    };
    // Comparing addresses (&s == &chosen) singles out the entry just clicked. One boolean then
    // serves as the expected value for both the checked state and the enabled state.
    for (const Source& chosen : sources) {
        click(*form, chosen.radio);
        for (const Source& s : sources) {
            EXPECT_EQ(form->settingsPanel()->isChecked(QLatin1String(s.radio)), &s == &chosen)
                << chosen.radio << " / " << s.radio;
            for (QLatin1String c : s.controls) {
                EXPECT_EQ(form->settingsPanel()->isControlEnabled(QLatin1String(c)), &s == &chosen)
                    << "after " << chosen.radio << ": " << c;
            }
        }
    }
    // A click on the checked button leaves it checked.
    click(*form, Ctl::RB_Position_StaticModel);
    EXPECT_TRUE(form->settingsPanel()->isChecked(Ctl::RB_Position_StaticModel));
}

// The same rule for the five position-sizing models: the clicked model is the only one checked,
// and only its labels and edits are enabled.
TEST_F(MonteCarloFormTest, SizingModelEnablesExactlyItsOwnPairs) {
    auto form = shownForm();
    struct Model {
        QLatin1String radio;
        std::vector<QLatin1String> controls;
    };
    const std::vector<Model> models = {
        {Ctl::RB_Sizing_Fixed, {Ctl::Label_FixedSize_Contracts, Ctl::Edit_Sizing_Fixed}},
        {Ctl::RB_Sizing_FixAmount,
         {Ctl::L_Entry, Ctl::Edit_Sizing_FixAmount, Ctl::L_Exit,
          Ctl::Edit_Sizing_FixAmountLowerBound, Ctl::Label_FixedAmount_Maxcontracts,
          Ctl::Edit_Sizing_FixAmount_MaxSize}},
        {Ctl::RB_Sizing_FixAmountTrail,
         {Ctl::Label_FixAmountTrail_IncMargin, Ctl::Edit_Sizing_FixAmountTrail_Inc,
          Ctl::Label_FixAmountTrail_DecMargin, Ctl::Edit_Sizing_FixAmountTrail_Dec,
          Ctl::Label_FixAmountTrail_Trail, Ctl::Edit_Sizing_FixAmountTrail_Trail,
          Ctl::Label_FixAmountTrail_MaxSize, Ctl::Edit_Sizing_FixAmountTrail_Size}},
        {Ctl::RB_Sizing_Conservative,
         {Ctl::Label_ConservativeFixed_Margin, Ctl::Edit_Sizing_Margin,
          Ctl::Label_ConservativeFixed_MaxDD, Ctl::Edit_Sizing_DD,
          Ctl::Label_ConservativeFixed_MaxSize, Ctl::Edit_Sizing_ConvSize}},
        {Ctl::RB_Sizing_PercentRisk,
         {Ctl::Label_PercentRisk_Margin, Ctl::Edit_Sizing_PercentRisk_Margin,
          Ctl::Label_PercentRisk_WorstLoss, Ctl::Edit_Sizing_PercentRisk_WorstLoss,
          Ctl::Label_PercentRisk_RiskPct, Ctl::Edit_Sizing_PercentRisk_RiskPct,
          Ctl::Label_PercentRisk_MaxSize, Ctl::Edit_Sizing_PercentRisk_MaxSize}},
    };
    // Start with the last model so that the first click changes something.
    for (auto it = models.rbegin(); it != models.rend(); ++it) {
        click(*form, it->radio);
        for (const Model& m : models) {
            // &*it is the address of the element the reverse iterator points at, so this
            // comparison is true for the clicked model alone.
            EXPECT_EQ(form->settingsPanel()->isChecked(QLatin1String(m.radio)), &m == &*it);
            for (QLatin1String c : m.controls) {
                EXPECT_EQ(form->settingsPanel()->isControlEnabled(QLatin1String(c)), &m == &*it)
                    << "after " << it->radio << ": " << c;
            }
        }
    }
}

// Each check box is clicked twice. The first click must check it and the second uncheck it, so
// every box is expected to start unchecked on a freshly shown form, and it ends that way too. The
// controls in follows track the box, while a caption named in staysEnabled stays enabled either
// way.
TEST_F(MonteCarloFormTest, CheckBoxesEnableTheirEditsButNotTheirCaptions) {
    auto form = shownForm();
    struct Box {
        QLatin1String box;
        std::vector<QLatin1String> follows;
        // Built from nullptr for boxes without such a caption, which makes it a null
        // QLatin1String.
        QLatin1String staysEnabled;
    };
    const std::vector<Box> boxes = {
        {Ctl::CB_CutBestWinners, {Ctl::Edit_CutWinnerPct}, Ctl::Label14},
        {Ctl::CB_CutWorstLosers, {Ctl::Edit_CutLoserPct}, Ctl::Label15},
        {Ctl::CB_TransactionCost, {Ctl::Edit_UnitTransactionCost}, nullptr},
        {Ctl::CB_PriceMultiple, {Ctl::Edit_UnitValue}, nullptr},
        {Ctl::CB_UseRandomSeed, {Ctl::Label_SeedValue, Ctl::Edit_SeedValue}, nullptr},
    };
    for (const Box& b : boxes) {
        for (bool expected : {true, false}) {
            click(*form, b.box);
            // Stops the test if the click did not toggle the box, since the enabling checks below
            // would then test the wrong state.
            ASSERT_EQ(form->settingsPanel()->isChecked(QLatin1String(b.box)), expected);
            for (QLatin1String c : b.follows) {
                EXPECT_EQ(form->settingsPanel()->isControlEnabled(QLatin1String(c)), expected)
                    << b.box << " " << c;
            }
            // Null for the three boxes built with nullptr, so only CB_CutBestWinners and
            // CB_CutWorstLosers check a caption.
            if (!b.staysEnabled.isNull()) {
                EXPECT_TRUE(form->settingsPanel()->isControlEnabled(QLatin1String(b.staysEnabled)));
            }
        }
    }
}

// "12x" is not an integer, so Start is refused. The form must report it once as an error with an
// Abort button, bring the Setup tab and the "Settings" page back to the front, and focus the edit
// with its bad text selected. No chart gets a graph.
TEST_F(MonteCarloFormTest, RefusedSettingShowsItsMessageAndFocusesItsEdit) {
    auto form = shownForm();
    // Both page selectors are moved away from the edit first, so the checks below show that the
    // refusal itself brings them back.
    form->settingsPager()->setCurrentIndex(0);
    form->resultPages()->setCurrentIndex(3);
    form->settingsPanel()->setControlText(Ctl::Edit_Trials, QStringLiteral("12x"));

    click(*form, Ctl::Button_Start);
    waitForRun(*form);

    // m_messages holds the messages the fixture captured while the run was attempted.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("Trials must be integer"));
    EXPECT_EQ(m_messages[0].kind, MessageKind::Error);
    EXPECT_EQ(m_messages[0].buttons, MsgButton::Abort);

    auto* edit = qobject_cast<QLineEdit*>(form->control(Ctl::Edit_Trials));
    EXPECT_EQ(form->resultPages()->currentWidget()->objectName(), QString(Ctl::TabSheet_Setup));
    EXPECT_EQ(form->settingsPager()->caption(form->settingsPager()->currentIndex()),
              QStringLiteral("Settings"));
    EXPECT_EQ(form->focusWidget(), edit);
    // The whole bad entry is selected, so typing replaces it.
    EXPECT_EQ(edit->selectedText(), QStringLiteral("12x"));
    // A refused run draws nothing on any chart.
    for (TResultChart* c : form->resultPages()->charts())
        EXPECT_EQ(c->graphCount(), 0) << c->objectName().toStdString();
}

}  // namespace
