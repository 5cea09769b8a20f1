/*
 * Builds a QCustomPlot chart of one kind: percentile curves, equity curves or equity bands, with
 * the histogram filling a chart through plotHistogram. The constructor sets the tickers, layers,
 * antialiasing and legend layout by kind. Each adding method then puts in graphs or
 * TEquityCurveSet plottables and ends by refitting the value axis through fitValueAxis. That step
 * merges the graphs' value ranges with the original-order line and lets TResultChartData choose
 * the margins. Series colours come from a ten-entry palette. For equity curves, m_curveRuns
 * numbers the runs from 1 after each clearChart, and styleCurves restyles every run's curve set
 * and median graph from that number.
 */
#include "ui/charts/ResultChart.h"

#include <QLocale>
#include <QSharedPointer>
#include <QVector>
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ResultChartData.h"
#include "ui/charts/ChartInteraction.h"

namespace {
// Series colours in the order new series take them: ten hues told apart at a glance, also
// by most colour-blind readers, and readable on white and on button face.
const std::array<QColor, TResultChart::PaletteSize> kPalette = {
    QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c),
    QColor(0xd6, 0x27, 0x28), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
    QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f), QColor(0xbc, 0xbd, 0x22),
    QColor(0x17, 0xbe, 0xcf)};

// Tick labels in the user's locale, with its thousands separators, and just as many decimals
// as the tick step needs.
class TLocaleTicker : public QCPAxisTicker {
  protected:
    // The locale argument QCustomPlot passes in is ignored, and labels use the application's
    // default QLocale instead.
    QVector<QString> createLabelVector(const QVector<double>& ticks, const QLocale&, QChar,
                                       int) override {
        int decimals = 0;
        if (ticks.size() > 1) {
            const double step = std::abs(ticks[1] - ticks[0]);
            // Picks the fewest decimals, up to 6, that show the tick step exactly. For a step of
            // 0.25, 0.25 and 2.5 are not whole but 25 is, so labels get 2 decimals. A single tick
            // gets none.
            while (decimals < 6) {
                const double scaled = step * std::pow(10.0, decimals);
                if (std::abs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled)) break;
                ++decimals;
            }
        }
        const QLocale locale;
        QVector<QString> labels;
        labels.reserve(ticks.size());
        for (double t : ticks) {
            // Values within a tiny fraction of the last tick's size are treated as rounding
            // residue and printed as a plain zero.
            if (std::abs(t) < 1e-12 * std::max(1.0, std::abs(ticks.back()))) t = 0;
            labels.append(locale.toString(t, 'f', decimals));
        }
        return labels;
    }
};

// A property name that marks a graph as a run's median, so styleCurves can find it among the other
// graphs.
constexpr const char* kMedian = "varsoloMedian";  // a run's median curve

QPen seriesPen(const QColor& color) {
    QPen pen(color);
    pen.setWidthF(1.0);
    return pen;
}

QPen originalOrderPen(const QColor& color) {
    QPen pen(color);
    pen.setWidthF(1.5);
    pen.setStyle(Qt::DashLine);
    return pen;
}

const QString kOriginalOrder = QStringLiteral("Original order");

// The bands in one hue: the outer area light, the inner one darker, the median darkest.
const QColor kBandHue(31, 105, 180);
const QColor kMedianColor(12, 45, 110);
const QColor kReplayColor(215, 80, 0);

// Values become points at x = 0, 1, 2, … in order, which is why they can be handed to data()->set
// as already sorted.
QVector<QCPGraphData> lineData(const std::vector<double>& values) {
    QVector<QCPGraphData> data(static_cast<qsizetype>(values.size()));
    for (std::size_t k = 0; k < values.size(); ++k)
        data[static_cast<qsizetype>(k)] = QCPGraphData(static_cast<double>(k), values[k]);
    return data;
}

QString count(std::size_t n) { return QString::number(static_cast<qulonglong>(n)); }
}  // namespace

