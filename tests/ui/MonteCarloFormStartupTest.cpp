// The main window, headless, as it starts: its pages, charts and menus, the enabling and chart
// switches of the first show, and the actions that menu items and buttons share.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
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

// Builds the form without showing it. The title is set, FirstShow is still true, and the Settings
// and Positions folders exist under the data folder. The form opens on the Setup tab with the
// pager on "Data Source".
TEST_F(MonteCarloFormTest, CreationBuildsPagesChartsMenuAndDataFolders) {
    TMonteCarloForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Varsolo"));
    EXPECT_TRUE(form.FirstShow());
    for (const char* sub : {"/Settings", "/Positions"}) {
        EXPECT_TRUE(QFileInfo(dataFolder() + QLatin1String(sub)).isDir()) << sub;
    }
    EXPECT_EQ(form.resultPages()->currentWidget()->objectName(), QString(Ctl::TabSheet_Setup));
    EXPECT_EQ(form.settingsPager()->caption(form.settingsPager()->currentIndex()),
              QStringLiteral("Data Source"));

    // One row per results tab, in tab order. Pages without a chart use nullptr, so their chart
    // name is null and their captions are unused.
    struct Page {
        QLatin1String page;
        const char* caption;
        QLatin1String chart;  // null on a page without a chart
        const char* title;
        const char* bottom;
        const char* left;
    };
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
    QTabWidget* tabs = form.resultPages();
    // ASSERT rather than EXPECT, because the loop indexes pages by tab position and must not run
    // past the table.
    ASSERT_EQ(tabs->count(), static_cast<int>(std::size(pages)));
    for (int i = 0; i < tabs->count(); ++i) {
        const Page& p = pages[i];
        EXPECT_EQ(tabs->widget(i)->objectName(), QLatin1String(p.page));
        EXPECT_EQ(tabs->tabText(i), QLatin1String(p.caption));
        // findChild searches the whole page tree and returns the first chart found, or null on the
        // three pages that have none.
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
        auto fixed = chart->xAxis->ticker().dynamicCast<QCPAxisTickerFixed>();
        EXPECT_EQ(!fixed.isNull(), percentile) << p.chart;
        // The guard keeps fixed from being dereferenced when the check above has already failed.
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
    // One extra entry for the hidden MM_XP item, which comes before the five menus.
    ASSERT_EQ(bar.size(), static_cast<qsizetype>(menus.size() + 1));
    EXPECT_EQ(bar[0]->objectName(), QString(Ctl::MM_XP));
    EXPECT_EQ(bar[0]->text(), QStringLiteral("*"));
    EXPECT_FALSE(bar[0]->isVisible());
    for (std::size_t m = 0; m < menus.size(); ++m) {
        // Offset by one to skip the hidden first item.
        QAction* top = bar[static_cast<qsizetype>(m + 1)];
        EXPECT_EQ(top->objectName(), QLatin1String(menus[m].name));
        // The mnemonic marker is not part of what the user reads.
        EXPECT_EQ(top->text().remove(QLatin1Char('&')), QLatin1String(menus[m].caption));
        ASSERT_NE(top->menu(), nullptr) << menus[m].name;
        const QList<QAction*> items = top->menu()->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(menus[m].items.size())) << menus[m].name;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const auto& [name, caption] = menus[m].items[static_cast<std::size_t>(i)];
            if (QLatin1String(name) == QLatin1String("-")) {
                EXPECT_TRUE(items[i]->isSeparator()) << menus[m].name << " " << i;
                continue;
            }
            EXPECT_EQ(items[i]->objectName(), QLatin1String(name));
            EXPECT_EQ(items[i]->text().remove(QLatin1Char('&')), QLatin1String(caption));
            // Only the Chart menu's items are checkable.
            EXPECT_EQ(items[i]->isCheckable(), QLatin1String(menus[m].name) == Ctl::Chart1) << name;
            // Of the switches only the translucent equity curves start on.
            EXPECT_EQ(items[i]->isChecked(), QLatin1String(name) == Ctl::MI_TranslucentCurves)
                << name;
        }
    }
}

