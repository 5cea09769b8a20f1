// A sweep of 50 values, each a whole run of 10,000 trials x 1,000 positions, on one thread and
// on every core. Read the two side by side: the ratio is the speed-up the cores give.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include "settings/FormRules.h"
#include "settings/MapSettingsForm.h"
#include "settings/SettingsSweep.h"

namespace {

void BM_Sweep50(benchmark::State& state) {
    TMapSettingsForm form;
    form.setControlText(QStringLiteral("Edit_Trials"), QStringLiteral("10000"));
    form.setControlText(QStringLiteral("Edit_Trades"), QStringLiteral("1000"));
    form.setControlText(QStringLiteral("Edit_StartingCapital"), QStringLiteral("100000"));
    form.setControlText(QStringLiteral("Edit_MinimumCapital"), QStringLiteral("0"));
    form.setControlText(QStringLiteral("Edit_Winners"), QStringLiteral("55"));
    form.setControlText(QStringLiteral("Edit_Losers"), QStringLiteral("45"));
    TFormRules::setFlag(form, QStringLiteral("CB_UseRandomSeed"), true);
    TSweepSpec spec;
    spec.param = QStringLiteral("Sizing_FixedSize_Contracts");
    spec.from = 1;
    spec.to = 50;
    spec.step = 1;
    const unsigned threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        const TSweepOutcome out = TSettingsSweep::run(form, spec, nullptr, threads);
        if (!out.ok || out.points.size() != 50) {
            state.SkipWithError("the sweep did not go through");
            break;
        }
        benchmark::DoNotOptimize(out.points.data());
    }
    state.SetLabel(threads == 1 ? "one thread"
                                : std::to_string(std::thread::hardware_concurrency()) + " cores");
}
BENCHMARK(BM_Sweep50)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
