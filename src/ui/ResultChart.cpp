#include "ResultChart.h"

#include <QSharedPointer>
#include <QVector>
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ResultChartData.h"

namespace {
// Series colours in the order new series take them; readable on white and on button face.
const std::array<QColor, 12> kPalette = {
    QColor(220, 20, 20), QColor(0, 128, 0),   QColor(20, 60, 220),   QColor(230, 120, 0),
    QColor(200, 0, 200), QColor(0, 128, 128), QColor(0, 0, 128),     QColor(128, 0, 0),
    QColor(128, 128, 0), QColor(128, 0, 128), QColor(100, 100, 100), QColor(0, 0, 0)};

QPen seriesPen(const QColor& color) {
    QPen pen(color);
    pen.setWidthF(1.0);
    return pen;
}
}  // namespace

TResultChart::TResultChart(Kind kind, const QString& title, const QString& bottomTitle,
                           const QString& leftTitle, QWidget* parent)
    : QCustomPlot(parent), m_kind(kind) {
    m_title = new QCPTextElement(this, title, QFont(font().family(), 10, QFont::Bold));
    m_title->setVisible(false);

    xAxis->setLabel(bottomTitle);
    yAxis->setLabel(leftTitle);

    // Curves are drawn without antialiasing: thousands of equity curves must draw quickly.
    setNotAntialiasedElements(QCP::aePlottables);
    setPlottingHint(QCP::phFastPolylines, true);
    setPlottingHint(QCP::phCacheLabels, true);

    if (kind == Kind::Percentile) {
        auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
        ticker->setTickStep(5.0);
        ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
        xAxis->setTicker(ticker);
        xAxis->setRange(0, 100);
    }
    // The legend lists run titles only; equity curves and the histogram carry none.
    setAutoAddPlottableToLegend(kind == Kind::Percentile);
    legend->setVisible(false);
    legend->setFont(QFont(font().family(), 8));
    // Percentile curves rise from the lower left to the upper right, where the default
    // top-right legend would hide their highest values; the upper left stays clear.
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
}

QString TResultChart::titleText() const { return m_title->text(); }

void TResultChart::setTitleShown(bool shown) {
    if (shown == m_titleShown) return;
    m_titleShown = shown;
    if (shown) {
        plotLayout()->insertRow(0);
        plotLayout()->addElement(0, 0, m_title);
        m_title->setVisible(true);
    } else {
        m_title->setVisible(false);
        plotLayout()->take(m_title);
        plotLayout()->simplify();
    }
}

void TResultChart::setLegendShown(bool shown) { legend->setVisible(shown); }

bool TResultChart::isLegendShown() const { return legend->visible(); }

void TResultChart::setChartColor(const QColor& color) {
    setBackground(QBrush(color));
    axisRect()->setBackground(QBrush(color, Qt::SolidPattern));
    legend->setBrush(QBrush(color));
}

QColor TResultChart::nextSeriesColor() const {
    // The first palette colour no series uses yet; once all are taken, cycle.
    const int count = graphCount();
    if (count < static_cast<int>(kPalette.size())) {
        for (const QColor& c : kPalette) {
            bool used = false;
            for (int i = 0; i < count && !used; ++i) used = graph(i)->pen().color() == c;
            if (!used) return c;
        }
    }
    return kPalette[static_cast<std::size_t>(count) % kPalette.size()];
}

void TResultChart::addPercentileSeries(const MyDoubleList& sorted, const QString& title,
                                       double offset) {
    const std::vector<QPointF> points = TResultChartData::percentilePoints(sorted, offset);
    if (points.empty()) return;
    QVector<QCPGraphData> data;
    data.reserve(static_cast<qsizetype>(points.size()));
    for (const QPointF& p : points) data.append(QCPGraphData(p.x(), p.y()));
    const QColor color = nextSeriesColor();
    QCPGraph* g = addGraph();
    g->setPen(seriesPen(color));
    g->data()->set(data, true);
    // A line needs two points; a run of one trial shows its only value as a dot.
    if (data.size() == 1) g->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 5));
    g->setName(title);
    fitValueAxis(true, true);
}

void TResultChart::plotHistogram(const THistogramData& histogram) {
    clearChart();
    if (!histogram.points.empty()) {
        QVector<QCPGraphData> data;
        data.reserve(static_cast<qsizetype>(histogram.points.size()));
        for (const QPointF& p : histogram.points) data.append(QCPGraphData(p.x(), p.y()));
        QCPGraph* g = addGraph();
        g->setPen(seriesPen(nextSeriesColor()));
        // The points are in bin order; equal keys (a zero-width first bin) keep their order.
        g->data()->set(data, true);
        xAxis->rescale();
        fitValueAxis(true, false);
    }
    xAxis->setLabel(histogram.caption);
}

void TResultChart::addEquityCurves(const std::vector<double>& points,
                                   const std::vector<std::size_t>& start) {
    if (start.size() < 2) return;
    const std::size_t count = start.size() - 1;
    for (std::size_t c = 0; c < count; ++c) {
        const std::size_t from = start[c];
        const std::size_t to = std::min(start[c + 1], points.size());
        if (to <= from) continue;
        QVector<QCPGraphData> data(static_cast<qsizetype>(to - from));
        for (std::size_t k = from; k < to; ++k) {
            data[static_cast<qsizetype>(k - from)] =
                QCPGraphData(static_cast<double>(k - from), points[k]);
        }
        QCPGraph* g = addGraph();
        g->setPen(
            seriesPen(kPalette[static_cast<std::size_t>(graphCount() - 1) % kPalette.size()]));
        g->setAdaptiveSampling(true);
        g->data()->set(data, true);
    }
    xAxis->rescale();
    fitValueAxis(false, false);
}

void TResultChart::clearChart() {
    // clearGraphs frees from the back; a whole-list clear avoids per-graph list searches.
    clearGraphs();
    legend->clearItems();
}

void TResultChart::fitValueAxis(bool marginAbove, bool marginBelow) {
    if (!marginAbove && !marginBelow) {
        yAxis->rescale();
        return;
    }
    bool any = false;
    double lo = 0;
    double hi = 0;
    for (int i = 0; i < graphCount(); ++i) {
        bool found = false;
        const QCPRange r = graph(i)->getValueRange(found);
        if (!found) continue;
        if (!any) {
            lo = r.lower;
            hi = r.upper;
            any = true;
        } else {
            lo = std::min(lo, r.lower);
            hi = std::max(hi, r.upper);
        }
    }
    if (!any) return;
    const TAxisRange range = TResultChartData::fitValueAxis(lo, hi, marginAbove, marginBelow);
    if (range.automatic) {
        yAxis->rescale();
        return;
    }
    double lower = range.lower;
    double upper = range.upper;
    if (!QCPRange::validRange(lower, upper)) {
        // A flat result: keep the line in the middle of a small band around it.
        const double pad = std::max(1.0, std::abs(lower) * 0.01);
        lower -= pad;
        upper += pad;
    }
    yAxis->setRange(lower, upper);
}