// The title element is made here but kept hidden and out of the layout until setTitleShown(true)
// inserts it.
TResultChart::TResultChart(Kind kind, const QString& title, const QString& bottomTitle,
                           const QString& leftTitle, QWidget* parent)
    : QCustomPlot(parent), m_kind(kind) {
    m_title = new QCPTextElement(this, title, QFont(font().family(), 10, QFont::Bold));
    yAxis->setTicker(QSharedPointer<TLocaleTicker>::create());
    if (kind != Kind::Percentile) xAxis->setTicker(QSharedPointer<TLocaleTicker>::create());
    m_title->setVisible(false);

    xAxis->setLabel(bottomTitle);
    yAxis->setLabel(leftTitle);

    // Curves are drawn without antialiasing: thousands of equity curves must draw quickly.
    setNotAntialiasedElements(QCP::aePlottables);
    setPlottingHint(QCP::phFastPolylines, true);
    setPlottingHint(QCP::phCacheLabels, true);

    // A fixed step of 5 with ssNone keeps a tick every 5 percentiles over the 0 to 100 range,
    // however the axis is zoomed.
    if (kind == Kind::Percentile) {
        auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
        ticker->setTickStep(5.0);
        ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
        xAxis->setTicker(ticker);
        xAxis->setRange(0, 100);
    }
    // Every run's curves lie under every run's median.
    if (kind == Kind::EquityCurves)
        addLayer(QStringLiteral("curves"), layer(QStringLiteral("main")), QCustomPlot::limBelow);
    if (kind == Kind::EquityBands) {
        // The bands are few and wide: smooth edges cost nothing here.
        setNotAntialiasedElements(QCP::aeNone);
        m_note = new QCPTextElement(this, QString(), QFont(font().family(), 8));
        // Row 0 holds the note. The legend is moved into row 1 between two stretching fillers so
        // it sits centred, and the tiny stretch factors keep both rows at their minimum height.
        plotLayout()->insertRow(0);
        plotLayout()->addElement(0, 0, m_note);
        // The key goes in one centred row under the note, where it cannot hide a band.
        axisRect()->insetLayout()->take(legend);
        legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true);
        legend->setBorderPen(Qt::NoPen);
        auto* keyRow = new QCPLayoutGrid;
        plotLayout()->insertRow(1);
        plotLayout()->addElement(1, 0, keyRow);
        keyRow->addElement(0, 0, new QCPLayoutElement(this));
        keyRow->addElement(0, 1, legend);
        keyRow->addElement(0, 2, new QCPLayoutElement(this));
        keyRow->setColumnStretchFactors({1, 0.001, 1});
        plotLayout()->setRowStretchFactor(0, 0.001);
        plotLayout()->setRowStretchFactor(1, 0.001);
    }
    // The legend lists run titles only; equity curves and the histogram carry none. The bands'
    // legend is their key and always shows.
    setAutoAddPlottableToLegend(kind == Kind::Percentile);
    legend->setVisible(kind == Kind::EquityBands);
    legend->setFont(QFont(font().family(), 8));
    // Percentile curves rise from the lower left to the upper right, where the default
    // top-right legend would hide their highest values; the upper left stays clear.
    if (kind != Kind::EquityBands)
        axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
}

QString TResultChart::titleText() const { return m_title->text(); }

// Showing the title inserts a row at the top and pushes the rest down. Hiding it takes the title
// out and simplify() removes the empty row, so repeated calls with the same value must be skipped.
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

void TResultChart::setLegendShown(bool shown) {
    legend->setVisible(shown);
    placeLegend();
}

void TResultChart::setLegendOutside(bool outside) {
    m_wantLegendOutside = outside;
    placeLegend();
}