// Chart switches are read from "Startup.ini" with titles and legends on. Creating the form applies
// neither the switches nor the enabling. The first show applies both, leaving only the default
// choices' controls enabled. A later show must not apply them again.
TEST_F(MonteCarloFormTest, FirstShowAppliesEnablingAndChartSwitchesOnlyOnce) {
    {
        // The data folder is made here because no form has yet created it. The inner braces close
        // the file before the form is constructed.
        ASSERT_TRUE(QDir().mkpath(dataFolder()));
        QFile ini(TMonteCarloForm::WindowStatePath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("Chart_Title=T\r\nChart_Legend=T\r\n");
    }
    TMonteCarloForm form;
    // As created: every sizing and data-source control enabled, the switches not yet applied.
    for (QLatin1String name : {Ctl::Edit_Sizing_Margin, Ctl::Edit_Chart, Ctl::Button_BrowseFile}) {
        EXPECT_TRUE(form.settingsPanel()->isControlEnabled(QLatin1String(name))) << name;
    }
    for (TResultChart* c : form.resultPages()->charts()) EXPECT_FALSE(c->isTitleShown());

    form.show();
    QApplication::processEvents();
    EXPECT_FALSE(form.FirstShow());
    for (QLatin1String name : {Ctl::Edit_Sizing_Margin, Ctl::Edit_Chart, Ctl::Button_BrowseFile}) {
        EXPECT_FALSE(form.settingsPanel()->isControlEnabled(QLatin1String(name))) << name;
    }
    // These controls stay enabled after the first show.
    for (QLatin1String name : {Ctl::Edit_Sizing_Fixed, Ctl::Edit_Winners}) {
        EXPECT_TRUE(form.settingsPanel()->isControlEnabled(QLatin1String(name))) << name;
    }
    int legends = 0;
    for (TResultChart* c : form.resultPages()->charts()) {
        EXPECT_TRUE(c->isTitleShown()) << c->objectName().toStdString();
        // Legends are counted on percentile charts only. With Chart_Legend=T all seven of them
        // show one.
        if (c->kind() == TResultChart::Kind::Percentile) legends += c->isLegendShown() ? 1 : 0;
    }
    EXPECT_EQ(legends, 7);

    // A later show sets nothing up again.
    form.hide();
    // setChecked changes the item without emitting triggered. Titles stay shown only if the second
    // show does not read the menu state and apply it again.
    form.menuItem(Ctl::MI_Showtitle)->setChecked(false);
    // Re-enabled by hand. It stays enabled only if the second show does not redo the enabling.
    form.settingsPanel()->setControlEnabled(Ctl::Edit_Chart, true);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.settingsPanel()->isControlEnabled(Ctl::Edit_Chart));
    for (TResultChart* c : form.resultPages()->charts()) EXPECT_TRUE(c->isTitleShown());
}

// Each button must run the same QAction as its menu item: a click emits the action's triggered
// signal once, and disabling the action disables the button.
TEST_F(MonteCarloFormTest, MenuItemAndButtonShareOneAction) {
    auto form = shownForm();
    // Twenty trials, so the progress bar ends at 95 as checked below.
    form->settingsPanel()->setControlText(Ctl::Edit_Trials, QStringLiteral("20"));
    form->settingsPanel()->setControlText(Ctl::Edit_Trades, QStringLiteral("10"));
    struct Shared {
        QLatin1String item;
        QLatin1String button;
        const char* caption;
    };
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
        // Counts the action's triggered emissions, so a count of one after a button click shows
        // the button is bound to the action.
        QSignalSpy triggered(action, &QAction::triggered);
        button->click();
        waitForRun(*form);
        EXPECT_EQ(triggered.count(), 1) << s.button.data();

        // A disabled command is disabled on both, and its button runs nothing.
        action->setEnabled(false);
        EXPECT_FALSE(button->isEnabled()) << s.button.data();
        button->click();
        // Still one: the disabled button ignored the click.
        EXPECT_EQ(triggered.count(), 1) << s.button.data();
        action->setEnabled(true);
        EXPECT_TRUE(button->isEnabled()) << s.button.data();
    }
    // The clicks ran the commands themselves: one run drawn and cleared, and with the
    // Summary page in front (the run brought it there from the settings), the print and copy
    // messages.
    EXPECT_EQ(form->resultPages()->chart(Ctl::Chart_EquityDistribution)->graphCount(), 0);
    // The bar shows the last trial's index over the trial count: 19 × 100 / 20 = 95.
    EXPECT_EQ(form->progressBar()->value(), 95);  // 19 * 100 / 20
    // Start and Clear All add no message. Print and Copy each report that the page in front has no
    // chart, which gives two messages.
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("No chart on active page"));
    EXPECT_EQ(m_messages[1].text, QStringLiteral("No chart on active page"));
}

}  // namespace
