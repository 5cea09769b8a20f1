// Compiled once per instruction set (Highway's foreach_target), each copy in its own
// namespace; the widest one the processor runs is chosen at the first call.
#include "LaneTrials.h"

#include <cstdint>
#include <iterator>

#include "RandomGenerator.h"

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

// The 64-bit products of the low 32 bits of each lane, as the generator needs them: a
// state's upper half may hold anything, only its lower half counts. The one-lane copy (the
// baseline where the compiler cannot build Highway's emulated vectors) multiplies whole and
// keeps its states below 2^32.
#if HWY_TARGET == HWY_SCALAR
HWY_INLINE VU product(VU a, VU b) { return hn::Mul(a, b); }
#else
HWY_INLINE VU product(VU a, VU b) {
    const hn::Repartition<uint32_t, DU> du32;
    return hn::MulEven(hn::BitCast(du32, a), hn::BitCast(du32, b));
}
#endif

// The scalar loop's `a > b ? a : b` and `a < b ? a : b`. x86's max and min instructions
// are exactly these, NaN and signed zeros included (they return the second operand unless
// the first wins); other copies choose explicitly.
#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_EMU128
HWY_INLINE V greater(V a, V b) { return hn::IfThenElse(hn::Gt(a, b), a, b); }
HWY_INLINE V lesser(V a, V b) { return hn::IfThenElse(hn::Lt(a, b), a, b); }
#else
HWY_INLINE V greater(V a, V b) { return hn::Max(a, b); }
HWY_INLINE V lesser(V a, V b) { return hn::Min(a, b); }
#endif

// Vectors a group runs side by side.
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

// size > max ? max : size
HWY_INLINE V cap(V size, V max) { return lesser(max, size); }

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
    const V larger = greater(r1, r2);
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
        const V size = cap(lesser(byRisk, byMargin), s.max);
        return hn::IfThenElse(atMax, s.max, size);
    } else {
        return hn::Zero(df);
    }
}

// What a group shares: the run's constants, broadcast once.
struct Shared {
    Sizing sizing;
    const double* positions;
    V start, minimum, zero, one, hundred, filterScale;
    VU twoStepMultiplier, twoStepIncrement, low32, drawCount;
};

// One vector of trials: the scalar loop's variables, a lane each.
struct TrialLanes {
    // The states the next position and the one after draw with. Each is stepped two draws at
    // a time, so that two chains of generator arithmetic run side by side.
    VU state, nextState;
    V equity, peak, trailRef, prevSize, worst, maxDD, maxDDPct, pctFilter;
    V winRun, lossRun, maxWinRun, maxLossRun;
    M active;
    bool anyActive;
};

// The results of the lanes in `which`, after `taken` positions, to out[lane].
HWY_INLINE void keep(const TrialLanes& t, M which, int taken, TrialResult* out) {
    const D df;
    constexpr std::size_t kMost = HWY_MAX_BYTES / sizeof(double);
    alignas(64) double e[kMost], dd[kMost], pct[kMost], win[kMost], loss[kMost], low[kMost];
    alignas(64) double flag[kMost];
    hn::Store(t.equity, df, e);
    hn::Store(t.maxDD, df, dd);
    hn::Store(t.maxDDPct, df, pct);
    hn::Store(t.maxWinRun, df, win);
    hn::Store(t.maxLossRun, df, loss);
    hn::Store(t.worst, df, low);
    hn::Store(hn::IfThenElseZero(which, hn::Set(df, 1.0)), df, flag);
    for (std::size_t i = 0; i < hn::Lanes(df); ++i) {
        if (flag[i] == 0) continue;
        TrialResult& r = out[i];
        r.terminalEquity = e[i];
        r.maxDrawdown = dd[i];
        r.maxDrawdownPct = pct[i];
        r.longestWinRun = win[i];
        r.longestLossRun = loss[i];
        r.worstEquity = low[i];
        r.positionsTaken = taken;
    }
}

