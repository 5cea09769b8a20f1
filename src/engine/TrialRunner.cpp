#include "TrialRunner.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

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

quint32 following(quint32 at, quint32 count) { return at + 1 == count ? 0 : at + 1; }

// How a trial takes its next position. Each gives the position's per-unit return and advances
// the generator state exactly as its mode says.
struct RandomDraw {  // with replacement: one draw per position
    const double* values;
    quint32 count;
    double take(quint32& state) {
        state = TRandomGenerator::next(state);
        return values[TRandomGenerator::draw(count, state)];
    }
};

struct InOrderDraw {  // the list in its order, again from the start after its end; no draws
    const double* values;
    quint32 count;
    quint32 at = 0;
    double take(quint32&) {
        const double v = values[at];
        at = following(at, count);
        return v;
    }
};

// Without replacement: work starts as the sorted list; before each pass over it (the first
// position, then n + 1, 2n + 1, ...) its current order is shuffled, Fisher-Yates from the end.
struct ShuffleDraw {
    double* work;
    quint32 count;
    quint32 at = 0;
    double take(quint32& state) {
        if (at == 0) {
            for (quint32 i = count - 1; i >= 1; --i) {
                state = TRandomGenerator::next(state);
                std::swap(work[i], work[TRandomGenerator::draw(i + 1, state)]);
            }
        }
        const double v = work[at];
        at = following(at, count);
        return v;
    }
};

// Stationary bootstrap over the list in its own order: the first position at random, then
// each one a new block with probability newBlock (one step of the generator decides, a
// second draws the block's start), else the entry after the last one taken.
struct BlockDraw {
    const double* values;
    quint32 count;
    double newBlock;  // 1 / mean block length
    quint32 at = 0;
    bool started = false;
    double take(quint32& state) {
        state = TRandomGenerator::next(state);
        if (started && !(double(state) * 0x1p-32 < newBlock)) {
            at = following(at, count);
        } else {
            if (started) state = TRandomGenerator::next(state);
            started = true;
            at = TRandomGenerator::draw(count, state);
        }
        return values[at];
    }
};

// One loop per model, path and draw choice, so that the sizing is inlined, the trailing
// reference is kept only by the model that reads it, and each mode draws only what it must.
template <int Model, bool Path, typename Draw>
TrialResult trial(int positionsPerTrial, const PosSizingRec& rec, double startingCapital,
                  double minimumCapital, Draw draw, quint32& state, double* path) {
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
    if constexpr (Path) path[0] = startingCapital;

    int k = 0;
    while (k < positionsPerTrial) {
        const double position = draw.take(state);
        const double size = sizeFor<Model>(rec, prevSize, equity, trailRef);
        if constexpr (Model == SizingFixedAmountTrail) {
            if (std::fabs(size - prevSize) < 0.001)
                trailRef = equity;
            else if (equity > trailRef)
                trailRef = equity;
        }
        const double pnl = position * size;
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

template <int Model, typename Draw>
TrialResult trialFor(int positionsPerTrial, const PosSizingRec& rec, double startingCapital,
                     double minimumCapital, const Draw& draw, quint32& state, double* path) {
    if (path)
        return trial<Model, true>(positionsPerTrial, rec, startingCapital, minimumCapital, draw,
                                  state, path);
    return trial<Model, false>(positionsPerTrial, rec, startingCapital, minimumCapital, draw, state,
                               nullptr);
}

// The setup's figures as loose values, so that the loops keep them in registers.
template <typename Draw>
TrialResult trialForModel(const TTrialSetup& setup, const Draw& draw, quint32& state,
                          double* path) {
    const int n = setup.positionsPerTrial;
    const PosSizingRec& rec = setup.sizing;
    const double start = setup.startingCapital;
    const double minimum = setup.minimumCapital;
    switch (rec.Model) {
        case SizingFixed:
            return trialFor<SizingFixed>(n, rec, start, minimum, draw, state, path);
        case SizingFixedAmount:
            return trialFor<SizingFixedAmount>(n, rec, start, minimum, draw, state, path);
        case SizingFixedAmountTrail:
            return trialFor<SizingFixedAmountTrail>(n, rec, start, minimum, draw, state, path);
        case SizingConservative:
            return trialFor<SizingConservative>(n, rec, start, minimum, draw, state, path);
        case SizingPercentRisk:
            return trialFor<SizingPercentRisk>(n, rec, start, minimum, draw, state, path);
        default:
            return trialFor<-1>(n, rec, start, minimum, draw, state, path);
    }
}

quint32 listSize(quint32 count) {
    assert(count >= 1);
    return count;
}
}  // namespace

TrialResult TTrialRunner::runTrial(const TTrialSetup& setup, TRandomGenerator& rng, double* path) {
    quint32 state = rng.state();
    const TrialResult r =
        trialForModel(setup, RandomDraw{setup.positions, listSize(setup.count)}, state, path);
    rng.seed(state);
    return r;
}

TrialResult TTrialRunner::runTrial(const TTrialSetup& setup, TRandomGenerator& rng,
                                   std::vector<double>* curve) {
    if (!curve) return runTrial(setup, rng, static_cast<double*>(nullptr));
    const std::size_t at = curve->size();
    curve->resize(at + static_cast<std::size_t>(setup.positionsPerTrial) + 1);
    const TrialResult r = runTrial(setup, rng, curve->data() + at);
    curve->resize(at + static_cast<std::size_t>(r.positionsTaken) + 1);
    return r;
}

TrialResult TTrialRunner::runInOrder(const TTrialSetup& setup, double* path) {
    quint32 unused = 0;
    return trialForModel(setup, InOrderDraw{setup.positions, listSize(setup.count)}, unused, path);
}

TrialResult TTrialRunner::runShuffled(const TTrialSetup& setup, double* work, TRandomGenerator& rng,
                                      double* path) {
    std::copy(setup.positions, setup.positions + setup.count, work);
    quint32 state = rng.state();
    const TrialResult r =
        trialForModel(setup, ShuffleDraw{work, listSize(setup.count)}, state, path);
    rng.seed(state);
    return r;
}

TrialResult TTrialRunner::runBlocks(const TTrialSetup& setup, double meanBlockLength,
                                    TRandomGenerator& rng, double* path) {
    assert(meanBlockLength >= 1);
    quint32 state = rng.state();
    const TrialResult r = trialForModel(
        setup, BlockDraw{setup.positions, listSize(setup.count), 1.0 / meanBlockLength}, state,
        path);
    rng.seed(state);
    return r;
}
