// Compiled once per instruction set (Highway's foreach_target), each copy in its own
// namespace; the widest one the processor supports is chosen at the first call.
#include "LaneTrials.h"

#include <cstdint>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/LaneTrials.cpp"
// AVX-512 with its later extensions adds nothing this loop uses; SSSE3 is SSE4 without the
// rounding and blend instructions. Leaving both out keeps the library smaller.
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_SSSE3 | HWY_AVX3_DL)
#endif
#include <hwy/foreach_target.h>  // must come before highway.h
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace varsolo_lanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<double>;
using DU = hn::RebindToUnsigned<D>;
using DI = hn::RebindToSigned<D>;
using V = hn::Vec<D>;
using VU = hn::Vec<DU>;
using M = hn::Mask<D>;

// The 64-bit products of lanes below 2^32, as the generator needs them.
#if HWY_TARGET == HWY_SCALAR
HWY_INLINE VU product(VU a, VU b) { return hn::Mul(a, b); }
#else
HWY_INLINE VU product(VU a, VU b) {
    const hn::Repartition<uint32_t, DU> du32;
    return hn::MulEven(hn::BitCast(du32, a), hn::BitCast(du32, b));
}
#endif

// Vectors a group runs side by side: two chains of dependent operations hide each other's
// latency (division, gather).
constexpr std::size_t kVectors = 2;

// The sizing record's loop-invariant values, each worked out with the scalar code's own
// expression so that the comparisons see the very same numbers.
struct Sizing {
    V fixed, inc, dec, trail, max;
    bool capAtMaxWhenSure = false;  // the "surely at least the maximum" shortcut applies
    V sureAt;                       // fixed amount: the equity from which the size is max
    // Conservative Fixed
    V m, d, bb, fourA, twoA, negB, negBOverTwoA;
    V sureConservativeAt;
    // Percent Risk
    V fraction, riskDen, invRiskDen, marginDen, invMarginDen, riskSureAt, marginSureAt;
    bool riskSure = false;
};

Sizing makeSizing(const PosSizingRec& rec) {
    const D df;
    Sizing s;
    s.inc = s.dec = s.trail = s.max = s.sureAt = hn::Zero(df);
    s.m = s.d = s.bb = s.fourA = s.twoA = s.negB = s.negBOverTwoA = hn::Zero(df);
    s.sureConservativeAt = s.fraction = s.riskDen = s.invRiskDen = hn::Zero(df);
    s.marginDen = s.invMarginDen = s.riskSureAt = s.marginSureAt = hn::Zero(df);
    s.fixed = hn::Set(df, rec.FixedContracts);
    const auto sure = [](double den, qint32 max, bool& ok) {
        ok = den > 0 && max > 0;
        return den * max * (1 + 1e-9);
    };
    switch (rec.Model) {
        case SizingFixedAmount:
        case SizingFixedAmountTrail: {
            const bool trail = rec.Model == SizingFixedAmountTrail;
            const double inc = trail ? rec.FixedAmountTrailIncMargin : rec.FixedAmountIncMargin;
            const qint32 max =
                trail ? rec.FixedAmountTrailMaxContracts : rec.FixedAmountMaxContracts;
            s.inc = hn::Set(df, inc);
            s.dec = hn::Set(df, trail ? rec.FixedAmountTrailDecMargin : rec.FixedAmountDecMargin);
            s.trail = hn::Set(df, rec.FixedAmountTrailValue);
            s.max = hn::Set(df, static_cast<double>(max));
            s.sureAt = hn::Set(df, sure(inc, max, s.capAtMaxWhenSure));
            break;
        }
        case SizingConservative: {
            const double m = rec.ConservativeMargin;
            const double d = rec.ConservativeMaxDD;
            const double a = rec.ConservativeMaxDD / 2;
            const double b = rec.ConservativeMaxDD / 2 + rec.ConservativeMargin;
            s.m = hn::Set(df, m);
            s.d = hn::Set(df, d);
            s.bb = hn::Set(df, b * b);
            s.fourA = hn::Set(df, 4 * a);
            s.twoA = hn::Set(df, 2 * a);
            s.negB = hn::Set(df, -b);
            s.negBOverTwoA = hn::Set(df, -b / (2 * a));
            s.max = hn::Set(df, static_cast<double>(rec.ConservativeMaxContracts));
            const double n = rec.ConservativeMaxContracts;
            s.capAtMaxWhenSure = n > 0 && m > 0 && d > 0 && m < d * 1e6;
            s.sureConservativeAt = hn::Set(df, (n * m + d * n * (n + 1) / 2) * (1 + 1e-6));
            break;
        }
        case SizingPercentRisk: {
            const double perContractRisk = rec.PercentRiskWorstLoss * 2;
            const qint32 max = rec.PercentRiskMaxContracts;
            bool riskOk = false;
            bool marginOk = false;
            s.fraction = hn::Set(df, rec.PercentRiskRiskFraction);
            s.riskDen = hn::Set(df, perContractRisk);
            s.invRiskDen = hn::Set(df, 1 / perContractRisk);
            s.marginDen = hn::Set(df, rec.PercentRiskMargin);
            s.invMarginDen = hn::Set(df, 1 / rec.PercentRiskMargin);
            s.riskSureAt = hn::Set(df, sure(perContractRisk, max, riskOk));
            s.marginSureAt = hn::Set(df, sure(rec.PercentRiskMargin, max, marginOk));
            s.riskSure = riskOk && marginOk;
            s.max = hn::Set(df, static_cast<double>(max));
            break;
        }
        default:
            break;
    }
    return s;
}