// Position k of the vector's trials: the scalar loop's operations in its order. A lane whose
// trial has stopped keeps its equity (for the held path) and runs on idly, its results taken
// at the stop. path, when given, gets the equity after the position.
template <int Model>
HWY_INLINE void step(TrialLanes& t, const Shared& c, int k, TrialResult* out, double* path) {
    const D df;
    const DI di;
    if (!t.anyActive) {
        if (path) hn::StoreU(t.equity, df, path);
        return;
    }
    const VU drawState = t.state;
    t.state = t.nextState;
    t.nextState = hn::Add(product(drawState, c.twoStepMultiplier), c.twoStepIncrement);
#if HWY_TARGET == HWY_SCALAR
    t.nextState = hn::And(t.nextState, c.low32);
#endif
    const hn::Vec<DU> index = hn::ShiftRight<32>(product(drawState, c.drawCount));
    const V drawn = hn::GatherIndex(df, c.positions, hn::BitCast(di, index));

    const V size = sizeFor<Model>(c.sizing, t.prevSize, t.equity, t.trailRef);
    if constexpr (Model == SizingFixedAmountTrail) {
        const M same = hn::Lt(hn::Abs(hn::Sub(size, t.prevSize)), hn::Set(df, 0.001));
        t.trailRef =
            hn::IfThenElse(hn::Or(same, hn::Gt(t.equity, t.trailRef)), t.equity, t.trailRef);
    }
    const V pnl = hn::Mul(drawn, size);
    const V e = hn::IfThenElse(t.active, hn::Add(t.equity, pnl), t.equity);
    t.equity = e;

    const M winner = hn::Ge(pnl, c.zero);
    t.winRun = hn::IfThenElseZero(winner, hn::Add(t.winRun, c.one));
    t.lossRun = hn::IfThenZeroElse(winner, hn::Add(t.lossRun, c.one));
    t.maxWinRun = greater(t.winRun, t.maxWinRun);
    t.maxLossRun = greater(t.lossRun, t.maxLossRun);

    t.peak = greater(e, t.peak);
    const V dd = hn::Sub(t.peak, e);
    t.maxDD = greater(dd, t.maxDD);
    // The percentage only where it may beat the maximum, as the scalar loop divides.
    const M mayBeat = hn::Gt(dd, hn::Mul(t.pctFilter, t.peak));
    if (!hn::AllFalse(df, mayBeat)) {
        const V ddPct = hn::Mul(hn::Div(dd, t.peak), c.hundred);
        const M beats = hn::And(mayBeat, hn::Gt(ddPct, t.maxDDPct));
        t.maxDDPct = hn::IfThenElse(beats, ddPct, t.maxDDPct);
        t.pctFilter = hn::IfThenElse(beats, hn::Mul(t.maxDDPct, c.filterScale), t.pctFilter);
    }
    t.worst = lesser(e, t.worst);
    if (path) hn::StoreU(e, df, path);

    const M stopped = hn::And(t.active, hn::Le(e, c.minimum));
    if (!hn::AllFalse(df, stopped)) {
        keep(t, stopped, k + 1, out);
        t.active = hn::AndNot(stopped, t.active);
        t.anyActive = !hn::AllFalse(df, t.active);
    }
    t.prevSize = size;
}

