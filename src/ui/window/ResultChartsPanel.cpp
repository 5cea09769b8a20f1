/*
 * Builds the result page control and draws runs onto it. After the settings page and the optional
 * summary page, it adds one page per entry of kChartPages, each holding a TResultChart. It keeps
 * the charts both in page order (m_charts) and by object name (m_chartsByName). PublishRun finds
 * each chart by name, feeds it its part of a finished TRunOutcome, then replots; ClearAllCharts
 * empties them. The Apply methods push one display option to every chart, or to one kind, and
 * queue a replot. Mouse handling and the context-menu commands are attached per page through
 * TChartInteraction when a page is inserted or brought to the front.
 */
#include "ui/window/ResultChartsPanel.h"

#include <QVBoxLayout>

#include "settings/ControlNames.h"
#include "settings/ResultColumnTable.h"
#include "ui/charts/EquityCurveSet.h"
#include "ui/charts/ResultChart.h"
#include "ui/window/DependenceView.h"

namespace {
// One chart page: the page's object name and tab caption, the chart's object name and kind, and
// the chart title and axis titles as UTF-8 text.
struct ChartPage {
    QLatin1String page;
    const char* caption;
    QLatin1String chart;
    TResultChart::Kind kind;
    const char* title;
    const char* bottomTitle;
    const char* leftTitle;
};

using CK = TResultChart::Kind;
// Ten pages in tab order, added after Settings and the optional Summary, so the panel has eleven
// or twelve tabs. The chart names here must match those used by PublishRun, ClearAllCharts and
// TResultColumnTable, because chart lookups by name are used without a null check.
const ChartPage kChartPages[] = {
    {Ctl::TabSheet_EquityDist, "Equity", Ctl::Chart_EquityDistribution, CK::Percentile,
     "Terminal Equity Distribution", "Percentile", "Terminal Equity Level ($)"},
    {Ctl::TabSheet_ProfitDist, "Profit", Ctl::Chart_ProfitDistribution, CK::Percentile,
     "Terminal Profit Distribution", "Percentile", "Terminal Profit Level ($)"},
    {Ctl::TabSheet_MaxDD_Dist, "Max DD$", Ctl::Chart_MaxDD_Dist, CK::Percentile,
     "MAximum Drawdown ($) Distribution", "Percentile", "Maximum Drawdown ($)"},
    {Ctl::TabSheet_MaxDDPct_Dist, "Max DD%", Ctl::Chart_MaxDDPct_Dist, CK::Percentile,
     "Maximum Drawdown (%) Distribution", "Percentile", "Maximum Drawdown (%)"},
    {Ctl::TabSheet_EquityCurve, "Equity Curves", Ctl::Chart_EquityCurves, CK::EquityCurves,
     "Equity Curves", "Trades", "Total Equity"},
    {Ctl::TabSheet_EquityBands, "Equity Bands", Ctl::Chart_EquityBands, CK::EquityBands,
     "Equity Bands", "Positions", "Equity ($)"},
    {Ctl::TabSheet_MaxWinRun, "Max Win Runs", Ctl::Chart_MaxWinRun, CK::Percentile,
     "Maximum Consecutive Winning Positions Distribution", "Percentile", "Maximum Win Run"},
    {Ctl::TabSheet_MaxLoseRun, "Max Loss Runs", Ctl::Chart_MaxLoseRun, CK::Percentile,
     "Maximum Consecutive Losing Positions Distribution", "Percentile", "Maximum Loss Run"},
    {Ctl::TabSheet_WorstEquity, "Worst Equity", Ctl::Chart_WorstEquity, CK::Percentile,
     "Worst Equity Level ($) Distribution", "Percentile", "Worst Equity Level ($)"},
    {Ctl::TabSheet_OriginalPos_Dist, "Position Data", Ctl::Chart_OriginalPos_Dist, CK::Histogram,
     "Input Position Data Profit/Loss ($) Distribution", "Return Per Unit Position ($)",
     "Times Happened"},
};
}  // namespace