// TPositionSizer::trunc64: toward zero, held to the 64-bit range, NaN to 0, and +0 rather
// than -0 (the integer round trip gives no negative zero; adding +0 turns -0 into +0).
HWY_INLINE V trunc64(V x) {
    const D df;
    constexpr double limit = 9223372036854775807.0;
    V t = hn::Add(hn::Trunc(x), hn::Zero(df));
    t = hn::IfThenElse(hn::Ge(x, hn::Set(df, limit)), hn::Set(df, limit), t);
    t = hn::IfThenElse(hn::Le(x, hn::Set(df, -limit)), hn::Set(df, -limit), t);
    return hn::IfThenZeroElse(hn::IsNaN(x), t);
}

HWY_INLINE V cap(V size, V max) { return hn::IfThenElse(hn::Gt(size, max), max, size); }

// TPositionSizer::truncQuotient: the product with the reciprocal where it is surely on the
// right side of a whole number, the division elsewhere.
HWY_INLINE V truncQuotient(V num, V den, V invDen) {
    const D df;
    const V q = hn::Mul(num, invDen);
    const V magnitude = hn::Abs(q);
    const V t = hn::Add(hn::Trunc(q), hn::Zero(df));
    const V f = hn::Abs(hn::Sub(q, t));
    const V margin = hn::Mul(magnitude, hn::Set(df, 1e-9));
    const M fast =
        hn::And(hn::Lt(magnitude, hn::Set(df, 4.5e15)),
                hn::And(hn::Gt(f, margin), hn::Gt(hn::Sub(hn::Set(df, 1.0), f), margin)));
    if (hn::AllTrue(df, fast)) return t;
    return hn::IfThenElse(fast, t, trunc64(hn::Div(num, den)));
}

// The new size where the model's thresholds call for one (TPositionSizer::cappedQuotient).
HWY_INLINE V cappedQuotient(const Sizing& s, V equity) {
    const V q = cap(trunc64(hn::Div(equity, s.inc)), s.max);
    if (!s.capAtMaxWhenSure) return q;
    return hn::IfThenElse(hn::Ge(equity, s.sureAt), s.max, q);
}

HWY_INLINE V conservativeTarget(const Sizing& s, V equity) {
    const D df;
    const V q = hn::Sub(s.bb, hn::Mul(s.fourA, hn::Neg(equity)));
    const V root = hn::Sqrt(q);
    const V r1 = hn::Div(hn::Add(s.negB, root), s.twoA);
    const V r2 = hn::Div(hn::Sub(s.negB, root), s.twoA);
    const V larger = hn::IfThenElse(hn::Gt(r1, r2), r1, r2);
    return hn::IfThenElse(hn::Eq(q, hn::Zero(df)), s.negBOverTwoA,
                          hn::IfThenElseZero(hn::Gt(q, hn::Zero(df)), larger));
}

