#include "TrialRunner.h"

#include <cassert>
#include <cmath>

#include "PositionSizer.h"

namespace {
template <int Model>
inline double sizeFor(const PosSizingRec& rec, double prev, double equity, double ref) {
    if constexpr (Model == SizingFixed) {
        return TPositionSizer::fixed(rec);
    } else if constexpr (Model == SizingFixedAmount) {
        return TPositionSizer::fixedAmount(rec, prev, equity);
    } else if constexpr (Model == SizingFixedAmountTrail) {
        return TPositionSizer::fixedAmountTrail(rec, prev, equity, ref);
    } else if constexpr (Model == SizingConservative) {
        return TPositionSizer::conservative(rec, prev, equity);
    } else if constexpr (Model == SizingPercentRisk) {
        return TPositionSizer::percentRisk(rec, equity);
    } else {
        return 0;
    }
}

// One loop per model, path and draw choice, so that the sizing is inlined, the trailing
// reference is kept only by the model that reads it, and the in-order replay draws nothing.
template <int Model, bool Path, bool InOrder>
TrialResult trial(int positionsPerTrial, const PosSizingRec& rec, double startingCapital,
                  double minimumCapital, const double* positions, quint32 count, quint32& state,
                  double* path) {
    double equity = startingCapital;
    double peak = startingCapital;
    double trailRef = startingCapital;
    double prevSize = 0;
    double worst = startingCapital;
    double maxDD = 0;
    double maxDDPct = 0;
    double pctFilter = 0;
    int winRun = 0;
    int lossRun = 0;
    int maxWinRun = 0;
    int maxLossRun = 0;
    [[maybe_unused]] quint32 next = 0;
    if constexpr (Path) path[0] = startingCapital;

    int k = 0;
    while (k < positionsPerTrial) {
        quint32 idx;
        if constexpr (InOrder) {
            idx = next;
            next = next + 1 == count ? 0 : next + 1;
        } else {
            state = TRandomGenerator::next(state);
            idx = TRandomGenerator::draw(count, state);
        }
        const double size = sizeFor<Model>(rec, prevSize, equity, trailRef);
        if constexpr (Model == SizingFixedAmountTrail) {
            if (std::fabs(size - prevSize) < 0.001)
                trailRef = equity;
            else if (equity > trailRef)
                trailRef = equity;
        }
        const double pnl = positions[idx] * size;
        equity += pnl;
        ++k;

        // Masks rather than branches: winners and losers come in no predictable order.
        const int winnerMask = -static_cast<int>(pnl >= 0);
        winRun = (winRun + 1) & winnerMask;
        lossRun = (lossRun + 1) & ~winnerMask;
        maxWinRun = winRun > maxWinRun ? winRun : maxWinRun;
        maxLossRun = lossRun > maxLossRun ? lossRun : maxLossRun;

        // With the peak moved up first, the drawdown is 0 whenever the equity is not below it.
        peak = equity > peak ? equity : peak;
        const double dd = peak - equity;
        maxDD = dd > maxDD ? dd : maxDD;
        // The percentage is divided out only when it may beat the maximum: the filter's
        // margin is far wider than the rounding of either side, so no new maximum is missed.
        if (dd > pctFilter * peak) [[unlikely]] {
            const double ddPct = dd / peak * 100;
            if (ddPct > maxDDPct) {
                maxDDPct = ddPct;
                pctFilter = maxDDPct * ((1 - 1e-9) / 100);
            }
        }
        worst = equity < worst ? equity : worst;

        if constexpr (Path) path[k] = equity;
        if (equity <= minimumCapital) break;
        prevSize = size;
    }
    TrialResult r;
    r.terminalEquity = equity;
    r.maxDrawdown = maxDD;
    r.maxDrawdownPct = maxDDPct;
    r.longestWinRun = maxWinRun;
    r.longestLossRun = maxLossRun;
    r.worstEquity = worst;
    r.positionsTaken = k;
    return r;
}

template <bool InOrder, int Model>
TrialResult trialFor(int positionsPerTrial, const PosSizingRec& rec, double startingCapital,
                     double minimumCapital, const double* positions, quint32 count, quint32& state,
                     double* path) {
    if (path)
        return trial<Model, true, InOrder>(positionsPerTrial, rec, startingCapital, minimumCapital,
                                           positions, count, state, path);
    return trial<Model, false, InOrder>(positionsPerTrial, rec, startingCapital, minimumCapital,
                                        positions, count, state, nullptr);
}

template <bool InOrder>
TrialResult trialForModel(int positionsPerTrial, const PosSizingRec& sizing, double startingCapital,
                          double minimumCapital, const double* positions, std::size_t count,
                          quint32& state, double* path) {
    assert(count >= 1 && count <= 0xFFFFFFFFu);
    if (count == 0) positionsPerTrial = 0;
    const quint32 n = static_cast<quint32>(count);
    switch (sizing.Model) {
        case SizingFixed:
            return trialFor<InOrder, SizingFixed>(positionsPerTrial, sizing, startingCapital,
                                                  minimumCapital, positions, n, state, path);
        case SizingFixedAmount:
            return trialFor<InOrder, SizingFixedAmount>(positionsPerTrial, sizing, startingCapital,
                                                        minimumCapital, positions, n, state, path);
        case SizingFixedAmountTrail:
            return trialFor<InOrder, SizingFixedAmountTrail>(positionsPerTrial, sizing,
                                                             startingCapital, minimumCapital,
                                                             positions, n, state, path);
        case SizingConservative:
            return trialFor<InOrder, SizingConservative>(positionsPerTrial, sizing, startingCapital,
                                                         minimumCapital, positions, n, state, path);
        case SizingPercentRisk:
            return trialFor<InOrder, SizingPercentRisk>(positionsPerTrial, sizing, startingCapital,
                                                        minimumCapital, positions, n, state, path);
        default:
            return trialFor<InOrder, -1>(positionsPerTrial, sizing, startingCapital, minimumCapital,
                                         positions, n, state, path);
    }
}
}  // namespace

TrialResult TTrialRunner::runTrial(int positionsPerTrial, const PosSizingRec& sizing,
                                   double startingCapital, double minimumCapital,
                                   const double* positions, std::size_t count,
                                   TRandomGenerator& rng, double* path) {
    quint32 state = rng.state();
    const TrialResult r = trialForModel<false>(positionsPerTrial, sizing, startingCapital,
                                               minimumCapital, positions, count, state, path);
    rng.seed(state);
    return r;
}

TrialResult TTrialRunner::runTrial(int positionsPerTrial, const PosSizingRec& sizing,
                                   double startingCapital, double minimumCapital,
                                   const double* positions, std::size_t count,
                                   TRandomGenerator& rng, std::vector<double>* curve) {
    if (!curve)
        return runTrial(positionsPerTrial, sizing, startingCapital, minimumCapital, positions,
                        count, rng, static_cast<double*>(nullptr));
    const std::size_t at = curve->size();
    curve->resize(at + static_cast<std::size_t>(positionsPerTrial) + 1);
    const TrialResult r = runTrial(positionsPerTrial, sizing, startingCapital, minimumCapital,
                                   positions, count, rng, curve->data() + at);
    curve->resize(at + static_cast<std::size_t>(r.positionsTaken) + 1);
    return r;
}

TrialResult TTrialRunner::runInOrder(int positionsPerTrial, const PosSizingRec& sizing,
                                     double startingCapital, double minimumCapital,
                                     const double* positions, std::size_t count, double* path) {
    quint32 unused = 0;
    return trialForModel<true>(positionsPerTrial, sizing, startingCapital, minimumCapital,
                               positions, count, unused, path);
}