TResultChartsPanel::TResultChartsPanel(QWidget* settingsPage, QWidget* summaryPage, QWidget* parent)
    : QTabWidget(parent) {
    setObjectName(Ctl::PC_SimResults);
    setDocumentMode(false);
    setUsesScrollButtons(true);
    // Twelve pages share the window's minimum width: keep the tabs narrow enough to all show.
    setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 4px 6px; border: 1px solid palette(mid); border-bottom: none;"
        " border-top-left-radius: 3px; border-top-right-radius: 3px; background: palette(button);"
        " margin-right: 1px; }"
        "QTabBar::tab:selected { background: palette(window); font-weight: bold; }"
        "QTabBar::tab:!selected { margin-top: 2px; }"
        "QTabWidget::pane { border: 1px solid palette(mid); top: -1px; }"));
    // The first page is always Settings. When summaryPage is null, the chart pages start at index
    // 1 instead of 2.
    addTab(settingsPage, QStringLiteral("Settings"));
    if (summaryPage != nullptr) addTab(summaryPage, QStringLiteral("Summary"));
    // The chart pages are built after the settings and summary pages, so the chart tabs always
    // follow them.
    buildChartPages();
    // Pages that make their charts after they were added get the mouse when first shown.
    connect(this, &QTabWidget::currentChanged, this,
            [this](int i) { attachInteraction(widget(i)); });
}

// Each page gets a zero-margin layout with its chart stretched to fill. The chart is registered
// under its object name, so the name must be set before the insert.
void TResultChartsPanel::buildChartPages() {
    for (const ChartPage& p : kChartPages) {
        auto* page = new QWidget;
        page->setObjectName(p.page);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* chart =
            new TResultChart(p.kind, QString::fromUtf8(p.title), QString::fromUtf8(p.bottomTitle),
                             QString::fromUtf8(p.leftTitle), page);
        chart->setObjectName(p.chart);
        layout->addWidget(chart, 1);
        // The histogram's page also tells whether the trades depend on each other.
        if (p.kind == TResultChart::Kind::Histogram) {
            // kChartPages has one Histogram entry, so m_dependence is set exactly once. PublishRun
            // and ClearAllCharts rely on it being non-null.
            m_dependence = new TDependenceView(page);
            m_dependence->setObjectName(Ctl::Label_Dependence);
            layout->addWidget(m_dependence);
        }
        addTab(page, QString::fromUtf8(p.caption));
        m_charts.append(chart);
        m_chartsByName.insert(chart->objectName(), chart);
    }
}

// Fires for each addTab, the constructor's included, so charts already on a page get the mouse at
// once. Charts made on a page after it was added are caught by the currentChanged connection.
void TResultChartsPanel::tabInserted(int index) {
    QTabWidget::tabInserted(index);
    attachInteraction(widget(index));
}

// Can run many times for the same plot: on insertion, on each switch to the page and on
// setChartCommands. Every call passes the current m_commands, so the newest commands win.
void TResultChartsPanel::attachInteraction(QWidget* page) {
    if (page == nullptr) return;
    for (QCustomPlot* plot : page->findChildren<QCustomPlot*>())
        TChartInteraction::attach(plot)->setCommands(m_commands);
}

// The commands are stored first, so pages added later pick them up; then every existing page is
// attached again with them.
void TResultChartsPanel::setChartCommands(const TChartInteraction::Commands& commands) {
    m_commands = commands;
    for (int i = 0; i < count(); ++i) attachInteraction(widget(i));
}

TResultChart* TResultChartsPanel::chart(const QString& name) const {
    return m_chartsByName.value(name);
}

// Gives the first TResultChart found under the front page. It is nullptr for the settings or
// summary page, which hold none.
TResultChart* TResultChartsPanel::activeChart() const {
    QWidget* page = currentWidget();
    return page != nullptr ? page->findChild<TResultChart*>() : nullptr;
}