// The legend is outside only while it is both wanted outside and visible. Hiding it brings it back
// into the plot area, and showing it again moves it out. Bands keep their fixed key row.
void TResultChart::placeLegend() {
    if (m_kind == Kind::EquityBands) return;
    const bool outside = m_wantLegendOutside && legend->visible();
    if (outside == isLegendOutside()) return;
    if (outside) {
        // A column right of the plot area: the legend at its top, a filler under it.
        int row = 0;
        int column = 0;
        // Finds the axis rect's cell so the legend column can be added just right of it.
        for (int i = 0; i < plotLayout()->elementCount(); ++i) {
            if (plotLayout()->elementAt(i) == axisRect())
                plotLayout()->indexToRowCol(i, row, column);
        }
        axisRect()->insetLayout()->take(legend);
        m_legendColumn = new QCPLayoutGrid;
        plotLayout()->addElement(row, column + 1, m_legendColumn);
        plotLayout()->setColumnStretchFactor(column + 1, 0.001);
        m_legendColumn->addElement(0, 0, legend);
        m_legendColumn->addElement(1, 0, new QCPLayoutElement(this));
        m_legendColumn->setRowStretchFactors({0.001, 1});
        // The top margin matches the axis rect's, so the legend's top lines up with the plot area.
        m_legendColumn->setMargins(QMargins(0, axisRect()->margins().top(), 6, 0));
    } else {
        // The legend is taken out before the column is removed, so removing the column does not
        // take the legend with it. simplify() then drops the empty column.
        m_legendColumn->take(legend);
        plotLayout()->remove(m_legendColumn);
        m_legendColumn = nullptr;
        plotLayout()->simplify();
        axisRect()->insetLayout()->addElement(legend, Qt::AlignTop | Qt::AlignLeft);
    }
}

bool TResultChart::isLegendShown() const { return legend->visible(); }

void TResultChart::setChartColor(const QColor& color) {
    setBackground(QBrush(color));
    axisRect()->setBackground(QBrush(color, Qt::SolidPattern));
    legend->setBrush(QBrush(color));
}

// Indices wrap around the ten colours: index 12 gives palette colour 2.
QColor TResultChart::paletteColor(int index) {
    return kPalette[static_cast<std::size_t>(index) % kPalette.size()];
}

// With graphs using palette colours 0 and 2, this returns colour 1. With ten or more graphs it
// returns colour count % 10.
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
    // An empty point list adds nothing, so no colour is used and the axis is not refitted.
    const std::vector<QPointF> points = TResultChartData::percentilePoints(sorted, offset);
    if (points.empty()) return;
    QVector<QCPGraphData> graphData;
    graphData.reserve(static_cast<qsizetype>(points.size()));
    for (const QPointF& p : points) graphData.append(QCPGraphData(p.x(), p.y()));
    const QColor color = nextSeriesColor();
    QCPGraph* g = addGraph();
    g->setPen(seriesPen(color));
    // The true flag tells QCustomPlot the keys are already in order, so it does not sort them.
    g->data()->set(graphData, true);
    // A line needs two points; a run of one trial shows its only value as a dot.
    if (graphData.size() == 1) g->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 5));
    g->setName(title);
    fitValueAxis(true, true);
}

void TResultChart::plotHistogram(const THistogramData& histogram) {
    // The caption becomes the x-axis label even when there are no points to draw.
    clearChart();
    if (!histogram.points.empty()) {
        QVector<QCPGraphData> graphData;
        graphData.reserve(static_cast<qsizetype>(histogram.points.size()));
        for (const QPointF& p : histogram.points) graphData.append(QCPGraphData(p.x(), p.y()));
        QCPGraph* g = addGraph();
        g->setPen(seriesPen(nextSeriesColor()));
        // The points are in bin order; equal keys (a zero-width first bin) keep their order.
        g->data()->set(graphData, true);
        xAxis->rescale();
        // The margin is added above only, so the lower bound does not get padding of its own.
        fitValueAxis(true, false);
    }
    xAxis->setLabel(histogram.caption);
}

void TResultChart::addEquityCurves(const std::vector<double>& points,
                                   const std::vector<std::size_t>& start, const QString& runTitle) {
    // Copies both the points and the offsets into a new shared Curves that only the new plottable
    // sees.
    addEquityCurves(std::make_shared<const TEquityCurveSet::Curves>(
                        TEquityCurveSet::Curves{{points.begin(), points.end()}, start}),
                    runTitle);
}

