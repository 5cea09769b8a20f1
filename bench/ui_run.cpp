// Start pressed to charts drawn in the real main window (offscreen): 1,000 trials of 1,000
// positions, with and without equity curves. The chart page in front is drawn at its real
// size; every chart is replotted once per run. VmHWM_MB is the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

#include "ui/DirectoryControl.h"
#include "ui/MonteCarloForm.h"
#include "ui/ResultChart.h"
#include "ui/ResultChartsPanel.h"

namespace {
TMonteCarloForm* g_form = nullptr;

double peakResidentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return 0;
}

void prepare(bool curves, const char* pageInFront) {
    g_form->setControlText(QStringLiteral("Edit_Trials"), QStringLiteral("1000"));
    g_form->setControlText(QStringLiteral("Edit_Trades"), QStringLiteral("1000"));
    g_form->setCheckedRaw(QStringLiteral("CB_UseRandomSeed"), true);
    g_form->setControlText(QStringLiteral("Edit_SeedValue"), QStringLiteral("12345"));
    g_form->setCheckedRaw(QStringLiteral("CB_EquityCurves_Enable"), curves);
    QTabWidget* pages = g_form->resultPages();
    for (int i = 0; i < pages->count(); ++i) {
        if (pages->widget(i)->objectName() == QLatin1String(pageInFront)) pages->setCurrentIndex(i);
    }
    QApplication::processEvents();
}

void runStart(benchmark::State& state, bool curves) {
    prepare(curves, curves ? "TabSheet_EquityCurve" : "TabSheet_EquityDist");
    for (auto _ : state) {
        state.PauseTiming();
        g_form->resultPages()->ClearAllCharts();
        state.ResumeTiming();
        g_form->Button_StartClick();
    }
    const int drawn =
        g_form->resultPages()->chart(QStringLiteral("Chart_EquityCurves"))->graphCount();
    if (drawn != (curves ? 1000 : 0)) state.SkipWithError("unexpected number of equity curves");
    state.counters["VmHWM_MB"] = peakResidentMegabytes();
}

void BM_StartToChartsDrawn_NoCurves(benchmark::State& state) { runStart(state, false); }
void BM_StartToChartsDrawn_EquityCurves(benchmark::State& state) { runStart(state, true); }

BENCHMARK(BM_StartToChartsDrawn_NoCurves)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartToChartsDrawn_EquityCurves)->Unit(benchmark::kMillisecond)->Iterations(5);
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
