// Start pressed to charts drawn in the real main window (offscreen): 1,000 trials of 1,000
// positions without equity curves, 1,000 and 10,000 with them (translucent, and 10,000 in the
// palette's colours); a later repaint of the Equity Curves page holding 10,000 curves; the
// memory held after three such runs. The chart page in front is drawn at its real size; every
// chart is replotted once per run. VmHWM_MB is the process's peak resident memory, VmRSS_MB
// what it holds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

#include "support/RunWait.h"
#include "ui/charts/ResultChart.h"
#include "ui/support/DirectoryControl.h"
#include "ui/window/MonteCarloForm.h"
#include "ui/window/ResultChartsPanel.h"
#include "ui/window/SettingsPanel.h"

namespace {
TMonteCarloForm* g_form = nullptr;

double statusMegabytes(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return 0;
}
double peakResidentMegabytes() { return statusMegabytes("VmHWM:"); }

// Start, and the run shown.
void startAndWait() {
    g_form->Button_StartClick();
    waitForRun(*g_form);
}

void prepare(bool curves, const char* pageInFront, int trials = 1000) {
    g_form->settingsPanel()->setControlText(QStringLiteral("Edit_Trials"), QString::number(trials));
    g_form->settingsPanel()->setControlText(QStringLiteral("Edit_Trades"), QStringLiteral("1000"));
    g_form->settingsPanel()->setCheckedRaw(QStringLiteral("CB_UseRandomSeed"), true);
    g_form->settingsPanel()->setControlText(QStringLiteral("Edit_SeedValue"),
                                            QStringLiteral("12345"));
    g_form->settingsPanel()->setCheckedRaw(QStringLiteral("CB_EquityCurves_Enable"), curves);
    QTabWidget* pages = g_form->resultPages();
    for (int i = 0; i < pages->count(); ++i) {
        if (pages->widget(i)->objectName() == QLatin1String(pageInFront)) pages->setCurrentIndex(i);
    }
    QApplication::processEvents();
}

void runStart(benchmark::State& state, bool curves, int trials = 1000) {
    prepare(curves, curves ? "TabSheet_EquityCurve" : "TabSheet_EquityDist", trials);
    for (auto _ : state) {
        state.PauseTiming();
        g_form->resultPages()->ClearAllCharts();
        state.ResumeTiming();
        startAndWait();
    }
    const std::size_t drawn =
        g_form->resultPages()->chart(QStringLiteral("Chart_EquityCurves"))->curveCount();
    if (drawn != (curves ? std::size_t(trials) : 0))
        state.SkipWithError("unexpected number of equity curves");
    state.counters["VmHWM_MB"] = peakResidentMegabytes();
}

void BM_StartToChartsDrawn_NoCurves(benchmark::State& state) { runStart(state, false); }
void BM_StartToChartsDrawn_EquityCurves(benchmark::State& state) {
    runStart(state, true, int(state.range(0)));
}
// The same with every curve in its own palette colour instead of translucent.
void BM_StartToChartsDrawn_PaletteCurves(benchmark::State& state) {
    g_form->resultPages()->ApplyTranslucentCurves(false);
    runStart(state, true, int(state.range(0)));
    g_form->resultPages()->ApplyTranslucentCurves(true);
}

// A repaint of the Equity Curves page after a run of 10,000 curves (a tab change, a resize).
void BM_RepaintEquityCurves(benchmark::State& state) {
    prepare(true, "TabSheet_EquityCurve", 10000);
    g_form->resultPages()->ClearAllCharts();
    startAndWait();
    QWidget* chart = g_form->resultPages()->chart(QStringLiteral("Chart_EquityCurves"));
    for (auto _ : state) chart->repaint();
}

// What the window holds after three runs of 10,000 trials with curves, all kept on the charts.
void BM_ThreeRunsWithCurves(benchmark::State& state) {
    prepare(true, "TabSheet_EquityCurve", 10000);
    for (auto _ : state) {
        state.PauseTiming();
        g_form->resultPages()->ClearAllCharts();
        state.ResumeTiming();
        for (int run = 0; run < 3; ++run) startAndWait();
    }
    state.counters["VmRSS_MB"] = statusMegabytes("VmRSS:");
    state.counters["VmHWM_MB"] = peakResidentMegabytes();
}

BENCHMARK(BM_StartToChartsDrawn_NoCurves)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartToChartsDrawn_EquityCurves)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_StartToChartsDrawn_PaletteCurves)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_RepaintEquityCurves)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ThreeRunsWithCurves)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir documents;
    TDirectoryControl& dirs = TDirectoryControl::Instance();
    dirs.SetDocumentsFolder(documents.path());
    dirs.SetDataSubPath(QStringLiteral("Ardenvale/Varsolo"));

    TMonteCarloForm form;
    form.show();
    QApplication::processEvents();
    g_form = &form;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
