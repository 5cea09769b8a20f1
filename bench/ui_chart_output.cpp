// Saving a chart as a picture: the chart drawn at 754 x 426 with its footer line, encoded and
// written through the safe writer into a temporary folder, as "Save Chart As ..." and
// "varsolo-cli chart" do. The charts hold a run of 1,000 trials of 1,000 positions; the equity
// curves chart holds its 1,000 curves.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include "common/SafeFile.h"
#include "lookandfeel/asXPThemeSupportTool.h"
#include "settings/ControlNames.h"
#include "settings/MapSettingsForm.h"
#include "settings/SettingsRun.h"
#include "ui/charts/ChartPicture.h"
#include "ui/charts/ResultChart.h"
#include "ui/window/ResultChartsPanel.h"

namespace {
// main() sets both before the benchmarks run; they point to its locals, which outlive
// RunSpecifiedBenchmarks.
TResultChartsPanel* g_pages = nullptr;
QTemporaryDir* g_folder = nullptr;

// The shared body of the five benchmarks. Each iteration renders the named chart with the footer,
// encodes it in the given format and writes it through TSafeFile to one path, replacing the
// previous file.
void saveChart(benchmark::State& state, QLatin1String chartName, TChartPicture::Format format) {
    TResultChart* chart = g_pages->chart(chartName);
    // The size is fixed before timing, so every picture is 754 x 426 whatever size the panel gave
    // the chart.
    chart->setFixedSize(754, 426);
    const QString path = g_folder->filePath(QStringLiteral("chart"));
    qint64 bytes = 0;
    for (auto _ : state) {
        const QImage picture =
            TChartPicture::RenderChartBitmap(*chart, TChartPicture::footerText());
        QByteArray encoded;
        QString error;
        if (!TChartPicture::encode(picture, format, encoded, &error) ||
            !TSafeFile::writeAll(path, encoded, &error)) {
            // The encoder's or writer's message becomes the skip reason, and the benchmark stops
            // at the first failure.
            state.SkipWithError(error.toLocal8Bit().constData());
            return;
        }
        // Keeps the size of the last encoding for the counter below.
        bytes = encoded.size();
    }
    // The counter is in KiB; e.g. 51,200 bytes is reported as 50.
    state.counters["file_KB"] = static_cast<double>(bytes) / 1024.0;
}

void BM_SavePng_EquityDistribution(benchmark::State& state) {
    saveChart(state, Ctl::Chart_EquityDistribution, TChartPicture::Format::Png);
}
void BM_SaveGif_EquityDistribution(benchmark::State& state) {
    saveChart(state, Ctl::Chart_EquityDistribution, TChartPicture::Format::Gif);
}
void BM_SaveBmp_EquityDistribution(benchmark::State& state) {
    saveChart(state, Ctl::Chart_EquityDistribution, TChartPicture::Format::Bmp);
}
void BM_SavePng_EquityCurves(benchmark::State& state) {
    saveChart(state, Ctl::Chart_EquityCurves, TChartPicture::Format::Png);
}
void BM_SaveGif_EquityCurves(benchmark::State& state) {
    saveChart(state, Ctl::Chart_EquityCurves, TChartPicture::Format::Gif);
}

BENCHMARK(BM_SavePng_EquityDistribution)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveGif_EquityDistribution)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBmp_EquityDistribution)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePng_EquityCurves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveGif_EquityCurves)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    // This always forces offscreen, overriding any platform set in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    g_folder = &folder;

    TMapSettingsForm form;
    form.setControlText(Ctl::Edit_Trials, QStringLiteral("1000"));
    form.setControlText(Ctl::Edit_Trades, QStringLiteral("1000"));
    // The fixed seed 12345 makes every run of the program publish the same results, so the
    // pictures compare.
    form.setCheckedRaw(Ctl::CB_UseRandomSeed, true);
    form.setControlText(Ctl::Edit_SeedValue, QStringLiteral("12345"));
    form.setCheckedRaw(Ctl::CB_EquityCurves_Enable, true);
    // One run is made before any benchmark; if it does not finish, the program ends with status 1
    // and nothing is timed.
    TRunOutcome outcome = TSettingsRun::run(form);
    if (outcome.status != TRunOutcome::Status::Done) return 1;

    auto* settingsPage = new QWidget;
    // The panel is built around a settings page that carries the setup tab's name.
    settingsPage->setObjectName(Ctl::TabSheet_Setup);
    TResultChartsPanel pages(settingsPage);
    // Colours are applied before the run is published, so the charts are drawn in the themes in
    // use.
    pages.ApplyChartColors(TasXPThemeSupportTool::Instance().ThemesInUse());
    pages.PublishRun(outcome);
    // g_pages is set only after the run is published, so every benchmark finds charts that already
    // hold it.
    g_pages = &pages;

    benchmark::Initialize(&argc, argv);
    // Unknown arguments end the program with status 1 before anything is timed.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
