// The charts under the mouse: the readout of a known point of a known run, zoom and restore,
// a legend click hiding a run, the data copied and exported, the legend outside the plot, the
// palette, the locale's thousands separators and the translucent equity curves with medians.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>
#include <memory>

#include "DirectoryControlRestorer.h"
#include "settings/ControlNames.h"
#include "ui/charts/ChartInteraction.h"
#include "ui/charts/EquityCurveSet.h"
#include "ui/charts/ResultChart.h"
#include "ui/dialogs/AVMessageDlgForm.h"
#include "ui/support/DirectoryControl.h"
#include "ui/window/MonteCarloForm.h"
#include "ui/window/ResultChartsPanel.h"

namespace {

class ChartInteractionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_chart = std::make_unique<TResultChart>(
            TResultChart::Kind::Percentile, QStringLiteral("Equity"), QStringLiteral("Percentile"),
            QStringLiteral("Terminal Equity Level ($)"));
        m_chart->resize(640, 420);
        m_chart->show();
        m_chart->addPercentileSeries({1000, 1100, 1200, 1300, 1400}, QStringLiteral("Run 1"), 0);
        m_chart->addPercentileSeries({2000, 2500, 3000, 3500, 4000}, QStringLiteral("Run 2"), 0);
        m_interaction = TChartInteraction::attach(m_chart.get());
        m_chart->replot();
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    QPointF pixelOf(double key, double value) const {
        return {m_chart->xAxis->coordToPixel(key), m_chart->yAxis->coordToPixel(value)};
    }
    void moveTo(const QPointF& at) {
        QMouseEvent move(QEvent::MouseMove, at, m_chart->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_chart.get(), &move);
    }

    std::unique_ptr<TResultChart> m_chart;
    TChartInteraction* m_interaction = nullptr;
};

TEST_F(ChartInteractionTest, HoverReadsTheRunPercentileAndValueUnderTheCursor) {
    EXPECT_EQ(TChartInteraction::attach(m_chart.get()), m_interaction);  // one per chart
    moveTo(pixelOf(40, 3000) + QPointF(2, -2));
    EXPECT_EQ(m_interaction->lastReadout(), QStringLiteral("Run 2\nPercentile 40.0: 3,000.00"));
    moveTo(pixelOf(60, 1300));
    EXPECT_EQ(m_interaction->lastReadout(), QStringLiteral("Run 1\nPercentile 60.0: 1,300.00"));
    // Far from both curves: no readout.
    moveTo(pixelOf(20, 1800));
    EXPECT_TRUE(m_interaction->lastReadout().isEmpty());
    // A hidden run is not read.
    m_interaction->toggleSeries(m_chart->graph(1));
    moveTo(pixelOf(40, 3000));
    EXPECT_TRUE(m_interaction->lastReadout().isEmpty());
}

TEST_F(ChartInteractionTest, WheelZoomsAtTheCursorAndDoubleClickRestoresTheProgramsRange) {
    const QCPRange x = m_chart->xAxis->range();
    const QCPRange y = m_chart->yAxis->range();
    const QPointF at = pixelOf(25, 2000);
    QWheelEvent wheel(at, m_chart->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_chart.get(), &wheel);
    EXPECT_TRUE(m_interaction->isZoomed());
    EXPECT_LT(m_chart->xAxis->range().size(), x.size() * 0.8);
    EXPECT_LT(m_chart->yAxis->range().size(), y.size() * 0.8);
    EXPECT_NEAR(m_chart->xAxis->pixelToCoord(at.x()), 25, 0.01);  // the point stays put

    QTest::mouseDClick(m_chart.get(), Qt::LeftButton, {}, at.toPoint());
    EXPECT_FALSE(m_interaction->isZoomed());
    EXPECT_EQ(m_chart->xAxis->range(), x);
    EXPECT_EQ(m_chart->yAxis->range(), y);

    // A new run refits the axes: that is the range a restore returns to.
    m_interaction->zoomAt(at, 0.5);
    m_chart->addPercentileSeries({5000, 6000}, QStringLiteral("Run 3"), 0);
    EXPECT_FALSE(m_interaction->isZoomed());
    const QCPRange refit = m_chart->yAxis->range();
    m_interaction->zoomAt(at, 0.5);
    m_interaction->restoreRange();
    EXPECT_EQ(m_chart->yAxis->range(), refit);
}

