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

// One loop per model and curve choice, so that the sizing is inlined and the trailing
// reference is kept only by the model that reads it.
template <int Model, bool Curve>
TrialResult trial(int positionsPerTrial, const PosSizingRec& rec, double startingCapital,
                  double minimumCapital, const double* positions, quint32 count,
                  TRandomGenerator& rng, std::vector<double>* curve) {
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
    quint32 state = rng.state();
    if constexpr (Curve) curve->push_back(startingCapital);

    int k = 0;
    while (k < positionsPerTrial) {
        state = TRandomGenerator::next(state);
        const quint32 idx = TRandomGenerator::draw(count, state);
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

        if constexpr (Curve) curve->push_back(equity);
        if (equity <= minimumCapital) break;
        prevSize = size;
    }
    rng.seed(state);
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

template <int Model>
TrialResult trialFor(int positionsPerTrial, const PosSizingRec& rec, double startingCapital,
                     double minimumCapital, const double* positions, quint32 count,
                     TRandomGenerator& rng, std::vector<double>* curve) {
    if (curve)
        return trial<Model, true>(positionsPerTrial, rec, startingCapital, minimumCapital,
                                  positions, count, rng, curve);
    return trial<Model, false>(positionsPerTrial, rec, startingCapital, minimumCapital, positions,
                               count, rng, nullptr);
}
}  // namespace

TrialResult TTrialRunner::runTrial(int positionsPerTrial, const PosSizingRec& sizing,
                                   double startingCapital, double minimumCapital,
                                   const double* positions, std::size_t count,
                                   TRandomGenerator& rng, std::vector<double>* curve) {
    assert(count >= 1 && count <= 0xFFFFFFFFu);
    if (count == 0) positionsPerTrial = 0;
    const quint32 n = static_cast<quint32>(count);
    switch (sizing.Model) {
        case SizingFixed:
            return trialFor<SizingFixed>(positionsPerTrial, sizing, startingCapital, minimumCapital,
                                         positions, n, rng, curve);
        case SizingFixedAmount:
            return trialFor<SizingFixedAmount>(positionsPerTrial, sizing, startingCapital,
                                               minimumCapital, positions, n, rng, curve);
        case SizingFixedAmountTrail:
            return trialFor<SizingFixedAmountTrail>(positionsPerTrial, sizing, startingCapital,
                                                    minimumCapital, positions, n, rng, curve);
        case SizingConservative:
            return trialFor<SizingConservative>(positionsPerTrial, sizing, startingCapital,
                                                minimumCapital, positions, n, rng, curve);
        case SizingPercentRisk:
            return trialFor<SizingPercentRisk>(positionsPerTrial, sizing, startingCapital,
                                               minimumCapital, positions, n, rng, curve);
        default:
            return trialFor<-1>(positionsPerTrial, sizing, startingCapital, minimumCapital,
                                positions, n, rng, curve);
    }
}
