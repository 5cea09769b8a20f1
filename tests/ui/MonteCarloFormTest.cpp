// The main window, headless: enabling rules, refused settings, runs on the charts, Clear All,
// "Startup.ini", the file pickers, the sample folder, the actions shared by menu items and
// buttons, and the commands not built yet.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "WindowTestFixture.h"
#include "settings/ControlNames.h"
#include "support/ControlNamePrint.h"
#include "support/PerformanceFileWriter.h"
#include "support/RunWait.h"
#include "ui/charts/ResultChart.h"
#include "ui/commands/FilePickers.h"
#include "ui/dialogs/AVMessageDlgForm.h"
#include "ui/support/DirectoryControl.h"
#include "ui/support/SamplePositions.h"
#include "ui/window/MonteCarloForm.h"
#include "ui/window/ResultChartsPanel.h"
#include "ui/window/SettingsPager.h"
#include "ui/window/SettingsPanel.h"

namespace {

// The seven charts whose horizontal axis is the percentile, 0 to 100. The run tests walk this list
// to check that each run adds exactly one graph per chart, with one point per trial.
const QLatin1String kPercentileCharts[] = {
    Ctl::Chart_EquityDistribution, Ctl::Chart_ProfitDistribution, Ctl::Chart_MaxDD_Dist,
    Ctl::Chart_MaxDDPct_Dist,      Ctl::Chart_MaxWinRun,          Ctl::Chart_MaxLoseRun,
    Ctl::Chart_WorstEquity};

// Fixture for the main-window tests. The base class supplies what these tests use: shownForm(),
// waitForRun(), the recorded message boxes in m_messages and the temporary documents folder
// m_docs.
class MonteCarloFormTest : public TWindowTest {
  protected:
    // Finds a control by object name and clicks it as the user would, so the form's own signal
    // handlers run. The ASSERT returns only from this helper, not from the calling test, so a
    // missing or non-button control fails the test and that test keeps going.
    static void click(TMonteCarloForm& form, QLatin1String name) {
        auto* b = qobject_cast<QAbstractButton*>(form.control(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }

    // The data folder as the process-wide directory singleton sees it. The form creates its
    // "Settings" and "Positions" subfolders there, and the file pickers fall back to it.
    static QString dataFolder() { return TDirectoryControl::Instance().DataFolder(); }
};

// Checks the form as the constructor leaves it, before any show: title, data folders, the starting
// pages, every result tab with its chart and axis captions, and the whole menu bar.
TEST_F(MonteCarloFormTest, CreationBuildsPagesChartsMenuAndDataFolders) {
    TMonteCarloForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Varsolo"));
    // FirstShow() is still true because the form has not been shown; the enabling rules and chart
    // switches wait for that first show.
    EXPECT_TRUE(form.FirstShow());
    for (const char* sub : {"/Settings", "/Positions"}) {
        EXPECT_TRUE(QFileInfo(dataFolder() + QLatin1String(sub)).isDir()) << sub;
    }
    // The result tabs start on the settings tab, and the settings pager starts on its "Data
    // Source" page.
    EXPECT_EQ(form.resultPages()->currentWidget()->objectName(), QString(Ctl::TabSheet_Setup));
    EXPECT_EQ(form.settingsPager()->caption(form.settingsPager()->currentIndex()),
              QStringLiteral("Data Source"));

    struct Page {
        QLatin1String page;
        const char* caption;
        QLatin1String chart;  // null on a page without a chart
        const char* title;
        const char* bottom;
        const char* left;
    };
    // One entry per result tab, in tab order. The first three tabs hold no chart, so their chart
    // field is null and the loop expects no TResultChart under them.
    const Page pages[] = {
        {Ctl::TabSheet_Setup, "Settings", nullptr, nullptr, nullptr, nullptr},
        {Ctl::TabSheet_Summary, "Summary", nullptr, nullptr, nullptr, nullptr},
        {Ctl::TabSheet_Sweep, "Sweep", nullptr, nullptr, nullptr, nullptr},
        {Ctl::TabSheet_EquityDist, "Equity", Ctl::Chart_EquityDistribution,
         "Terminal Equity Distribution", "Percentile", "Terminal Equity Level ($)"},
        {Ctl::TabSheet_ProfitDist, "Profit", Ctl::Chart_ProfitDistribution,
         "Terminal Profit Distribution", "Percentile", "Terminal Profit Level ($)"},
        {Ctl::TabSheet_MaxDD_Dist, "Max DD$", Ctl::Chart_MaxDD_Dist,
         "MAximum Drawdown ($) Distribution", "Percentile", "Maximum Drawdown ($)"},
        {Ctl::TabSheet_MaxDDPct_Dist, "Max DD%", Ctl::Chart_MaxDDPct_Dist,
         "Maximum Drawdown (%) Distribution", "Percentile", "Maximum Drawdown (%)"},
        {Ctl::TabSheet_EquityCurve, "Equity Curves", Ctl::Chart_EquityCurves, "Equity Curves",
         "Trades", "Total Equity"},
        {Ctl::TabSheet_EquityBands, "Equity Bands", Ctl::Chart_EquityBands, "Equity Bands",
         "Positions", "Equity ($)"},
        {Ctl::TabSheet_MaxWinRun, "Max Win Runs", Ctl::Chart_MaxWinRun,
         "Maximum Consecutive Winning Positions Distribution", "Percentile", "Maximum Win Run"},
        {Ctl::TabSheet_MaxLoseRun, "Max Loss Runs", Ctl::Chart_MaxLoseRun,
         "Maximum Consecutive Losing Positions Distribution", "Percentile", "Maximum Loss Run"},
        {Ctl::TabSheet_WorstEquity, "Worst Equity", Ctl::Chart_WorstEquity,
         "Worst Equity Level ($) Distribution", "Percentile", "Worst Equity Level ($)"},
        {Ctl::TabSheet_OriginalPos_Dist, "Position Data", Ctl::Chart_OriginalPos_Dist,
         "Input Position Data Profit/Loss ($) Distribution", "Return Per Unit Position ($)",
         "Times Happened"},
    };
    // The count check comes first, so a tab added or removed fails here before the loop indexes
    // past the end of the table.
    QTabWidget* tabs = form.resultPages();
    ASSERT_EQ(tabs->count(), static_cast<int>(std::size(pages)));
    for (int i = 0; i < tabs->count(); ++i) {
        const Page& p = pages[i];
        EXPECT_EQ(tabs->widget(i)->objectName(), QLatin1String(p.page));
        EXPECT_EQ(tabs->tabText(i), QLatin1String(p.caption));
        // findChild searches the whole subtree of the tab page, so the chart need not be a direct
        // child of the page.
        auto* chart = tabs->widget(i)->findChild<TResultChart*>();
        if (p.chart.isNull()) {
            EXPECT_EQ(chart, nullptr);
            continue;
        }
        ASSERT_NE(chart, nullptr) << p.page;
        EXPECT_EQ(chart->objectName(), QLatin1String(p.chart));
        EXPECT_EQ(chart->titleText(), QString::fromUtf8(p.title));
        EXPECT_EQ(chart->xAxis->label(), QString::fromUtf8(p.bottom));
        EXPECT_EQ(chart->yAxis->label(), QString::fromUtf8(p.left));
        // Percentile charts: 0 to 100 with a mark every 5.
        const bool percentile = QLatin1String(p.bottom) == QLatin1String("Percentile");
        // Only percentile charts use QCustomPlot's fixed-step ticker. dynamicCast yields null for
        // any other ticker, so the EXPECT ties "has a fixed ticker" to "bottom axis reads
        // Percentile" in both directions.
        auto fixed = chart->xAxis->ticker().dynamicCast<QCPAxisTickerFixed>();
        EXPECT_EQ(!fixed.isNull(), percentile) << p.chart;
        if (percentile && fixed) {
            EXPECT_DOUBLE_EQ(fixed->tickStep(), 5.0);
            EXPECT_DOUBLE_EQ(chart->xAxis->range().lower, 0.0);
            EXPECT_DOUBLE_EQ(chart->xAxis->range().upper, 100.0);
        }
    }

    // The menu bar: object names in order, "-" for a separator, then each item's caption.
    struct Menu {
        QLatin1String name;
        const char* caption;
        std::vector<std::pair<QLatin1String, const char*>> items;
    };
    // The expected menu bar after its hidden first entry. Each item pairs an object name with its
    // caption, and the name "-" stands for a separator; separators are checked only with
    // isSeparator().
    const std::vector<Menu> menus = {
        {Ctl::File1,
         "File",
         {{Ctl::Open1, "Open ..."},
          {Ctl::Save1, "Save"},
          {Ctl::SaveAs1, "Save As ..."},
          {Ctl::RecentFiles1, "Recent Files"},
          {QLatin1String("-"), ""},
          {Ctl::PrinterSetup1, "Printer Setup ..."},
          {Ctl::Print1, "Print Chart"},
          {QLatin1String("-"), ""},
          {Ctl::SaveChartAs1, "Save Chart As ..."},
          {Ctl::CopyChartToClipboard1, "Copy Chart To Clipboard"},
          {QLatin1String("-"), ""},
          {Ctl::Exi1, "Exit"}}},
        {Ctl::Simulation1,
         "Simulation",
         {{Ctl::Start1, "Start"},
          {Ctl::Clear1, "Clear All"},
          {QLatin1String("-"), ""},
          {Ctl::Sweep1, "Sweep ..."}}},
        {Ctl::Chart1,
         "Chart",
         {{Ctl::MI_Showtitle, "Show Title"},
          {Ctl::MI_ShowLegend, "Show Legend"},
          {Ctl::MI_LegendOutside, "Legend Outside Plot"},
          {Ctl::MI_TranslucentCurves, "Translucent Equity Curves"}}},
        {Ctl::Menu_Tool,
         "Tool",
         {{Ctl::ConvertCorvantisSystemPerformanceFile1,
           "Import Corvantis System Performance File ..."},
          {Ctl::ImportCorvantisChartSystemPositionsData1,
           "Import Corvantis Chart / System Positions Data ..."}}},
        {Ctl::Help1,
         "Help",
         {{Ctl::Content1, "Content"},
          {QLatin1String("-"), ""},
          {Ctl::ArdenvaleHomePage1, "Ardenvale Home Page"},
          {Ctl::About1, "About Varsolo ..."}}},
    };
    const QList<QAction*> bar = form.menuBar()->actions();
    // The +1 is a leading top-level action named MM_XP with the text "*", which must exist but
    // stay invisible.
    ASSERT_EQ(bar.size(), static_cast<qsizetype>(menus.size() + 1));
    EXPECT_EQ(bar[0]->objectName(), QString(Ctl::MM_XP));
    EXPECT_EQ(bar[0]->text(), QStringLiteral("*"));
    EXPECT_FALSE(bar[0]->isVisible());
    for (std::size_t m = 0; m < menus.size(); ++m) {
        QAction* top = bar[static_cast<qsizetype>(m + 1)];
        EXPECT_EQ(top->objectName(), QLatin1String(menus[m].name));
        // The mnemonic marker is not part of what the user reads.
        EXPECT_EQ(top->text().remove(QLatin1Char('&')), QLatin1String(menus[m].caption));
        ASSERT_NE(top->menu(), nullptr) << menus[m].name;
        const QList<QAction*> items = top->menu()->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(menus[m].items.size())) << menus[m].name;
        for (qsizetype i = 0; i < items.size(); ++i) {
            // Unpacks the expected (object name, caption) pair for the menu item at the same
            // position.
            const auto& [name, caption] = menus[m].items[static_cast<std::size_t>(i)];
            if (QLatin1String(name) == QLatin1String("-")) {
                EXPECT_TRUE(items[i]->isSeparator()) << menus[m].name << " " << i;
                continue;
            }
            EXPECT_EQ(items[i]->objectName(), QLatin1String(name));
            EXPECT_EQ(items[i]->text().remove(QLatin1Char('&')), QLatin1String(caption));
            // Only items in the Chart menu are checkable. Every item in the other four menus must
            // be a plain command.
            EXPECT_EQ(items[i]->isCheckable(), QLatin1String(menus[m].name) == Ctl::Chart1) << name;
            // Of the switches only the translucent equity curves start on.
            EXPECT_EQ(items[i]->isChecked(), QLatin1String(name) == Ctl::MI_TranslucentCurves)
                << name;
        }
    }
}

// The chart switches from the startup file and the enabling rules are applied on the first show
// only, not at construction and not on later shows.
TEST_F(MonteCarloFormTest, FirstShowAppliesEnablingAndChartSwitchesOnlyOnce) {
    {
        // Writes the window-state file before the form exists, so the constructor reads the title
        // and legend switches as on (only "T" counts as true).
        ASSERT_TRUE(QDir().mkpath(dataFolder()));
        QFile ini(TMonteCarloForm::WindowStatePath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("Chart_Title=T\r\nChart_Legend=T\r\n");
    }
    // Just after construction every control is still enabled, and no chart shows a title yet
    // although the file asked for titles.
    TMonteCarloForm form;
    // As created: every sizing and data-source control enabled, the switches not yet applied.
    for (QLatin1String name : {Ctl::Edit_Sizing_Margin, Ctl::Edit_Chart, Ctl::Button_BrowseFile}) {
        EXPECT_TRUE(form.settingsPanel()->isControlEnabled(QLatin1String(name))) << name;
    }
    for (TResultChart* c : form.resultPages()->charts()) EXPECT_FALSE(c->isTitleShown());

    // processEvents lets the show event reach the form, where the first-show setup runs and clears
    // FirstShow().
    form.show();
    QApplication::processEvents();
    EXPECT_FALSE(form.FirstShow());
    // After the first show, the sizing edit, the chart edit and the file browse button are
    // disabled, while the fixed-size edit and the winners edit stay enabled. The default sizing
    // model and default data source have taken effect.
    for (QLatin1String name : {Ctl::Edit_Sizing_Margin, Ctl::Edit_Chart, Ctl::Button_BrowseFile}) {
        EXPECT_FALSE(form.settingsPanel()->isControlEnabled(QLatin1String(name))) << name;
    }
    for (QLatin1String name : {Ctl::Edit_Sizing_Fixed, Ctl::Edit_Winners}) {
        EXPECT_TRUE(form.settingsPanel()->isControlEnabled(QLatin1String(name))) << name;
    }
    int legends = 0;
    for (TResultChart* c : form.resultPages()->charts()) {
        EXPECT_TRUE(c->isTitleShown()) << c->objectName().toStdString();
        // Legends are counted on the seven percentile charts only, so the 7 below means every one
        // of them took the legend switch from the file.
        if (c->kind() == TResultChart::Kind::Percentile) legends += c->isLegendShown() ? 1 : 0;
    }
    EXPECT_EQ(legends, 7);

    // A later show sets nothing up again.
    form.hide();
    // setChecked emits toggled but not triggered. The charts are left as they are, and the menu
    // item now disagrees with them.
    form.menuItem(Ctl::MI_Showtitle)->setChecked(false);
    form.settingsPanel()->setControlEnabled(Ctl::Edit_Chart, true);
    // If a later show re-ran the setup, Edit_Chart would be disabled again and the unchecked title
    // item would hide the titles. Both staying as they are shows that the second show does
    // nothing.
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.settingsPanel()->isControlEnabled(Ctl::Edit_Chart));
    for (TResultChart* c : form.resultPages()->charts()) EXPECT_TRUE(c->isTitleShown());
}

// Each data-source radio button enables exactly the controls in its own group and disables those
// of every other group.
TEST_F(MonteCarloFormTest, DataSourceEnablesExactlyItsOwnControls) {
    auto form = shownForm();
    struct Source {
        QLatin1String radio;
        std::vector<QLatin1String> controls;
    };
    // The four sources and the controls each one owns. A control appears under exactly one source,
    // so "enabled" must match "its source is the chosen one".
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
    for (const Source& chosen : sources) {
        click(*form, chosen.radio);
        for (const Source& s : sources) {
            // Entries are compared by address, so the check is true only for the entry that was
            // just clicked.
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

// Same rule for the sizing models: the chosen radio button enables only its own labels and edits.
TEST_F(MonteCarloFormTest, SizingModelEnablesExactlyItsOwnPairs) {
    auto form = shownForm();
    struct Model {
        QLatin1String radio;
        std::vector<QLatin1String> controls;
    };
    // Each sizing model with its labels and edits. As in the data-source test, no control is
    // listed under two models.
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
        // The first model is the default after the first show, so walking the list backwards makes
        // the first click switch models.
        click(*form, it->radio);
        for (const Model& m : models) {
            EXPECT_EQ(form->settingsPanel()->isChecked(QLatin1String(m.radio)), &m == &*it);
            for (QLatin1String c : m.controls) {
                EXPECT_EQ(form->settingsPanel()->isControlEnabled(QLatin1String(c)), &m == &*it)
                    << "after " << it->radio << ": " << c;
            }
        }
    }
}

// Each option checkbox toggles its dependent edits, and for the cut options a caption label that
// is never disabled.
TEST_F(MonteCarloFormTest, CheckBoxesEnableTheirEditsButNotTheirCaptions) {
    auto form = shownForm();
    struct Box {
        QLatin1String box;
        std::vector<QLatin1String> follows;
        QLatin1String staysEnabled;
    };
    // staysEnabled is null for the boxes that have no such caption. The seed box controls its
    // label as well as its edit.
    const std::vector<Box> boxes = {
        {Ctl::CB_CutBestWinners, {Ctl::Edit_CutWinnerPct}, Ctl::Label14},
        {Ctl::CB_CutWorstLosers, {Ctl::Edit_CutLoserPct}, Ctl::Label15},
        {Ctl::CB_TransactionCost, {Ctl::Edit_UnitTransactionCost}, nullptr},
        {Ctl::CB_PriceMultiple, {Ctl::Edit_UnitValue}, nullptr},
        {Ctl::CB_UseRandomSeed, {Ctl::Label_SeedValue, Ctl::Edit_SeedValue}, nullptr},
    };
    for (const Box& b : boxes) {
        // Every box starts unchecked, so the first click checks it and enables its controls, and
        // the second unchecks it and disables them again. The ASSERT stops the test if that
        // starting state is wrong.
        for (bool expected : {true, false}) {
            click(*form, b.box);
            ASSERT_EQ(form->settingsPanel()->isChecked(QLatin1String(b.box)), expected);
            for (QLatin1String c : b.follows) {
                EXPECT_EQ(form->settingsPanel()->isControlEnabled(QLatin1String(c)), expected)
                    << b.box << " " << c;
            }
            if (!b.staysEnabled.isNull()) {
                EXPECT_TRUE(form->settingsPanel()->isControlEnabled(QLatin1String(b.staysEnabled)));
            }
        }
    }
}

// A trials value that is not an integer stops the run before anything is drawn. The form reports
// it and leads the user to the edit.
TEST_F(MonteCarloFormTest, RefusedSettingShowsItsMessageAndFocusesItsEdit) {
    auto form = shownForm();
    // Moves both page controls away from the edit, so the later checks show the form switching
    // back to it.
    form->settingsPager()->setCurrentIndex(0);
    form->resultPages()->setCurrentIndex(3);
    form->settingsPanel()->setControlText(Ctl::Edit_Trials, QStringLiteral("12x"));

    click(*form, Ctl::Button_Start);
    // waitForRun returns once the form is idle again; here the run is refused during validation,
    // so no trial executes.
    waitForRun(*form);

    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("Trials must be integer"));
    EXPECT_EQ(m_messages[0].kind, MessageKind::Error);
    // Exactly one box, an error with only the Abort button, as recorded by the fixture's message
    // hook.
    EXPECT_EQ(m_messages[0].buttons, MsgButton::Abort);

    auto* edit = qobject_cast<QLineEdit*>(form->control(Ctl::Edit_Trials));
    // The result tabs return to the settings tab and the pager to its "Settings" page, the page
    // holding Edit_Trials. The edit gets focus with its whole text selected, so typing replaces
    // the bad value.
    EXPECT_EQ(form->resultPages()->currentWidget()->objectName(), QString(Ctl::TabSheet_Setup));
    EXPECT_EQ(form->settingsPager()->caption(form->settingsPager()->currentIndex()),
              QStringLiteral("Settings"));
    EXPECT_EQ(form->focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("12x"));
    // No chart got a graph, which shows the run stopped before drawing.
    for (TResultChart* c : form->resultPages()->charts())
        EXPECT_EQ(c->graphCount(), 0) << c->objectName().toStdString();
}

// Traces a full run through the charts, the axis fitting, legend placement, a second identical
// run, and Clear All.
TEST_F(MonteCarloFormTest, RunsAccumulateAndClearAllEmptiesEveryChart) {
    auto form = shownForm();
    form->settingsPanel()->setControlText(Ctl::Edit_Trials, QStringLiteral("40"));
    form->settingsPanel()->setControlText(Ctl::Edit_Trades, QStringLiteral("25"));
    // Both boxes start unchecked, so one click turns on the fixed random seed (which makes two
    // runs identical) and the equity curves.
    click(*form, Ctl::CB_UseRandomSeed);
    click(*form, Ctl::CB_EquityCurves_Enable);

    click(*form, Ctl::Button_Start);
    waitForRun(*form);
    ASSERT_TRUE(m_messages.empty()) << m_messages[0].text.toStdString();
    // The bar shows the last trial index over the trial count, in integer arithmetic: 39 * 100 /
    // 40 = 3900 / 40 = 97.5, truncated to 97. It does not reach 100.
    EXPECT_EQ(form->progressBar()->value(), 97);  // 39 * 100 / 40

    TResultChart* equity = form->resultPages()->chart(Ctl::Chart_EquityDistribution);
    TResultChart* profit = form->resultPages()->chart(Ctl::Chart_ProfitDistribution);
    TResultChart* histogram = form->resultPages()->chart(Ctl::Chart_OriginalPos_Dist);
    TResultChart* curves = form->resultPages()->chart(Ctl::Chart_EquityCurves);
    for (QLatin1String name : kPercentileCharts) {
        TResultChart* c = form->resultPages()->chart(name);
        ASSERT_EQ(c->graphCount(), 1) << name;
        // One point per trial: 40 trials give 40 points on each percentile chart.
        EXPECT_EQ(c->graph(0)->dataCount(), 40) << name;
        EXPECT_TRUE(c->graph(0)->name().startsWith(QStringLiteral("Run "))) << name;
        EXPECT_DOUBLE_EQ(c->xAxis->range().lower, 0.0);
        EXPECT_DOUBLE_EQ(c->xAxis->range().upper, 100.0);
    }
    // The profit curve is the equity curve less the starting capital.
    EXPECT_DOUBLE_EQ(profit->graph(0)->data()->at(39)->value,
                     equity->graph(0)->data()->at(39)->value - 10000.0);
    // Point i sits at i / trials * 100, so the last of 40 points is at 39 / 40 * 100 = 97.5, never
    // at 100.
    EXPECT_DOUBLE_EQ(equity->graph(0)->data()->at(39)->key, 39.0 / 40.0 * 100.0);
    // The value axis is fitted to the curve with a fiftieth of its span on both sides.
    const double lo = equity->graph(0)->data()->at(0)->value;
    const double hi = equity->graph(0)->data()->at(39)->value;
    // Example: lo 9000 and hi 14000 give a span of 5000 and a margin of 5000 / 50 = 100, so the
    // axis runs from 8900 to 14100.
    EXPECT_DOUBLE_EQ(equity->yAxis->range().lower, lo - (hi - lo) / 50);
    EXPECT_DOUBLE_EQ(equity->yAxis->range().upper, hi + (hi - lo) / 50);

    ASSERT_EQ(histogram->graphCount(), 1);
    // The histogram's bottom caption gains a count of entries after a run. It is kept here to show
    // below that Clear All leaves it alone.
    const QString caption = histogram->xAxis->label();
    EXPECT_TRUE(
        caption.startsWith(QStringLiteral("Return Per Unit Position ($)  [# of Entries = ")))
        << caption.toStdString();
    // The histogram's value axis gets its margin above only.
    {
        bool found = false;
        // getValueRange reports the smallest and largest count. The axis starts exactly at the
        // smallest and adds the span / 50 margin only above.
        const QCPRange counts = histogram->graph(0)->getValueRange(found);
        ASSERT_TRUE(found);
        EXPECT_DOUBLE_EQ(histogram->yAxis->range().lower, counts.lower);
        EXPECT_DOUBLE_EQ(histogram->yAxis->range().upper,
                         counts.upper + (counts.upper - counts.lower) / 50);
    }

    // A shown legend leaves every point of the curve visible.
    form->menuItem(Ctl::MI_ShowLegend)->trigger();
    // For each percentile chart, no data point's pixel position may fall inside the legend's box,
    // so the legend never hides part of the curve.
    for (QLatin1String name : kPercentileCharts) {
        TResultChart* c = form->resultPages()->chart(name);
        // The chart is brought to the front and events are processed so that it has its real size.
        // The replot then computes the legend rectangle and the pixel mapping from that size.
        form->resultPages()->setCurrentWidget(c->parentWidget());
        QApplication::processEvents();
        c->replot();
        ASSERT_TRUE(c->legend->visible()) << name;
        const QRect box = c->legend->outerRect();
        ASSERT_FALSE(box.isEmpty()) << name;
        for (int i = 0; i < c->graph(0)->dataCount(); ++i) {
            const auto d = c->graph(0)->data()->at(i);
            const QPointF at(c->xAxis->coordToPixel(d->key), c->yAxis->coordToPixel(d->value));
            EXPECT_FALSE(QRectF(box).contains(at)) << name << " point " << i;
        }
    }

    // One curve per trial, and the run's median.
    ASSERT_EQ(curves->curveCount(), 40u);
    EXPECT_EQ(curves->seriesCount(), 40);
    EXPECT_EQ(curves->graphCount(), 1);
    // Every curve starts at the starting capital, so the first point of the first curve is 10000.
    EXPECT_DOUBLE_EQ(curves->curveSets().front()->curve(0)[0], 10000.0);

    // Second run with the same seed: a second, identical curve per chart; one histogram.
    form->menuItem(Ctl::Start1)->trigger();
    waitForRun(*form);
    for (QLatin1String name : kPercentileCharts) {
        TResultChart* c = form->resultPages()->chart(name);
        ASSERT_EQ(c->graphCount(), 2) << name;
        // Runs are told apart by colour. With the same seed, the second run's values match the
        // first point for point.
        EXPECT_NE(c->graph(0)->pen().color(), c->graph(1)->pen().color()) << name;
        for (int i = 0; i < 40; ++i) {
            EXPECT_DOUBLE_EQ(c->graph(0)->data()->at(i)->value, c->graph(1)->data()->at(i)->value);
        }
    }
    // The histogram of the input positions is replaced on each run, not added to, so it stays at
    // one graph while the other charts hold two.
    EXPECT_EQ(histogram->graphCount(), 1);
    EXPECT_EQ(curves->curveCount(), 80u);
    EXPECT_EQ(curves->graphCount(), 2);

    // The axis range is saved before clearing, to show that Clear All removes plottables but does
    // not refit or reset the axes.
    const QCPRange equityRange = equity->yAxis->range();
    form->menuItem(Ctl::Clear1)->trigger();
    // plottableCount covers graphs and any other plottables, so every chart must be completely
    // empty.
    for (TResultChart* c : form->resultPages()->charts())
        EXPECT_EQ(c->plottableCount(), 0) << c->objectName().toStdString();
    // Clearing leaves the axes and the histogram caption alone.
    EXPECT_EQ(histogram->xAxis->label(), caption);
    EXPECT_DOUBLE_EQ(equity->yAxis->range().lower, equityRange.lower);
    EXPECT_DOUBLE_EQ(equity->yAxis->range().upper, equityRange.upper);
}

// A positions file whose lines are mostly not numbers still runs, with a warning naming the
// regional decimal separator in the status bar; the next run without one clears it.
TEST_F(MonteCarloFormTest, SkippedLinesWarningGoesToTheStatusBar) {
    // Smaller run sizes keep the two runs of this test short.
    auto form = shownForm();
    form->settingsPanel()->setControlText(Ctl::Edit_Trials, QStringLiteral("20"));
    form->settingsPanel()->setControlText(Ctl::Edit_Trades, QStringLiteral("10"));
    click(*form, Ctl::RB_Position_File);
    // The source-tree fixture has five lines, three of which are not numbers.
    form->settingsPanel()->setControlText(
        Ctl::Edit_PosFile,
        QStringLiteral(VARSOLO_SOURCE_DIR "/tests/cli/fixtures/mostly-text-positions.txt"));
    click(*form, Ctl::Button_Start);
    waitForRun(*form);
    ASSERT_TRUE(m_messages.empty()) << m_messages[0].text.toStdString();
    const QString warning = form->statusBar()->currentMessage();
    EXPECT_TRUE(warning.startsWith(QStringLiteral("Warning: 3 of 5 lines")))
        << warning.toStdString();
    // The warning quotes the decimal point of the system locale, so the check holds whatever the
    // machine's regional settings are.
    EXPECT_TRUE(warning.contains(QStringLiteral("\"%1\"").arg(QLocale::system().decimalPoint())));

    // A run without a warning says only what it did.
    click(*form, Ctl::RB_Position_StaticModel);
    click(*form, Ctl::Button_Start);
    waitForRun(*form);
    const QString line = form->statusBar()->currentMessage();
    EXPECT_TRUE(line.startsWith(QStringLiteral("20 trials x 10 positions in ")))
        << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("Warning"))) << line.toStdString();
}

// The bands chart's legend is the key to its shading and shows whatever the menu says.
TEST_F(MonteCarloFormTest, ChartMenuShowsTitlesOnAllAndLegendsOnSevenCharts) {
    // The bands chart always shows its legend, whatever the menu says. Before any trigger, no
    // chart shows a title and only the bands chart shows a legend.
    auto form = shownForm();
    TResultChart* bands = form->resultPages()->chart(Ctl::Chart_EquityBands);
    for (TResultChart* c : form->resultPages()->charts()) {
        EXPECT_FALSE(c->isTitleShown());
        EXPECT_EQ(c->isLegendShown(), c == bands) << c->objectName().toStdString();
    }
    form->menuItem(Ctl::MI_Showtitle)->trigger();
    form->menuItem(Ctl::MI_ShowLegend)->trigger();
    int legends = 0;
    for (TResultChart* c : form->resultPages()->charts()) {
        EXPECT_TRUE(c->isTitleShown()) << c->objectName().toStdString();
        // The bands chart is left out of the count, so the 7 counts the legends that the menu item
        // switched on.
        if (c != bands) legends += c->isLegendShown() ? 1 : 0;
    }
    EXPECT_EQ(legends, 7);
    // The curves chart and the position-data histogram never take the legend switch.
    EXPECT_FALSE(form->resultPages()->chart(Ctl::Chart_EquityCurves)->isLegendShown());
    EXPECT_FALSE(form->resultPages()->chart(Ctl::Chart_OriginalPos_Dist)->isLegendShown());

    // A second trigger of each item undoes the first and returns every chart to its starting
    // state.
    form->menuItem(Ctl::MI_Showtitle)->trigger();
    form->menuItem(Ctl::MI_ShowLegend)->trigger();
    for (TResultChart* c : form->resultPages()->charts()) {
        EXPECT_FALSE(c->isTitleShown());
        EXPECT_EQ(c->isLegendShown(), c == bands) << c->objectName().toStdString();
    }
}

// Position, size and the chart switches are written to the startup file on close and read back by
// the next form's constructor. The parser is lenient about bad values.
TEST_F(MonteCarloFormTest, WindowStateRoundTripsThroughStartupIni) {
    const QString ini = TMonteCarloForm::WindowStatePath();
    {
        auto form = shownForm();
        // With no startup file the form sits at the origin.
        EXPECT_EQ(form->pos(), QPoint(0, 0));  // no file yet
        form->move(17, 41);
        form->resize(780, 520);
        form->menuItem(Ctl::MI_ShowLegend)->trigger();
        // Closing the form writes the file.
        form->close();
    }
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // The file is plain key=value lines ending in CRLF, in this order: window left, top, width and
    // height, then the two switches as "T" or "F". The title switch was never triggered and is
    // saved as "F".
    EXPECT_TRUE(
        bytes.startsWith("Window_Left=17\r\nWindow_Top=41\r\nWindow_Width=780\r\n"
                         "Window_Height=520\r\nChart_Title=F\r\nChart_Legend=T\r\n"))
        << bytes.toStdString();
    {
        // A form constructed without being shown already has the saved geometry and switch states.
        TMonteCarloForm form;
        EXPECT_EQ(form.pos(), QPoint(17, 41));
        EXPECT_EQ(form.size(), QSize(780, 520));
        EXPECT_FALSE(form.menuItem(Ctl::MI_Showtitle)->isChecked());
        EXPECT_TRUE(form.menuItem(Ctl::MI_ShowLegend)->isChecked());
    }
    // Bad numbers count as 0, which the minimum size turns into the minimum; a place off every
    // screen and a size beyond it are fitted to the screen; only "T" is true; keys are found
    // without regard to case and the first one wins.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The lowercase key comes first, so its -5000 wins over the later 99. "abc" counts as 0 and
    // the minimum width replaces it. 100000 is cut to the screen height. "t" is not "T", so the
    // title stays off. The all-caps legend key still matches.
    file.write(
        "window_left=-5000\r\nWindow_Top=12\r\nWindow_Width=abc\r\nWindow_Height=100000\r\n"
        "Window_Left=99\r\nChart_Title=t\r\nCHART_LEGEND=T\r\n");
    file.close();
    TMonteCarloForm form;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Both coordinates are expected at the available area's top-left corner: the left is off
    // screen, and a window as tall as the area can only start at its top.
    EXPECT_EQ(form.pos(), QPoint(screen.left(), screen.top()));
    EXPECT_EQ(form.width(), form.minimumWidth());
    // The height may not drop below the form's minimum even when the screen is shorter.
    EXPECT_EQ(form.height(), std::max(screen.height(), form.minimumHeight()));
    EXPECT_FALSE(form.menuItem(Ctl::MI_Showtitle)->isChecked());
    EXPECT_TRUE(form.menuItem(Ctl::MI_ShowLegend)->isChecked());
}

// Each browse button opens its dialog in a folder taken from the edit's current text, with
// fallbacks, and writes the answer back unless the dialog was cancelled.
TEST_F(MonteCarloFormTest, FilePickersStartInTheRightFolderWithTheOldName) {
    auto form = shownForm();
    struct Seen {
        QString title;
        QString folder;
        QStringList selected;
    } seen;
    QString answer;
    // The runner replaces showing the dialog. It records how the dialog was set up and returns the
    // prepared answer, where an empty string stands for Cancel.
    form->filePickers()->setFileDialogRunner([&](QFileDialog& dlg) {
        seen = {dlg.windowTitle(), dlg.directory().absolutePath(), dlg.selectedFiles()};
        return answer;
    });

    // A folder that is gone: the data folder's "Positions" with the old name filled in.
    form->settingsPanel()->setControlText(Ctl::Edit_PosFile, QStringLiteral("/gone/away/old.txt"));
    answer = QStringLiteral("/somewhere/new.txt");
    form->filePickers()->Button_BrowseFileClick();
    EXPECT_EQ(seen.title, QStringLiteral("Open Position Text File"));
    EXPECT_EQ(seen.folder, dataFolder() + QStringLiteral("/Positions"));
    ASSERT_EQ(seen.selected.size(), 1);
    EXPECT_TRUE(seen.selected[0].endsWith(QStringLiteral("/old.txt")));
    EXPECT_EQ(form->settingsPanel()->controlText(Ctl::Edit_PosFile), answer);

    // An existing folder is kept; a cancelled dialog changes nothing.
    form->settingsPanel()->setControlText(Ctl::Edit_SysPerformance, m_docs.path() + "/sys.vsp");
    // An empty answer means Cancel, and the edit must keep its old text.
    answer.clear();
    form->filePickers()->Button_BrowsePerformanceClick();
    EXPECT_EQ(seen.title, QStringLiteral("Open System Performance File"));
    EXPECT_EQ(seen.folder, m_docs.path());
    EXPECT_EQ(form->settingsPanel()->controlText(Ctl::Edit_SysPerformance),
              m_docs.path() + "/sys.vsp");

    // No folder part: the data folder.
    form->settingsPanel()->setControlText(Ctl::Edit_SysPerformance, QStringLiteral("sys.vsp"));
    form->filePickers()->Button_BrowsePerformanceClick();
    EXPECT_EQ(seen.folder, dataFolder());
}

// Each listed button is bound to its menu action: a click triggers the action once, and the button
// follows the action's enabled state.
TEST_F(MonteCarloFormTest, MenuItemAndButtonShareOneAction) {
    auto form = shownForm();
    form->settingsPanel()->setControlText(Ctl::Edit_Trials, QStringLiteral("20"));
    form->settingsPanel()->setControlText(Ctl::Edit_Trades, QStringLiteral("10"));
    struct Shared {
        QLatin1String item;
        QLatin1String button;
        const char* caption;
    };
    // Order matters: Start draws a run that Clear then removes, and the run leaves the Summary
    // page in front for Print and Copy.
    const Shared shared[] = {
        {Ctl::Start1, Ctl::Button_Start, "Start"},
        {Ctl::Clear1, Ctl::Button_Clear, "Clear All"},
        {Ctl::Print1, Ctl::Button_Print, "Print Chart"},
        {Ctl::CopyChartToClipboard1, Ctl::Button_Copy2Clipboard, "Copy Chart"},
    };
    for (const Shared& s : shared) {
        QAction* action = form->menuItem(s.item);
        auto* button = qobject_cast<QPushButton*>(form->control(s.button));
        ASSERT_NE(action, nullptr) << s.item.data();
        ASSERT_NE(button, nullptr) << s.button.data();
        EXPECT_EQ(button->text(), QLatin1String(s.caption));
        QSignalSpy triggered(action, &QAction::triggered);
        button->click();
        // waitForRun is called after each click. It matters only after Start; after the other
        // commands it has no run to wait for.
        waitForRun(*form);
        EXPECT_EQ(triggered.count(), 1) << s.button.data();

        // A disabled command is disabled on both, and its button runs nothing.
        action->setEnabled(false);
        EXPECT_FALSE(button->isEnabled()) << s.button.data();
        button->click();
        EXPECT_EQ(triggered.count(), 1) << s.button.data();
        action->setEnabled(true);
        EXPECT_TRUE(button->isEnabled()) << s.button.data();
    }
    // The clicks ran the commands themselves: one run drawn and cleared, and with the
    // Summary page in front (the run brought it there from the settings), the print and copy
    // messages.
    EXPECT_EQ(form->resultPages()->chart(Ctl::Chart_EquityDistribution)->graphCount(), 0);
    // Clear All leaves the progress bar alone: 19 * 100 / 20 = 95 from the 20-trial run is still
    // shown.
    EXPECT_EQ(form->progressBar()->value(), 95);  // 19 * 100 / 20
    ASSERT_EQ(m_messages.size(), 2u);
    // The Summary page has no chart, so Print and Copy each report that instead of acting. That
    // makes two messages, and Start and Clear show none.
    EXPECT_EQ(m_messages[0].text, QStringLiteral("No chart on active page"));
    EXPECT_EQ(m_messages[1].text, QStringLiteral("No chart on active page"));
}

// The import command asks for a source performance file and then a target, and writes the closed
// positions as one number per line.
TEST_F(MonteCarloFormTest, ImportConvertsAPerformanceFileIntoAPositionsFile) {
    auto form = shownForm();
    TPerformanceFileWriter writer;
    // Each closed position is built from a profit and a commission. The expected file below holds
    // their differences.
    writer.addClosedPositionTable(
        {{TPerformanceFileWriter::closed(100, 5), TPerformanceFileWriter::closed(-50, 5),
          TPerformanceFileWriter::closed(30, 0)}});
    const QString source = m_docs.path() + "/sys.perf";
    ASSERT_TRUE(writer.writeContainer(source));
    const QString target = m_docs.path() + "/out.txt";
    form->settingsPanel()->setControlText(Ctl::Edit_SysPerformance, source);

    struct Asked {
        QString title;
        QString folder;
        QFileDialog::AcceptMode mode;
    };
    std::vector<Asked> asked;
    QStringList answers;
    // The answers are consumed in order, one per dialog. When the list runs out, the runner
    // returns an empty string, which cancels that dialog.
    form->filePickers()->setFileDialogRunner([&](QFileDialog& dlg) {
        asked.push_back({dlg.windowTitle(), dlg.directory().absolutePath(), dlg.acceptMode()});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    });
    QAction* import = form->menuItem(Ctl::ConvertCorvantisSystemPerformanceFile1);
    ASSERT_NE(import, nullptr);

    // Cancelling the second dialog writes nothing and says nothing.
    answers = {source};
    import->trigger();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Import System Performance File"));
    // The open dialog starts in the folder of the path already in the performance-file edit. The
    // save dialog starts in the data folder's "Positions" subfolder and is a save dialog.
    EXPECT_EQ(asked[0].folder, m_docs.path());
    EXPECT_EQ(asked[1].title, QStringLiteral("Save Position Data As"));
    EXPECT_EQ(asked[1].folder, dataFolder() + QStringLiteral("/Positions"));
    EXPECT_EQ(asked[1].mode, QFileDialog::AcceptSave);
    EXPECT_FALSE(QFile::exists(target));

    // Both answered: the closed positions, last first, net of commission; no message.
    answers = {source, target};
    import->trigger();
    QFile out(target);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // Net of commission the positions are 100 - 5 = 95, -50 - 5 = -55 and 30 - 0 = 30. They are
    // written last first with CRLF endings, giving "30", "-55", "95".
    EXPECT_EQ(out.readAll(), QByteArray("30\r\n-55\r\n95\r\n"));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(form->settingsPanel()->controlText(Ctl::Edit_SysPerformance), source);

    // A source that does not exist: the reading message, and the target is left alone.
    answers = {m_docs.path() + "/missing.perf", target};
    import->trigger();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text,
              QStringLiteral("Errors encountered while reading system performance file"));
    EXPECT_EQ(m_messages[0].kind, MessageKind::Information);
    EXPECT_EQ(m_messages[0].buttons, MsgButton::Abort);
    // out is still open from the read above, so it is rewound to read the file from the start
    // again.
    out.seek(0);
    EXPECT_EQ(out.readAll(), QByteArray("30\r\n-55\r\n95\r\n"));
}