void TResultChart::addEquityCurves(std::shared_ptr<const TEquityCurveSet::Curves> curves,
                                   const QString& runTitle) {
    // Fewer than two offsets hold no curve, so nothing is added and the run number is not used up.
    if (!curves || curves->start.size() < 2) return;
    const int run = ++m_curveRuns;
    const QString title = runTitle.isEmpty() ? QStringLiteral("Run %1").arg(run) : runTitle;
    // In the palette's colours, the curves go on where the earlier runs' left off.
    auto* set = new TEquityCurveSet(xAxis, yAxis, std::move(curves),
                                    static_cast<int>(curveCount() % PaletteSize));
    set->setLayer(QStringLiteral("curves"));
    set->setProperty(TChartInteraction::RunProperty, run);
    set->setProperty(TChartInteraction::SeriesTitleProperty, title);
    // When median() yields nothing, the run has no median graph, and styleCurves has nothing to
    // show or hide for it.
    if (const std::vector<double> values = set->median(); !values.empty()) {
        QCPGraph* g = addGraph();
        g->setProperty(kMedian, true);
        g->setProperty(TChartInteraction::RunProperty, run);
        g->setProperty(TChartInteraction::SeriesTitleProperty, title + QStringLiteral(", median"));
        g->data()->set(lineData(values), true);
    }
    styleCurves();
    xAxis->rescale();
    // With neither margin, fitValueAxis just rescales yAxis, so the curve sets' own value ranges
    // are included too.
    fitValueAxis(false, false);
}

QList<TEquityCurveSet*> TResultChart::curveSets() const {
    QList<TEquityCurveSet*> sets;
    // QCustomPlot hands out its plottables through a non-const accessor only.
    auto* self = const_cast<TResultChart*>(this);
    // qobject_cast skips the plain graphs, such as medians, and keeps only the curve sets.
    for (int i = 0; i < plottableCount(); ++i) {
        if (auto* set = qobject_cast<TEquityCurveSet*>(self->plottable(i))) sets.append(set);
    }
    return sets;
}

std::size_t TResultChart::curveCount() const {
    std::size_t n = 0;
    for (const TEquityCurveSet* set : curveSets()) n += set->curveCount();
    return n;
}

// On the equity-curves chart each individual curve counts as a series; on other kinds each graph
// does.
int TResultChart::seriesCount() const {
    if (m_kind == Kind::EquityCurves) return static_cast<int>(curveCount());
    return graphCount();
}

void TResultChart::setTranslucentCurves(bool translucent) {
    if (translucent == m_translucent) return;
    m_translucent = translucent;
    styleCurves();
}

void TResultChart::styleCurves() {
    if (m_kind != Kind::EquityCurves) return;
    for (TEquityCurveSet* set : curveSets()) {
        // Dense enough to show where most curves run, light enough that single ones stay
        // visible.
        QColor c = paletteColor(set->property(TChartInteraction::RunProperty).toInt() - 1);
        // The alpha is 2000 divided by the curve count, clamped to 12–160: 10 curves give 160, 100
        // give 20, and 1000 give 12.
        c.setAlpha(
            std::clamp(2000 / std::max<int>(1, static_cast<int>(set->curveCount())), 12, 160));
        set->setPen(seriesPen(c));
        set->setTranslucent(m_translucent);
    }
    for (int i = 0; i < graphCount(); ++i) {
        QCPGraph* g = graph(i);
        if (!g->property(kMedian).isValid()) continue;
        QPen pen(paletteColor(g->property(TChartInteraction::RunProperty).toInt() - 1).darker(160));
        pen.setWidthF(2.5);
        g->setPen(pen);
        // Medians are shown only over translucent curves.
        g->setVisible(m_translucent);
    }
}