TEST_F(ChartInteractionTest, LegendClickHidesAndShowsItsRun) {
    m_chart->setLegendShown(true);
    m_chart->replot();
    const QPoint entry = m_chart->legend->item(1)->rect().center();
    QTest::mouseClick(m_chart.get(), Qt::LeftButton, {}, entry);
    EXPECT_FALSE(m_chart->graph(1)->visible());
    EXPECT_TRUE(m_chart->graph(0)->visible());
    QTest::mouseClick(m_chart.get(), Qt::LeftButton, {}, entry);
    EXPECT_TRUE(m_chart->graph(1)->visible());
}

TEST_F(ChartInteractionTest, CopyDataTakesTheSeriesUnderTheCursorAndCsvExportTakesAll) {
    QTemporaryDir dir;
    const QString csv = dir.path() + QStringLiteral("/data.csv");
    TChartInteraction::Commands commands;
    commands.askCsvPath = [&] { return csv; };
    m_interaction->setCommands(commands);

    std::unique_ptr<QMenu> menu = m_interaction->contextMenu(pixelOf(80, 4000));
    auto item = [&](const char* caption) -> QAction* {
        for (QAction* a : menu->actions())
            if (a->text().remove(QLatin1Char('&')) == QLatin1String(caption)) return a;
        return nullptr;
    };
    ASSERT_NE(item("Copy data"), nullptr);
    EXPECT_EQ(item("Copy Chart"), nullptr);  // no window command given
    item("Copy data")->trigger();
    EXPECT_EQ(
        QApplication::clipboard()->text(),
        QStringLiteral("Series\tPercentile\tTerminal Equity Level ($)\nRun 2\t0\t2000\n"
                       "Run 2\t20\t2500\nRun 2\t40\t3000\nRun 2\t60\t3500\nRun 2\t80\t4000\n"));

    menu = m_interaction->contextMenu(pixelOf(20, 1800));  // over no curve: all of them
    item("Export data as CSV ...")->trigger();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 12);  // header, ten points, the empty end
    EXPECT_EQ(lines[0], "Series,Percentile,Terminal Equity Level ($)");
    EXPECT_EQ(lines[1], "Run 1,0,1000");
    EXPECT_EQ(lines[10], "Run 2,80,4000");
}

TEST_F(ChartInteractionTest, TenRunsTakeTenColoursAndValueAxesGroupThousands) {
    for (int run = 3; run <= 10; ++run)
        m_chart->addPercentileSeries({1000.0 * run, 250000}, QStringLiteral("Run %1").arg(run), 0);
    QSet<QRgb> colours;
    for (int i = 0; i < m_chart->graphCount(); ++i)
        colours.insert(m_chart->graph(i)->pen().color().rgb());
    EXPECT_EQ(colours.size(), 10);
    m_chart->replot();
    const QVector<QString> labels = m_chart->yAxis->tickVectorLabels();
    EXPECT_TRUE(labels.contains(QStringLiteral("200,000"))) << labels.join(u' ').toStdString();
}

TEST_F(ChartInteractionTest, LegendGoesBesideThePlotAreaAndBack) {
    m_chart->setLegendShown(true);
    m_chart->setLegendOutside(true);
    m_chart->replot();
    EXPECT_TRUE(m_chart->isLegendOutside());
    EXPECT_GE(m_chart->legend->outerRect().left(), m_chart->axisRect()->outerRect().right());
    // Hidden, it gives its room back; shown again, it is outside again.
    m_chart->setLegendShown(false);
    EXPECT_FALSE(m_chart->isLegendOutside());
    m_chart->setLegendShown(true);
    m_chart->setLegendOutside(false);
    m_chart->replot();
    EXPECT_TRUE(m_chart->axisRect()->rect().contains(m_chart->legend->outerRect()));
}