// One group of trials; see TLaneTrials::runGroup. Two vectors side by side: their chains of
// dependent operations (division, gather) hide each other's latency.
template <int Model, bool Path>
bool runGroup(const TTrialSetup& setup, const quint32* starts, std::size_t count,
              TrialResult* results, double* paths, std::size_t stride,
              const std::atomic<quint64>* cancel, quint64 expected) {
    static_assert(kVectors == 2, "the loop below steps two vectors");
    const D df;
    const DU du;
    const std::size_t lanes = hn::Lanes(df);
    const int positionsPerTrial = setup.positionsPerTrial;

    Shared c;
    c.sizing = makeSizing(setup.sizing);
    c.positions = setup.positions;
    c.start = hn::Set(df, setup.startingCapital);
    c.minimum = hn::Set(df, setup.minimumCapital);
    c.zero = hn::Zero(df);
    c.one = hn::Set(df, 1.0);
    c.hundred = hn::Set(df, 100.0);
    c.filterScale = hn::Set(df, (1 - 1e-9) / 100);
    const TRandomGenerator::Skip twoSteps = TRandomGenerator::skip(2);
    c.twoStepMultiplier = hn::Set(du, uint64_t{twoSteps.a});
    c.twoStepIncrement = hn::Set(du, uint64_t{twoSteps.c});
    c.low32 = hn::Set(du, uint64_t{0xFFFFFFFFu});
    c.drawCount = hn::Set(du, uint64_t{setup.count});

    const auto begin = [&](std::size_t u) {
        alignas(64) uint64_t first[HWY_MAX_BYTES / sizeof(double)] = {};
        alignas(64) uint64_t second[HWY_MAX_BYTES / sizeof(double)] = {};
        for (std::size_t i = 0; i < lanes; ++i) {
            const std::size_t lane = u * lanes + i;
            const quint32 state = TRandomGenerator::next(lane < count ? starts[lane] : 0);
            first[i] = state;
            second[i] = TRandomGenerator::next(state);
        }
        TrialLanes t;
        t.state = hn::Load(du, first);
        t.nextState = hn::Load(du, second);
        t.equity = t.peak = t.trailRef = t.worst = c.start;
        t.prevSize = t.maxDD = t.maxDDPct = t.pctFilter = c.zero;
        t.winRun = t.lossRun = t.maxWinRun = t.maxLossRun = c.zero;
        const std::size_t firstLane = u * lanes;
        t.active = hn::FirstN(df, count > firstLane ? count - firstLane : 0);
        t.anyActive = count > firstLane;
        if constexpr (Path) hn::StoreU(c.start, df, paths + firstLane);
        return t;
    };
    TrialLanes a = begin(0);
    TrialLanes b = begin(1);
    TrialResult* const outA = results;
    TrialResult* const outB = results + lanes;

    int k = 0;
    while (k < positionsPerTrial && (a.anyActive || b.anyActive)) {
        if (cancel && (k & 63) == 0 && cancel->load(std::memory_order_relaxed) != expected)
            return false;
        double* const row = Path ? paths + std::size_t(k + 1) * stride : nullptr;
        step<Model>(a, c, k, outA, row);
        step<Model>(b, c, k, outB, Path ? row + lanes : nullptr);
        ++k;
    }
    if (a.anyActive) keep(a, a.active, positionsPerTrial, outA);
    if (b.anyActive) keep(b, b.active, positionsPerTrial, outB);
    if constexpr (Path) {
        for (int rest = k; rest < positionsPerTrial; ++rest) {
            double* const row = paths + std::size_t(rest + 1) * stride;
            hn::StoreU(a.equity, df, row);
            hn::StoreU(b.equity, df, row + lanes);
        }
    }
    return true;
}

template <bool Path>
bool runGroupFor(const TTrialSetup& setup, const quint32* starts, std::size_t count,
                 TrialResult* results, double* paths, std::size_t stride,
                 const std::atomic<quint64>* cancel, quint64 expected) {
    switch (setup.sizing.Model) {
        case SizingFixed:
            return runGroup<SizingFixed, Path>(setup, starts, count, results, paths, stride, cancel,
                                               expected);
        case SizingFixedAmount:
            return runGroup<SizingFixedAmount, Path>(setup, starts, count, results, paths, stride,
                                                     cancel, expected);
        case SizingFixedAmountTrail:
            return runGroup<SizingFixedAmountTrail, Path>(setup, starts, count, results, paths,
                                                          stride, cancel, expected);
        case SizingConservative:
            return runGroup<SizingConservative, Path>(setup, starts, count, results, paths, stride,
                                                      cancel, expected);
        case SizingPercentRisk:
            return runGroup<SizingPercentRisk, Path>(setup, starts, count, results, paths, stride,
                                                     cancel, expected);
        default:
            return runGroup<-1, Path>(setup, starts, count, results, paths, stride, cancel,
                                      expected);
    }
}

bool RunGroup(const TTrialSetup& setup, const quint32* starts, std::size_t count,
              TrialResult* results, const TLanePaths& paths, const std::atomic<quint64>* cancel,
              quint64 expected) {
    if (paths.values)
        return runGroupFor<true>(setup, starts, count, results, paths.values, paths.stride, cancel,
                                 expected);
    return runGroupFor<false>(setup, starts, count, results, nullptr, 0, cancel, expected);
}