template <int Model>
HWY_INLINE V sizeFor(const Sizing& s, V prev, V equity, V ref) {
    const D df;
    const V one = hn::Set(df, 1.0);
    if constexpr (Model == SizingFixed) {
        return s.fixed;
    } else if constexpr (Model == SizingFixedAmount || Model == SizingFixedAmountTrail) {
        M renew = hn::Or(hn::Gt(hn::Mul(prev, s.dec), equity),
                         hn::Not(hn::Gt(hn::Mul(hn::Add(prev, one), s.inc), equity)));
        if constexpr (Model == SizingFixedAmountTrail) {
            const M holding = hn::Not(hn::Eq(prev, hn::Zero(df)));
            renew = hn::Or(renew,
                           hn::And(holding, hn::Gt(hn::Div(hn::Sub(ref, equity), prev), s.trail)));
        }
        const V held = cap(prev, s.max);
        if (hn::AllFalse(df, renew)) return held;
        return hn::IfThenElse(renew, cappedQuotient(s, equity), held);
    } else if constexpr (Model == SizingConservative) {
        const V two = hn::Set(df, 2.0);
        const V lower = hn::Add(hn::Mul(prev, s.m),
                                hn::Div(hn::Mul(hn::Mul(s.d, hn::Sub(prev, one)), prev), two));
        const V next = hn::Add(prev, one);
        const V upper = hn::Add(hn::Mul(next, s.m),
                                hn::Div(hn::Mul(hn::Mul(s.d, next), hn::Add(prev, two)), two));
        const M renew = hn::Or(hn::Gt(lower, equity), hn::Not(hn::Gt(upper, equity)));
        const V held = cap(prev, s.max);
        if (hn::AllFalse(df, renew)) return held;
        V fresh = cap(trunc64(conservativeTarget(s, equity)), s.max);
        if (s.capAtMaxWhenSure)
            fresh = hn::IfThenElse(hn::Ge(equity, s.sureConservativeAt), s.max, fresh);
        return hn::IfThenElse(renew, fresh, held);
    } else if constexpr (Model == SizingPercentRisk) {
        const V risk = hn::Mul(equity, s.fraction);
        const V rest = hn::Sub(equity, risk);
        M atMax = hn::FirstN(df, 0);
        if (s.riskSure) {
            atMax = hn::And(hn::Ge(risk, s.riskSureAt), hn::Ge(rest, s.marginSureAt));
            if (hn::AllTrue(df, atMax)) return s.max;
        }
        const V byRisk = truncQuotient(risk, s.riskDen, s.invRiskDen);
        const V byMargin = truncQuotient(rest, s.marginDen, s.invMarginDen);
        const V size = cap(hn::IfThenElse(hn::Lt(byRisk, byMargin), byRisk, byMargin), s.max);
        return hn::IfThenElse(atMax, s.max, size);
    } else {
        return hn::Zero(df);
    }
}