// Resetting m_curveRuns makes the next run added become "Run 1" in palette colour 0.
void TResultChart::clearChart() {
    clearPlottables();
    legend->clearItems();
    m_curveRuns = 0;
    removeOriginalOrder();
    if (m_note != nullptr) m_note->setText(QString());
}

void TResultChart::removeOriginalOrder() {
    if (m_originalLine != nullptr) removeItem(m_originalLine);
    if (m_originalLabel != nullptr) removeItem(m_originalLabel);
    m_originalLine = nullptr;
    m_originalLabel = nullptr;
}

// The stored value counts only while the line is on the chart; after removeOriginalOrder it reads
// as absent.
std::optional<double> TResultChart::originalOrderValue() const {
    if (m_originalLine == nullptr) return std::nullopt;
    return m_originalValue;
}

void TResultChart::setOriginalOrder(std::optional<double> value, double rank) {
    removeOriginalOrder();
    // A missing or non-finite value leaves no line, and the axis is refitted without one.
    if (!value || !std::isfinite(*value)) {
        fitValueAxis(true, true);
        return;
    }
    m_originalValue = *value;
    // Drawn in the colour of the run it belongs to, the newest curve.
    const QColor color = graphCount() > 0 ? graph(graphCount() - 1)->pen().color() : Qt::black;
    m_originalLine = new QCPItemStraightLine(this);
    m_originalLine->setPen(originalOrderPen(color));
    m_originalLine->point1->setCoords(0, m_originalValue);
    m_originalLine->point2->setCoords(100, m_originalValue);
    fitValueAxis(true, true);

    // Left of its rank the curve runs below the line, right of it above: the label goes
    // where the curve is not, unless the axis leaves no room on that side.
    const bool curveBelow = rank > 50;
    const QCPRange range = yAxis->range();
    // f is where the value sits in the axis range: 0 at the bottom and 1 at the top. An empty
    // range counts as the middle.
    const double f = range.size() > 0 ? (m_originalValue - range.lower) / range.size() : 0.5;
    // AlignBottom puts the text above the line and AlignTop below it. At rank 80 the label sits at
    // x = 40 above the line, unless f > 0.85. At rank 30 it sits at x = 65 below the line, unless
    // f < 0.15.
    const bool above = curveBelow ? f <= 0.85 : f < 0.15;
    m_originalLabel = new QCPItemText(this);
    m_originalLabel->setText(kOriginalOrder);
    m_originalLabel->setColor(color);
    m_originalLabel->setFont(QFont(font().family(), 8));
    m_originalLabel->setPadding(QMargins(3, 1, 3, 1));
    m_originalLabel->setPositionAlignment(Qt::AlignHCenter |
                                          (above ? Qt::AlignBottom : Qt::AlignTop));
    m_originalLabel->position->setCoords(curveBelow ? rank / 2 : (rank + 100) / 2, m_originalValue);
}