std::size_t GroupSize() { return kVectors * hn::Lanes(D()); }

}  // namespace HWY_NAMESPACE
}  // namespace varsolo_lanes
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
// The copies built, widest first, each with what the processor must have for it (the
// features Highway builds that copy for). The choice is made here rather than through
// Highway's library, whose loading costs every process a few milliseconds of timing.
namespace {
struct Copy {
    TLaneTrials::InstructionSet set;
    bool (*runGroup)(const TTrialSetup&, const quint32*, std::size_t, TrialResult*,
                     const TLanePaths&, const std::atomic<quint64>*, quint64);
    std::size_t (*groupSize)();
};

const Copy kCopies[] = {
#if HWY_TARGETS & HWY_AVX3
    {TLaneTrials::InstructionSet::Avx512, &varsolo_lanes::N_AVX3::RunGroup,
     &varsolo_lanes::N_AVX3::GroupSize},
#endif
#if HWY_TARGETS & HWY_AVX2
    {TLaneTrials::InstructionSet::Avx2, &varsolo_lanes::N_AVX2::RunGroup,
     &varsolo_lanes::N_AVX2::GroupSize},
#endif
#if HWY_TARGETS & HWY_SSE4
    {TLaneTrials::InstructionSet::Sse4, &varsolo_lanes::N_SSE4::RunGroup,
     &varsolo_lanes::N_SSE4::GroupSize},
#endif
#if HWY_TARGETS & HWY_EMU128
    {TLaneTrials::InstructionSet::Baseline, &varsolo_lanes::N_EMU128::RunGroup,
     &varsolo_lanes::N_EMU128::GroupSize},
#elif HWY_TARGETS & HWY_SCALAR
    {TLaneTrials::InstructionSet::Baseline, &varsolo_lanes::N_SCALAR::RunGroup,
     &varsolo_lanes::N_SCALAR::GroupSize},
#endif
};

bool runs(TLaneTrials::InstructionSet set) {
    using S = TLaneTrials::InstructionSet;
    __builtin_cpu_init();
    const bool sse4 = __builtin_cpu_supports("sse2") && __builtin_cpu_supports("ssse3") &&
                      __builtin_cpu_supports("sse4.1") && __builtin_cpu_supports("sse4.2") &&
                      __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("aes");
    const bool avx2 = sse4 && __builtin_cpu_supports("avx") && __builtin_cpu_supports("avx2") &&
                      __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
                      __builtin_cpu_supports("fma") && __builtin_cpu_supports("f16c");
    const bool avx512 = avx2 && __builtin_cpu_supports("avx512f") &&
                        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq") &&
                        __builtin_cpu_supports("avx512bw");
    switch (set) {
        case S::Avx512:
            return avx512;
        case S::Avx2:
            return avx2;
        case S::Sse4:
            return sse4;
        default:
            return true;
    }
}

std::atomic<const Copy*>& chosen() {
    static std::atomic<const Copy*> copy = [] {
        for (const Copy& c : kCopies)
            if (runs(c.set)) return &c;
        return &kCopies[std::size(kCopies) - 1];
    }();
    return copy;
}
}  // namespace

std::vector<TLaneTrials::InstructionSet> TLaneTrials::available() {
    std::vector<InstructionSet> sets;
    for (const Copy& c : kCopies)
        if (runs(c.set)) sets.push_back(c.set);
    return sets;
}

TLaneTrials::InstructionSet TLaneTrials::inUse() { return chosen().load()->set; }

bool TLaneTrials::use(InstructionSet set) {
    for (const Copy& c : kCopies) {
        if (c.set == set && runs(set)) {
            chosen().store(&c);
            return true;
        }
    }
    return false;
}

std::size_t TLaneTrials::groupSize() { return chosen().load()->groupSize(); }

bool TLaneTrials::runGroup(const TTrialSetup& setup, const quint32* starts, std::size_t count,
                           TrialResult* results, const TLanePaths& paths,
                           const std::atomic<quint64>* cancel, quint64 expected) {
    return chosen().load()->runGroup(setup, starts, count, results, paths, cancel, expected);
}
#endif