// Pixels of picture in exactly colour.
int pixelsOf(const QImage& picture, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) n += picture.pixelColor(x, y) == colour;
    return n;
}

TEST(EquityCurveStyle, TranslucentRunsShareAColourUnderTheirMedian) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TResultChart chart(TResultChart::Kind::EquityCurves, QStringLiteral("Equity Curves"),
                       QStringLiteral("Trades"), QStringLiteral("Total Equity"));
    chart.resize(400, 300);
    // Three curves of 3, 3 and 2 points; the medians of (1, 5, 3), (2, 8, 2) and (3, 13).
    const std::vector<double> points = {1, 2, 3, 5, 8, 13, 3, 2};
    chart.addEquityCurves(points, {0, 3, 6, 8}, QStringLiteral("Run 1"));
    ASSERT_EQ(chart.curveSets().size(), 1);
    const TEquityCurveSet* set = chart.curveSets().front();
    EXPECT_EQ(chart.seriesCount(), 3);
    ASSERT_EQ(chart.graphCount(), 1);
    const QCPGraph* median = chart.graph(0);
    EXPECT_TRUE(median->visible());
    EXPECT_DOUBLE_EQ(median->data()->at(0)->value, 3.0);
    EXPECT_DOUBLE_EQ(median->data()->at(1)->value, 2.0);
    EXPECT_DOUBLE_EQ(median->data()->at(2)->value, 8.0);
    EXPECT_LT(set->pen().color().alpha(), 255);
    EXPECT_DOUBLE_EQ(chart.xAxis->range().upper, 2.0);

    // The curves are drawn as one see-through image of the run's colour.
    chart.replot();
    const QImage picture = chart.toPixmap().toImage();
    const QColor runColour = set->pen().color();
    int tinted = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor p = picture.pixelColor(x, y);
            // Lighter than the run colour: the see-through curves, not the darker median.
            tinted += p.saturation() > 20 && p.value() > runColour.value() &&
                      std::abs(p.hue() - runColour.hue()) <= 4;
        }
    EXPECT_GT(tinted, 100);

    // The cursor over the second curve's last point names it; its data alone is copied.
    auto* interaction = TChartInteraction::attach(&chart);
    chart.replot();
    const QPointF at(chart.xAxis->coordToPixel(2) - 2, chart.yAxis->coordToPixel(13) + 1);
    const TChartInteraction::Hit hit = interaction->hitAt(at);
    EXPECT_EQ(interaction->hover(at), QStringLiteral("Run 1, trial 2\nTrade 2: equity 13.00"));
    EXPECT_EQ(interaction->dataText(&hit, QLatin1Char('\t')).toStdString(),
              std::string("Series\tTrades\tTotal Equity\nRun 1, trial 2\t0\t5\n"
                          "Run 1, trial 2\t1\t8\nRun 1, trial 2\t2\t13\n"));
    EXPECT_EQ(interaction->dataText(nullptr, QLatin1Char(',')).count(QLatin1Char('\n')),
              1 + 8 + 3);  // header, every curve's points, the median's

    // In the palette's colours each curve takes its own, and no median is shown.
    chart.setTranslucentCurves(false);
    EXPECT_FALSE(median->visible());
    chart.replot();
    const QImage opaque = chart.toPixmap().toImage();
    for (int c = 0; c < 3; ++c)
        EXPECT_GT(pixelsOf(opaque, TResultChart::paletteColor(c)), 20) << "curve " << c;
    EXPECT_EQ(pixelsOf(opaque, TResultChart::paletteColor(3)), 0);
    QLocale::setDefault(QLocale::system());
}

