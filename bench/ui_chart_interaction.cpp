// The charts under the mouse, offscreen at 754 x 426: a hover (nearest point of every run found,
// crosshair layer redrawn, readout shown) on a percentile chart of 20 runs of 10,000 points, and
// one wheel zoom step with the full redraw it causes on the equity curves chart holding 1,000
// translucent curves of 1,000 points and their median.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <random>
#include <vector>

#include "ui/charts/ChartInteraction.h"
#include "ui/charts/ResultChart.h"

namespace {

// Builds a percentile chart of 20 runs of 10,000 values, then shows and replots it before the
// loop. Each iteration is one mouse move plus the repaint it causes.
void BM_HoverReadout_20Runs_10000Points(benchmark::State& state) {
    TResultChart chart(TResultChart::Kind::Percentile, QStringLiteral("Equity"),
                       QStringLiteral("Percentile"), QStringLiteral("Equity ($)"));
    chart.setFixedSize(754, 426);
    std::mt19937 random(7);
    std::normal_distribution<double> equity(100000, 25000);
    for (int run = 0; run < 20; ++run) {
        std::vector<double> values(10000);
        for (double& v : values) v = equity(random);
        // The values are sorted ascending, the order of a percentile curve.
        std::sort(values.begin(), values.end());
        chart.addPercentileSeries(values, QStringLiteral("Run %1").arg(run + 1), 0);
    }
    chart.show();
    chart.replot();
    TChartInteraction* interaction = TChartInteraction::attach(&chart);
    // The rectangle is read after show() and replot(), so it reflects the fixed 754 x 426 size.
    const QRect area = chart.axisRect()->rect();
    int step = 0;
    for (auto _ : state) {
        // The pointer steps 7 px across and 13 px down, wrapping inside the rectangle, so each
        // event lands elsewhere; e.g. step 100 with a width of 600 gives x = left + 700 % 600 =
        // left + 100.
        const QPointF at(area.left() + (step * 7) % area.width(),
                         area.top() + (step * 13) % area.height());
        ++step;
        QMouseEvent move(QEvent::MouseMove, at, chart.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&chart, &move);
        // Without this the repaint posted by the move would not run inside the timed iteration.
        QApplication::processEvents();  // the crosshair's repaint
        benchmark::DoNotOptimize(interaction->lastReadout());
    }
}

// Fills one flat array with 1,000 random walks of 1,000 points each, and start holds the index
// where each curve begins.
void BM_ZoomStep_1000Curves_1000Points(benchmark::State& state) {
    TResultChart chart(TResultChart::Kind::EquityCurves, QStringLiteral("Equity Curves"),
                       QStringLiteral("Trades"), QStringLiteral("Total Equity"));
    chart.setFixedSize(754, 426);
    std::mt19937 random(11);
    std::normal_distribution<double> step(30, 400);
    std::vector<double> points;
    std::vector<std::size_t> start;
    for (int c = 0; c < 1000; ++c) {
        start.push_back(points.size());
        double e = 100000;
        for (int k = 0; k < 1000; ++k) {
            points.push_back(e);
            e += step(random);
        }
    }
    // A final entry equal to the total closes the last curve, so curve c spans start[c] to
    // start[c+1]; that makes 1,001 entries for 1,000 curves.
    start.push_back(points.size());
    chart.addEquityCurves(points, start, QStringLiteral("Run 1"));
    chart.show();
    chart.replot();
    TChartInteraction* interaction = TChartInteraction::attach(&chart);
    const QPointF centre = chart.axisRect()->rect().center();
    bool in = true;
    for (auto _ : state) {
        // Zooming in by 0.85 and out by 1/0.85 in turn about the centre brings the view back every
        // two iterations instead of letting it drift.
        interaction->zoomAt(centre, in ? 0.85 : 1 / 0.85);  // replots at once
        in = !in;
    }
}

}  // namespace

BENCHMARK(BM_HoverReadout_20Runs_10000Points)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomStep_1000Curves_1000Points)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Offscreen is the default, but a platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