// One group of trials; see TLaneTrials::runGroup. Every lane does the scalar loop's operations
// in its order; a lane whose trial has stopped keeps its equity (for the held path) and runs
// on idly until the group ends, its results taken at the stop.
template <int Model, bool Path>
bool runGroup(const TTrialSetup& setup, const quint32* starts, std::size_t count,
              TrialResult* results, double* paths, const std::atomic<quint64>* cancel,
              quint64 expected) {
    const D df;
    const DU du;
    const DI di;
    const std::size_t lanes = hn::Lanes(df);
    const std::size_t group = kVectors * lanes;
    const Sizing sizing = makeSizing(setup.sizing);
    const int positionsPerTrial = setup.positionsPerTrial;
    const double* const positions = setup.positions;

    const V start = hn::Set(df, setup.startingCapital);
    const V minimum = hn::Set(df, setup.minimumCapital);
    const V zero = hn::Zero(df);
    const V one = hn::Set(df, 1.0);
    const V hundred = hn::Set(df, 100.0);
    const V filterScale = hn::Set(df, (1 - 1e-9) / 100);
    const VU multiplier = hn::Set(du, uint64_t{134775813u});
    const VU increment = hn::Set(du, uint64_t{1});
    const VU low32 = hn::Set(du, uint64_t{0xFFFFFFFFu});
    const VU drawCount = hn::Set(du, uint64_t{setup.count});

    VU state[kVectors];
    V equity[kVectors], peak[kVectors], trailRef[kVectors], prevSize[kVectors], worst[kVectors];
    V maxDD[kVectors], maxDDPct[kVectors], pctFilter[kVectors];
    V winRun[kVectors], lossRun[kVectors], maxWinRun[kVectors], maxLossRun[kVectors];
    M active[kVectors];
    bool anyActive[kVectors];
    for (std::size_t u = 0; u < kVectors; ++u) {
        alignas(64) uint64_t s[HWY_MAX_BYTES / sizeof(double)] = {};
        for (std::size_t i = 0; i < lanes; ++i) {
            const std::size_t lane = u * lanes + i;
            s[i] = lane < count ? starts[lane] : 0;
        }
        state[u] = hn::Load(du, s);
        equity[u] = peak[u] = trailRef[u] = worst[u] = start;
        prevSize[u] = maxDD[u] = maxDDPct[u] = pctFilter[u] = zero;
        winRun[u] = lossRun[u] = maxWinRun[u] = maxLossRun[u] = zero;
        const std::size_t first = u * lanes;
        active[u] = hn::FirstN(df, count > first ? count - first : 0);
        anyActive[u] = count > first;
    }
    if constexpr (Path) {
        for (std::size_t u = 0; u < kVectors; ++u) hn::StoreU(start, df, paths + u * lanes);
    }

    // Results of the lanes in `which` of vector u, after `taken` positions.
    const auto keep = [&](std::size_t u, M which, int taken) {
        alignas(64) double e[HWY_MAX_BYTES / sizeof(double)], dd[HWY_MAX_BYTES / sizeof(double)];
        alignas(64) double pct[HWY_MAX_BYTES / sizeof(double)], win[HWY_MAX_BYTES / sizeof(double)];
        alignas(64) double loss[HWY_MAX_BYTES / sizeof(double)],
            low[HWY_MAX_BYTES / sizeof(double)];
        alignas(64) double flag[HWY_MAX_BYTES / sizeof(double)];
        hn::Store(equity[u], df, e);
        hn::Store(maxDD[u], df, dd);
        hn::Store(maxDDPct[u], df, pct);
        hn::Store(maxWinRun[u], df, win);
        hn::Store(maxLossRun[u], df, loss);
        hn::Store(worst[u], df, low);
        hn::Store(hn::IfThenElseZero(which, one), df, flag);
        for (std::size_t i = 0; i < lanes; ++i) {
            if (flag[i] == 0) continue;
            TrialResult& r = results[u * lanes + i];
            r.terminalEquity = e[i];
            r.maxDrawdown = dd[i];
            r.maxDrawdownPct = pct[i];
            r.longestWinRun = win[i];
            r.longestLossRun = loss[i];
            r.worstEquity = low[i];
            r.positionsTaken = taken;
        }
    };

    int k = 0;
    while (k < positionsPerTrial) {
        if (cancel && (k & 63) == 0 && cancel->load(std::memory_order_relaxed) != expected)
            return false;
        bool stillActive = false;
        for (std::size_t u = 0; u < kVectors; ++u) {
            if (!anyActive[u]) {
                if constexpr (Path) hn::StoreU(equity[u], df, paths + (k + 1) * group + u * lanes);
                continue;
            }
            state[u] = hn::And(hn::Add(product(state[u], multiplier), increment), low32);
            const VU index = hn::ShiftRight<32>(product(state[u], drawCount));
            const V drawn = hn::GatherIndex(df, positions, hn::BitCast(di, index));

            const V size = sizeFor<Model>(sizing, prevSize[u], equity[u], trailRef[u]);
            if constexpr (Model == SizingFixedAmountTrail) {
                const M same = hn::Lt(hn::Abs(hn::Sub(size, prevSize[u])), hn::Set(df, 0.001));
                trailRef[u] = hn::IfThenElse(hn::Or(same, hn::Gt(equity[u], trailRef[u])),
                                             equity[u], trailRef[u]);
            }
            const V pnl = hn::Mul(drawn, size);
            const V e = hn::IfThenElse(active[u], hn::Add(equity[u], pnl), equity[u]);
            equity[u] = e;

            const M winner = hn::Ge(pnl, zero);
            winRun[u] = hn::IfThenElseZero(winner, hn::Add(winRun[u], one));
            lossRun[u] = hn::IfThenZeroElse(winner, hn::Add(lossRun[u], one));
            maxWinRun[u] = hn::IfThenElse(hn::Gt(winRun[u], maxWinRun[u]), winRun[u], maxWinRun[u]);
            maxLossRun[u] =
                hn::IfThenElse(hn::Gt(lossRun[u], maxLossRun[u]), lossRun[u], maxLossRun[u]);

            peak[u] = hn::IfThenElse(hn::Gt(e, peak[u]), e, peak[u]);
            const V dd = hn::Sub(peak[u], e);
            maxDD[u] = hn::IfThenElse(hn::Gt(dd, maxDD[u]), dd, maxDD[u]);
            const M mayBeat = hn::Gt(dd, hn::Mul(pctFilter[u], peak[u]));
            if (!hn::AllFalse(df, mayBeat)) {
                const V ddPct = hn::Mul(hn::Div(dd, peak[u]), hundred);
                const M beats = hn::And(mayBeat, hn::Gt(ddPct, maxDDPct[u]));
                maxDDPct[u] = hn::IfThenElse(beats, ddPct, maxDDPct[u]);
                pctFilter[u] =
                    hn::IfThenElse(beats, hn::Mul(maxDDPct[u], filterScale), pctFilter[u]);
            }
            worst[u] = hn::IfThenElse(hn::Lt(e, worst[u]), e, worst[u]);
            if constexpr (Path) hn::StoreU(e, df, paths + (k + 1) * group + u * lanes);

            const M stopped = hn::And(active[u], hn::Le(e, minimum));
            if (!hn::AllFalse(df, stopped)) {
                keep(u, stopped, k + 1);
                active[u] = hn::AndNot(stopped, active[u]);
                anyActive[u] = !hn::AllFalse(df, active[u]);
            }
            prevSize[u] = size;
            stillActive = stillActive || anyActive[u];
        }
        ++k;
        if (!stillActive) break;
    }
    for (std::size_t u = 0; u < kVectors; ++u) {
        if (anyActive[u]) keep(u, active[u], positionsPerTrial);
        if constexpr (Path) {
            for (int rest = k; rest < positionsPerTrial; ++rest)
                hn::StoreU(equity[u], df, paths + (rest + 1) * group + u * lanes);
        }
    }
    return true;
}

