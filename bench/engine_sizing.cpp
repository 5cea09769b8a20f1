// Speed of the trial loop, per position taken, for each sizing model, and of a whole Start
// press of 10,000 trials x 1,000 positions. Goals: Fixed at most 3 ns per position, every
// model under 10 ns, on one core.
#include <benchmark/benchmark.h>

#include <QString>
#include <cstdint>
#include <cstdlib>

#include "engine/TrialRunner.h"
#include "engine/ValueSorter.h"
#include "settings/FormRules.h"
#include "settings/MapSettingsForm.h"
#include "settings/RunSettingsReader.h"
#include "settings/SettingsRun.h"

namespace {
// The sizing record the window's initial values give, with the model chosen as a click would.
PosSizingRec sizingFor(qint32 model) {
    static const char* const kModels[] = {"RB_Sizing_Fixed", "RB_Sizing_FixAmount",
                                          "RB_Sizing_FixAmountTrail", "RB_Sizing_Conservative",
                                          "RB_Sizing_PercentRisk"};
    TMapSettingsForm form;
    TFormRules::setFlag(form, QLatin1String(kModels[model]), true);
    RunSettings settings;
    if (TRunSettingsReader::readRunSettings(form, settings, nullptr) !=
        TRunSettingsReader::Result::Ok)
        std::abort();
    return settings.request.sizing;
}

// 1,000 returns from -500 to +700, in no particular order: winners and losers mixed, a
// small edge, so trials from 100,000 rarely reach the minimum of 0.
MyDoubleList benchPositions() {
    MyDoubleList positions(1000);
    TRandomGenerator rng(2024);
    for (double& p : positions) p = static_cast<double>(rng.randomIndex(1201)) - 500;
    return positions;
}

void BM_TrialLoop(benchmark::State& state) {
    const PosSizingRec sizing = sizingFor(static_cast<qint32>(state.range(0)));
    const MyDoubleList positions = benchPositions();
    const TTrialSetup setup{1000, sizing,           100000,
                            0,    positions.data(), static_cast<quint32>(positions.size())};
    TRandomGenerator rng(1);
    std::int64_t taken = 0;
    for (auto _ : state) {
        const TrialResult r = TTrialRunner::runTrial(setup, rng);
        benchmark::DoNotOptimize(r);
        taken += r.positionsTaken;
    }
    state.SetItemsProcessed(taken);
    state.counters["ns_per_position"] = benchmark::Counter(
        static_cast<double>(taken), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrialLoop)->ArgName("model")->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_WholeRun(benchmark::State& state) {
    TMapSettingsForm form;
    form.setControlText(QStringLiteral("Edit_Trials"), QStringLiteral("10000"));
    form.setControlText(QStringLiteral("Edit_Trades"), QStringLiteral("1000"));
    form.setControlText(QStringLiteral("Edit_StartingCapital"), QStringLiteral("100000"));
    form.setControlText(QStringLiteral("Edit_MinimumCapital"), QStringLiteral("0"));
    form.setControlText(QStringLiteral("Edit_Winners"), QStringLiteral("55"));
    form.setControlText(QStringLiteral("Edit_Losers"), QStringLiteral("45"));
    TFormRules::setFlag(form, QStringLiteral("CB_UseRandomSeed"), true);
    std::int64_t positions = 0;
    for (auto _ : state) {
        const TRunOutcome out = TSettingsRun::run(form);
        if (out.status != TRunOutcome::Status::Done) {
            state.SkipWithError("the run did not go through");
            break;
        }
        benchmark::DoNotOptimize(out.column(TResultColumn::TerminalEquity).data());
        positions += 10000LL * 1000;
    }
    state.SetItemsProcessed(positions);
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond);

// Sorting 400,000 values: random order, and a list that rises and then falls, the order that
// drives the middle-pivot partition towards quadratic time.
void BM_SortValues(benchmark::State& state) {
    const int n = 400000;
    MyDoubleList input(n);
    std::uint32_t x = 12345;
    for (int k = 0; k < n; ++k) {
        x = x * 134775813u + 1u;
        input[k] = state.range(0) == 0 ? static_cast<double>(x) : (k < n / 2 ? k : n - k);
    }
    for (auto _ : state) {
        MyDoubleList list = input;
        TValueSorter::sortValues(list);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetLabel(state.range(0) == 0 ? "random" : "rise-then-fall");
}
BENCHMARK(BM_SortValues)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
