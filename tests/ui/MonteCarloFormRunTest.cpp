// The main window, headless: runs on the charts, Clear All, the skipped-lines warning and the
// chart menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <memory>
#include <vector>

#include "MonteCarloFormTest.h"
#include "settings/ControlNames.h"
#include "support/ControlNamePrint.h"
#include "support/RunWait.h"
#include "ui/charts/ResultChart.h"
#include "ui/window/MonteCarloForm.h"
#include "ui/window/ResultChartsPanel.h"
#include "ui/window/SettingsPanel.h"

namespace {

const QLatin1String kPercentileCharts[] = {
    Ctl::Chart_EquityDistribution, Ctl::Chart_ProfitDistribution, Ctl::Chart_MaxDD_Dist,
    Ctl::Chart_MaxDDPct_Dist,      Ctl::Chart_MaxWinRun,          Ctl::Chart_MaxLoseRun,
    Ctl::Chart_WorstEquity};

TEST_F(MonteCarloFormTest, RunsAccumulateAndClearAllEmptiesEveryChart) {
    auto form = shownForm();
    form->settingsPanel()->setControlText(Ctl::Edit_Trials, QStringLiteral("40"));
    form->settingsPanel()->setControlText(Ctl::Edit_Trades, QStringLiteral("25"));
    click(*form, Ctl::CB_UseRandomSeed);
    click(*form, Ctl::CB_EquityCurves_Enable);

    click(*form, Ctl::Button_Start);
    waitForRun(*form);
    ASSERT_TRUE(m_messages.empty()) << m_messages[0].text.toStdString();
    EXPECT_EQ(form->progressBar()->value(), 97);  // 39 * 100 / 40

    TResultChart* equity = form->resultPages()->chart(Ctl::Chart_EquityDistribution);
    TResultChart* profit = form->resultPages()->chart(Ctl::Chart_ProfitDistribution);
    TResultChart* histogram = form->resultPages()->chart(Ctl::Chart_OriginalPos_Dist);
    TResultChart* curves = form->resultPages()->chart(Ctl::Chart_EquityCurves);
    for (QLatin1String name : kPercentileCharts) {
        TResultChart* c = form->resultPages()->chart(name);
        ASSERT_EQ(c->graphCount(), 1) << name;
        EXPECT_EQ(c->graph(0)->dataCount(), 40) << name;
        EXPECT_TRUE(c->graph(0)->name().startsWith(QStringLiteral("Run "))) << name;
        EXPECT_DOUBLE_EQ(c->xAxis->range().lower, 0.0);
        EXPECT_DOUBLE_EQ(c->xAxis->range().upper, 100.0);
    }
    // The profit curve is the equity curve less the starting capital.
    EXPECT_DOUBLE_EQ(profit->graph(0)->data()->at(39)->value,
                     equity->graph(0)->data()->at(39)->value - 10000.0);
    EXPECT_DOUBLE_EQ(equity->graph(0)->data()->at(39)->key, 39.0 / 40.0 * 100.0);
    // The value axis is fitted to the curve with a fiftieth of its span on both sides.
    const double lo = equity->graph(0)->data()->at(0)->value;
    const double hi = equity->graph(0)->data()->at(39)->value;
    EXPECT_DOUBLE_EQ(equity->yAxis->range().lower, lo - (hi - lo) / 50);
    EXPECT_DOUBLE_EQ(equity->yAxis->range().upper, hi + (hi - lo) / 50);

    ASSERT_EQ(histogram->graphCount(), 1);
    const QString caption = histogram->xAxis->label();
    EXPECT_TRUE(
        caption.startsWith(QStringLiteral("Return Per Unit Position ($)  [# of Entries = ")))
        << caption.toStdString();
    // The histogram's value axis gets its margin above only.
    {
        bool found = false;
        const QCPRange counts = histogram->graph(0)->getValueRange(found);
        ASSERT_TRUE(found);
        EXPECT_DOUBLE_EQ(histogram->yAxis->range().lower, counts.lower);
        EXPECT_DOUBLE_EQ(histogram->yAxis->range().upper,
                         counts.upper + (counts.upper - counts.lower) / 50);
    }

    // A shown legend leaves every point of the curve visible.
    form->menuItem(Ctl::MI_ShowLegend)->trigger();
    for (QLatin1String name : kPercentileCharts) {
        TResultChart* c = form->resultPages()->chart(name);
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
    EXPECT_DOUBLE_EQ(curves->curveSets().front()->curve(0)[0], 10000.0);

    // Second run with the same seed: a second, identical curve per chart; one histogram.
    form->menuItem(Ctl::Start1)->trigger();
    waitForRun(*form);
    for (QLatin1String name : kPercentileCharts) {
        TResultChart* c = form->resultPages()->chart(name);
        ASSERT_EQ(c->graphCount(), 2) << name;
        EXPECT_NE(c->graph(0)->pen().color(), c->graph(1)->pen().color()) << name;
        for (int i = 0; i < 40; ++i) {
            EXPECT_DOUBLE_EQ(c->graph(0)->data()->at(i)->value, c->graph(1)->data()->at(i)->value);
        }
    }
    EXPECT_EQ(histogram->graphCount(), 1);
    EXPECT_EQ(curves->curveCount(), 80u);
    EXPECT_EQ(curves->graphCount(), 2);

    const QCPRange equityRange = equity->yAxis->range();
    form->menuItem(Ctl::Clear1)->trigger();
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
    auto form = shownForm();
    form->settingsPanel()->setControlText(Ctl::Edit_Trials, QStringLiteral("20"));
    form->settingsPanel()->setControlText(Ctl::Edit_Trades, QStringLiteral("10"));
    click(*form, Ctl::RB_Position_File);
    form->settingsPanel()->setControlText(
        Ctl::Edit_PosFile,
        QStringLiteral(VARSOLO_SOURCE_DIR "/tests/cli/fixtures/mostly-text-positions.txt"));
    click(*form, Ctl::Button_Start);
    waitForRun(*form);
    ASSERT_TRUE(m_messages.empty()) << m_messages[0].text.toStdString();
    const QString warning = form->statusBar()->currentMessage();
    EXPECT_TRUE(warning.startsWith(QStringLiteral("Warning: 3 of 5 lines")))
        << warning.toStdString();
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
        if (c != bands) legends += c->isLegendShown() ? 1 : 0;
    }
    EXPECT_EQ(legends, 7);
    EXPECT_FALSE(form->resultPages()->chart(Ctl::Chart_EquityCurves)->isLegendShown());
    EXPECT_FALSE(form->resultPages()->chart(Ctl::Chart_OriginalPos_Dist)->isLegendShown());

    form->menuItem(Ctl::MI_Showtitle)->trigger();
    form->menuItem(Ctl::MI_ShowLegend)->trigger();
    for (TResultChart* c : form->resultPages()->charts()) {
        EXPECT_FALSE(c->isTitleShown());
        EXPECT_EQ(c->isLegendShown(), c == bands) << c->objectName().toStdString();
    }
}

}  // namespace