void TResultChart::showEquityBands(const TEquityBands& bands,
                                   const std::vector<double>* originalEquity,
                                   const QString& runTitle, int runTrials) {
    clearChart();
    const std::size_t points = bands.values.size();
    if (points == 0) return;

    // Transposes the per-trade rows of bands.values into one column per percentile. The readouts
    // below show columns 0 to 4 as the 5th, 25th, 50th, 75th and 95th percentiles.
    std::array<std::vector<double>, TEquityBands::Percentiles.size()> columns;
    for (auto& c : columns) c.resize(points);
    for (std::size_t k = 0; k < points; ++k) {
        for (std::size_t i = 0; i < columns.size(); ++i) columns[i][k] = bands.values[k][i];
    }
    auto band = [&](std::size_t i, const QPen& pen) {
        QCPGraph* g = addGraph();
        g->setPen(pen);
        g->data()->set(lineData(columns[i]), true);
        return g;
    };
    // Drawn from the outside in, so that each fill lies under what is drawn after it.
    QColor edge = kBandHue;
    edge.setAlpha(110);
    QCPGraph* p5 = band(0, QPen(edge));
    QCPGraph* p95 = band(4, QPen(edge));
    QColor outer = kBandHue;
    outer.setAlpha(45);
    p95->setBrush(outer);
    // Fills the channel between p95 and p5. p75 and p25 are added later, so their darker fill is
    // drawn over this one.
    p95->setChannelFillGraph(p5);
    edge.setAlpha(170);
    QCPGraph* p25 = band(1, QPen(edge));
    QCPGraph* p75 = band(3, QPen(edge));
    QColor inner = kBandHue;
    inner.setAlpha(95);
    p75->setBrush(inner);
    p75->setChannelFillGraph(p25);
    QPen medianPen(kMedianColor);
    medianPen.setWidthF(2.0);
    QCPGraph* median = band(2, medianPen);

    const std::pair<QCPGraph*, const char*> readouts[] = {{p5, "5th percentile"},
                                                          {p25, "25th percentile"},
                                                          {median, "Median"},
                                                          {p75, "75th percentile"},
                                                          {p95, "95th percentile"}};
    for (const auto& [g, title] : readouts)
        g->setProperty(TChartInteraction::SeriesTitleProperty, QString::fromLatin1(title));
    p95->setName(QStringLiteral("5 % to 95 %"));
    p75->setName(QStringLiteral("25 % to 75 %"));
    median->setName(QStringLiteral("Median"));
    // Only the two bands and the median get legend entries; the 5th and 25th percentile graphs
    // only bound the fills.
    for (QCPGraph* g : {p95, p75, median}) g->addToLegend();

    if (originalEquity != nullptr && !originalEquity->empty()) {
        QCPGraph* g = addGraph();
        g->setPen(originalOrderPen(kReplayColor));
        g->data()->set(lineData(*originalEquity), true);
        g->setName(kOriginalOrder);
        g->addToLegend();
    }

    // With a single point the range still spans 0 to 1, so the axis is never given an empty range.
    xAxis->setRange(0, std::max<double>(1, static_cast<double>(points - 1)));
    fitValueAxis(true, true);

    QString note = runTitle;
    // When the bands were built from fewer trials than the run holds, the note says so; a
    // runTrials of 0 or less skips that check.
    if (runTrials > 0 && bands.trials < static_cast<std::size_t>(runTrials)) {
        note += QStringLiteral(": bands from the first %1 of %2 trials")
                    .arg(count(bands.trials), count(static_cast<std::size_t>(runTrials)));
    } else {
        note += QStringLiteral(": bands from all %1 trials").arg(count(bands.trials));
    }
    if (m_note != nullptr) m_note->setText(note);
}

// Only the bands chart has a note, so other kinds return an empty string.
QString TResultChart::noteText() const { return m_note != nullptr ? m_note->text() : QString(); }

void TResultChart::fitValueAxis(bool marginAbove, bool marginBelow) {
    if (!marginAbove && !marginBelow) {
        yAxis->rescale();
        return;
    }
    // Only QCPGraph ranges are merged here, so the equity curve sets do not count in this path.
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
    // The original-order line counts too, so it stays in view even when it lies outside every
    // graph.
    if (m_originalLine != nullptr) {
        lo = any ? std::min(lo, m_originalValue) : m_originalValue;
        hi = any ? std::max(hi, m_originalValue) : m_originalValue;
        any = true;
    }
    if (!any) return;
    const TAxisRange range = TResultChartData::fitValueAxis(lo, hi, marginAbove, marginBelow);
    if (range.automatic) {
        yAxis->rescale();
        return;
    }
    double lower = range.lower;
    double upper = range.upper;
    // Takes the case where the fitted bounds do not form a valid range, as for a flat result. A
    // flat result at 5000 gets a pad of 50 and shows 4950 to 5050; one at 20 gets a pad of 1.
    if (!QCPRange::validRange(lower, upper)) {
        // A flat result: keep the line in the middle of a small band around it.
        const double pad = std::max(1.0, std::abs(lower) * 0.01);
        lower -= pad;
        upper += pad;
    }
    yAxis->setRange(lower, upper);
}