// Sample position files beside the program are copied into the documents data folder once. The
// return value tells whether a copy was made.
TEST(SamplePositionsTest, CopiesTheWholeTreeOnceAtFirstStart) {
    QTemporaryDir program;
    QTemporaryDir docs;
    ASSERT_TRUE(program.isValid() && docs.isValid());
    const QString samples = program.path() + "/Positions";
    // The nested folders check that the copy follows the whole subtree, not only the top level.
    ASSERT_TRUE(QDir().mkpath(samples + "/nested/deeper"));
    for (const QString& f : {samples + "/a.txt", samples + "/nested/deeper/b.txt"}) {
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("12.5\r\n-3\r\n");
    }
    // Constructed with the program folder and the documents folder. The data sub-path set next
    // decides where under the documents folder the copy goes.
    TDirectoryControl dirs(program.path(), docs.path());
    dirs.SetDataSubPath(QStringLiteral("Ardenvale/Varsolo"));
    const QString copy = docs.path() + "/Ardenvale/Varsolo/Positions";

    // The first call copies the tree and returns true. The nested file must arrive with its bytes
    // unchanged.
    EXPECT_TRUE(InstallSamplePositions(dirs));
    EXPECT_TRUE(QFile::exists(copy + "/a.txt"));
    QFile b(copy + "/nested/deeper/b.txt");
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), QByteArray("12.5\r\n-3\r\n"));

    // A second start copies nothing, even after files were deleted from the copy.
    ASSERT_TRUE(QFile::remove(copy + "/a.txt"));
    // The copy's folder already exists, so nothing is copied and the deleted file is not restored.
    EXPECT_FALSE(InstallSamplePositions(dirs));
    EXPECT_FALSE(QFile::exists(copy + "/a.txt"));

    // Without samples beside the program nothing happens.
    QTemporaryDir otherDocs;
    // The program folder given here does not exist, so there are no samples to copy. The call
    // returns false and does not create the target folder.
    TDirectoryControl bare(otherDocs.path() + "/no-program", otherDocs.path());
    bare.SetDataSubPath(QStringLiteral("Ardenvale/Varsolo"));
    EXPECT_FALSE(InstallSamplePositions(bare));
    EXPECT_FALSE(QFileInfo::exists(otherDocs.path() + "/Ardenvale/Varsolo/Positions"));
}

}  // namespace