// The lambda looks charts up by object name; every name it is given must be in kChartPages.
void TResultChartsPanel::PublishRun(TRunOutcome& o) {
    auto c = [this](QLatin1String n) { return m_chartsByName.value(n); };
    if (o.hasEquityCurves) {
        // The curves move into a shared set handed to the equity-curve chart. The outcome's
        // vectors are then assigned empty, because a moved-from vector's state is unspecified and
        // the outcome must keep no curve data.
        auto curves = std::make_shared<TEquityCurveSet::Curves>();
        curves->points = std::move(o.curvePoints);
        curves->start = std::move(o.curveStart);
        o.curvePoints = {};
        o.curveStart = {};
        // Room reserved for trials that then stopped early is given back.
        if (curves->points.capacity() - curves->points.size() > curves->points.size() / 8)
            curves->points.shrink_to_fit();
        c(Ctl::Chart_EquityCurves)->addEquityCurves(std::move(curves), o.title);
    }
    // Each result-column row names its percentile chart and the outcome column for it. Every such
    // chart gets this run's series, labelled with the run title.
    for (const TResultColumnInfo& row : TResultColumnTable::rows()) {
        TResultChart* chart = c(row.chart);
        chart->addPercentileSeries(o.column(row.column), o.title, 0.0);
        if (o.originalOrder) {
            chart->setOriginalOrder(o.originalOrder->value(row.column),
                                    o.originalOrder->rank(row.column));
        } else {
            // A run without an original-order replay clears the marker, so an earlier run's line
            // does not stay on the chart.
            chart->setOriginalOrder(std::nullopt, 0);
        }
    }
    if (o.bands) {
        // The bands chart overlays the original order's equity path only when there is a replay
        // and its equity vector is not empty.
        const std::vector<double>* replay = o.originalOrder && !o.originalOrder->equity.empty()
                                                ? &o.originalOrder->equity
                                                : nullptr;
        c(Ctl::Chart_EquityBands)->showEquityBands(*o.bands, replay, o.title, o.trials);
    }
    c(Ctl::Chart_OriginalPos_Dist)->plotHistogram(o.histogram);
    m_dependence->showDependence(o.dependence);

    // The curves and bands charts are skipped when this run did not change them. Each other chart
    // is replotted once, immediately.
    for (TResultChart* chart : m_charts) {
        if (chart->kind() == TResultChart::Kind::EquityCurves && !o.hasEquityCurves) continue;
        if (chart->kind() == TResultChart::Kind::EquityBands && !o.bands) continue;
        chart->replot();
    }
}

// These are the same ten charts as kChartPages, in another order. Here the replot is immediate,
// unlike the queued replots of the Apply methods.
void TResultChartsPanel::ClearAllCharts() {
    for (QLatin1String n :
         {Ctl::Chart_EquityDistribution, Ctl::Chart_MaxDD_Dist, Ctl::Chart_MaxDDPct_Dist,
          Ctl::Chart_EquityCurves, Ctl::Chart_OriginalPos_Dist, Ctl::Chart_MaxWinRun,
          Ctl::Chart_MaxLoseRun, Ctl::Chart_WorstEquity, Ctl::Chart_ProfitDistribution,
          Ctl::Chart_EquityBands}) {
        m_chartsByName.value(n)->clearChart();
    }
    m_dependence->clear();
    for (TResultChart* chart : m_charts) chart->replot();
}

void TResultChartsPanel::ApplyChartTitles(bool shown) {
    for (TResultChart* c : m_charts) {
        c->setTitleShown(shown);
        // A queued replot waits for the event loop, so several option changes in a row redraw each
        // chart once.
        c->replot(QCustomPlot::rpQueuedReplot);
    }
}

void TResultChartsPanel::ApplyChartLegends(bool shown) {
    for (TResultChart* c : m_charts) {
        // Only Percentile charts take the legend setting; the equity, bands and histogram charts
        // are left as they are.
        if (c->kind() != TResultChart::Kind::Percentile) continue;
        c->setLegendShown(shown);
        c->replot(QCustomPlot::rpQueuedReplot);
    }
}

void TResultChartsPanel::ApplyChartColors(bool themesInUse) {
    // The colour comes from the parent widget's palette when there is a parent, otherwise from the
    // panel's own palette.
    const QWidget* holder = parentWidget() != nullptr ? parentWidget() : this;
    const QColor color =
        themesInUse ? QColor(Qt::white) : holder->palette().color(QPalette::Window);
    for (TResultChart* c : m_charts) {
        c->setChartColor(color);
        c->replot(QCustomPlot::rpQueuedReplot);
    }
}

void TResultChartsPanel::ApplyLegendOutside(bool outside) {
    for (TResultChart* c : m_charts) {
        c->setLegendOutside(outside);
        c->replot(QCustomPlot::rpQueuedReplot);
    }
}

void TResultChartsPanel::ApplyTranslucentCurves(bool translucent) {
    for (TResultChart* c : m_charts) {
        // Only the EquityCurves chart is touched; the other charts keep their colours.
        if (c->kind() != TResultChart::Kind::EquityCurves) continue;
        c->setTranslucentCurves(translucent);
        c->replot(QCustomPlot::rpQueuedReplot);
    }
}