template <bool Path>
bool runGroupFor(const TTrialSetup& setup, const quint32* starts, std::size_t count,
                 TrialResult* results, double* paths, const std::atomic<quint64>* cancel,
                 quint64 expected) {
    switch (setup.sizing.Model) {
        case SizingFixed:
            return runGroup<SizingFixed, Path>(setup, starts, count, results, paths, cancel,
                                               expected);
        case SizingFixedAmount:
            return runGroup<SizingFixedAmount, Path>(setup, starts, count, results, paths, cancel,
                                                     expected);
        case SizingFixedAmountTrail:
            return runGroup<SizingFixedAmountTrail, Path>(setup, starts, count, results, paths,
                                                          cancel, expected);
        case SizingConservative:
            return runGroup<SizingConservative, Path>(setup, starts, count, results, paths, cancel,
                                                      expected);
        case SizingPercentRisk:
            return runGroup<SizingPercentRisk, Path>(setup, starts, count, results, paths, cancel,
                                                     expected);
        default:
            return runGroup<-1, Path>(setup, starts, count, results, paths, cancel, expected);
    }
}

bool RunGroup(const TTrialSetup& setup, const quint32* starts, std::size_t count,
              TrialResult* results, double* paths, const std::atomic<quint64>* cancel,
              quint64 expected) {
    if (paths) return runGroupFor<true>(setup, starts, count, results, paths, cancel, expected);
    return runGroupFor<false>(setup, starts, count, results, nullptr, cancel, expected);
}

std::size_t GroupSize() { return kVectors * hn::Lanes(D()); }

}  // namespace HWY_NAMESPACE
}  // namespace varsolo_lanes
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace varsolo_lanes {
HWY_EXPORT(RunGroup);
HWY_EXPORT(GroupSize);
}  // namespace varsolo_lanes

std::size_t TLaneTrials::groupSize() { return HWY_DYNAMIC_DISPATCH(varsolo_lanes::GroupSize)(); }

bool TLaneTrials::runGroup(const TTrialSetup& setup, const quint32* starts, std::size_t count,
                           TrialResult* results, double* paths, const std::atomic<quint64>* cancel,
                           quint64 expected) {
    return HWY_DYNAMIC_DISPATCH(varsolo_lanes::RunGroup)(setup, starts, count, results, paths,
                                                         cancel, expected);
}
#endif