TEST(EquityCurveStyle, ARunsCurvesAreKeptOnceAndRedrawnForANewRange) {
    TResultChartsPanel pages(new QWidget);
    TResultChart* chart = pages.chart(Ctl::Chart_EquityCurves);
    pages.resize(560, 420);
    pages.setCurrentWidget(chart->parentWidget());
    pages.show();
    QApplication::processEvents();
    TRunOutcome run;
    run.title = QStringLiteral("Run 1/1 1:1:1");
    run.hasEquityCurves = true;
    run.curvePoints.reserve(200 * 51);  // as a run reserves them
    for (int c = 0; c < 200; ++c) {
        run.curveStart.push_back(run.curvePoints.size());
        for (int k = 0; k <= 50; ++k) run.curvePoints.push_back(1000 + (c - 100) * k);
    }
    run.curveStart.push_back(run.curvePoints.size());
    const double* stored = run.curvePoints.data();
    pages.PublishRun(run);
    // The chart holds the run's own points; the outcome keeps none.
    ASSERT_EQ(chart->curveSets().size(), 1);
    EXPECT_EQ(chart->curveSets().front()->curve(0).data(), stored);
    EXPECT_TRUE(run.curvePoints.empty());
    EXPECT_EQ(chart->curveCount(), 200u);

    // A zoomed range draws the curves anew: the fan's outer curves leave the plot area. Without
    // grid lines and the median, and with margins that do not follow the tick labels, only the
    // curves can change the plot area's pixels.
    ASSERT_EQ(chart->graphCount(), 1);
    chart->graph(0)->setVisible(false);
    chart->xAxis->grid()->setVisible(false);
    chart->yAxis->grid()->setVisible(false);
    chart->axisRect()->setAutoMargins(QCP::msNone);
    chart->axisRect()->setMargins(QMargins(70, 10, 10, 40));
    // What the page shows after a replot, inside the axes' ticks.
    auto plotArea = [&] {
        chart->replot();
        return chart->grab().toImage().copy(chart->axisRect()->rect().adjusted(8, 8, -8, -8));
    };
    const QCPRange home = chart->yAxis->range();
    const QImage whole = plotArea();
    ASSERT_GT(whole.width() * whole.height(), 10000);
    chart->yAxis->setRange(900, 1100);
    EXPECT_NE(plotArea(), whole);
    chart->yAxis->setRange(home);
    EXPECT_EQ(plotArea(), whole);
}

TEST(ChartMenuChoices, LegendOutsideAndCurveStyleRoundTripThroughStartupIni) {
    const TDirectoryControlRestorer restoreFolders;
    QTemporaryDir docs;
    TDirectoryControl::Instance().SetDocumentsFolder(docs.path());
    TDirectoryControl::Instance().SetDataSubPath(QStringLiteral("Ardenvale/Varsolo"));
    {
        TMonteCarloForm form;
        form.show();
        EXPECT_TRUE(form.menuItem(Ctl::MI_TranslucentCurves)->isChecked());
        form.menuItem(Ctl::MI_ShowLegend)->trigger();
        form.menuItem(Ctl::MI_LegendOutside)->trigger();
        form.menuItem(Ctl::MI_TranslucentCurves)->trigger();
        EXPECT_TRUE(form.resultPages()->chart(Ctl::Chart_WorstEquity)->isLegendOutside());
        EXPECT_FALSE(form.resultPages()->chart(Ctl::Chart_EquityCurves)->translucentCurves());
        form.close();
    }
    TMonteCarloForm form;
    form.show();
    EXPECT_TRUE(form.menuItem(Ctl::MI_LegendOutside)->isChecked());
    EXPECT_FALSE(form.menuItem(Ctl::MI_TranslucentCurves)->isChecked());
    EXPECT_TRUE(form.resultPages()->chart(Ctl::Chart_MaxWinRun)->isLegendOutside());
    // Every chart page answers the mouse.
    for (TResultChart* c : form.resultPages()->charts())
        EXPECT_NE(TChartInteraction::of(c), nullptr) << c->objectName().toStdString();
}

}  // namespace
