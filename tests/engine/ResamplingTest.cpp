#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "engine/DependenceDiagnostics.h"
#include "engine/SimulationRun.h"
#include "engine/TrialRunner.h"

namespace {
PosSizingRec oneContract() {
    PosSizingRec s;
    s.Model = SizingFixed;
    s.FixedContracts = 1;
    return s;
}

// The returns a trial took, read back from its equity path (one contract, whole numbers).
std::vector<double> taken(const std::vector<double>& path, int count) {
    std::vector<double> out;
    for (int k = 1; k <= count; ++k) out.push_back(path[k] - path[k - 1]);
    return out;
}

// What a trial shares: n positions from list, one contract, capitals in dollars.
TTrialSetup setupOf(int n, double start, double minimum, const MyDoubleList& list) {
    return {n, oneContract(), start, minimum, list.data(), static_cast<quint32>(list.size())};
}

void advance(TRandomGenerator& rng) { rng.seed(TRandomGenerator::next(rng.state())); }

const MyDoubleList kList = {-30, -20, -10, 5, 15, 25, 35};  // sorted, distinct

TEST(Resampling, ShuffleTakesEachPassAsAFisherYatesPermutation) {
    for (quint32 seed : {0u, 1u, 4294967289u}) {
        std::vector<double> path(22);
        MyDoubleList work(kList.size());
        TRandomGenerator rng(seed);
        TTrialRunner::runShuffled(setupOf(21, 1e6, 0, kList), work.data(), rng, path.data());

        // The reference: the list shuffled from the end before each pass of seven.
        TRandomGenerator ref(seed);
        MyDoubleList order = kList;
        std::vector<double> expected;
        for (int pass = 0; pass < 3; ++pass) {
            for (quint32 i = 6; i >= 1; --i) std::swap(order[i], order[ref.randomIndex(i + 1)]);
            expected.insert(expected.end(), order.begin(), order.end());
        }
        EXPECT_EQ(taken(path, 21), expected) << seed;
        EXPECT_EQ(rng.state(), ref.state()) << seed;
    }

    // A trial that stops at its first position shuffles once and no more.
    const MyDoubleList losses = {-3, -2, -1};
    TRandomGenerator rng(9);
    MyDoubleList work(losses.size());
    const TrialResult r =
        TTrialRunner::runShuffled(setupOf(50, 100, 99.5, losses), work.data(), rng);
    EXPECT_EQ(r.positionsTaken, 1);
    TRandomGenerator ref(9);
    for (int i = 0; i < 2; ++i) advance(ref);
    EXPECT_EQ(rng.state(), ref.state());
}

TEST(Resampling, BlocksFollowTheOriginalOrderBetweenRandomStarts) {
    const MyDoubleList ordered = {15, -30, 35, -10, 5, -20, 25};
    const auto at = [&ordered](double v) {
        return std::size_t(std::find(ordered.begin(), ordered.end(), v) - ordered.begin());
    };
    std::vector<double> path(31);

    // L = 1: every position starts a new block, one step to decide and one draw.
    TRandomGenerator rng(77);
    TTrialRunner::runBlocks(setupOf(30, 1e6, 0, ordered), 1.0, rng, path.data());
    TRandomGenerator ref(77);
    std::vector<double> expected{ordered[ref.randomIndex(7)]};
    for (int k = 1; k < 30; ++k) {
        advance(ref);
        expected.push_back(ordered[ref.randomIndex(7)]);
    }
    EXPECT_EQ(taken(path, 30), expected);
    EXPECT_EQ(rng.state(), ref.state());

    // A very long block walks the original order from a random start, one step per position.
    rng.seed(123);
    TTrialRunner::runBlocks(setupOf(30, 1e6, 0, ordered), 1e15, rng, path.data());
    const std::vector<double> walk = taken(path, 30);
    for (std::size_t k = 1; k < walk.size(); ++k)
        EXPECT_EQ(at(walk[k]), (at(walk[k - 1]) + 1) % 7) << k;
    ref.seed(123);
    for (int k = 0; k < 30; ++k) advance(ref);
    EXPECT_EQ(rng.state(), ref.state());
}

TEST(Resampling, RunsInEachModeRepeatWithTheirSeedAndBlocksNeedAnOrder) {
    TRunRequest r;
    r.positionsPerTrial = 40;
    r.trials = 50;
    r.startingCapital = 1000;
    r.minimumCapital = 600;
    r.sizing = oneContract();
    r.useFixedSeed = true;
    r.seedValue = -7;
    TPreparedPositions prepared;
    prepared.positions = kList;
    prepared.hasOriginalOrder = true;
    prepared.originalOrder = {15, -30, 35, -10, 5, -20, 25};

    std::vector<TRunOutcome> outcomes;
    for (TResampling mode : {TResampling::Replacement, TResampling::Shuffle, TResampling::Blocks}) {
        r.resampling = mode;
        r.blockLength = 3;
        const TRunOutcome a = TSimulationRun::runPrepared(r, prepared);
        ASSERT_EQ(a.status, TRunOutcome::Status::Done);
        EXPECT_EQ(TSimulationRun::runPrepared(r, prepared).columns, a.columns);
        outcomes.push_back(a);
    }
    EXPECT_NE(outcomes[0].columns, outcomes[1].columns);
    EXPECT_NE(outcomes[1].columns, outcomes[2].columns);
    EXPECT_EQ(outcomes[2].blockLength, 3);

    // Automatic length: the estimate for the list, recorded with the run.
    r.blockLength = 0;
    EXPECT_EQ(TSimulationRun::runPrepared(r, prepared).blockLength,
              TDependenceDiagnostics::automaticBlockLength(prepared.originalOrder));
    r.blockLength = 0.5;
    EXPECT_EQ(TSimulationRun::runPrepared(r, prepared).message,
              "Block Length must be a real number of at least 1");
    r.blockLength = 0;
    prepared.hasOriginalOrder = false;
    prepared.originalOrder.clear();
    EXPECT_EQ(TSimulationRun::runPrepared(r, prepared).message,
              "Block resampling needs positions in their original order");
}

TEST(DependenceDiagnostics, AutocorrelationAndRunsTestByHand) {
    // Wins T F F T T F: four runs, three of each, expected 4, variance 1.2, Z 0.
    // Mean 1/3; sum of products of neighbours -34/9 over sum of squares 174/9.
    TDependence d = TDependenceDiagnostics::diagnose({2, -1, -1, 3, 1, -2});
    EXPECT_EQ(d.runs, 4u);
    EXPECT_DOUBLE_EQ(*d.expectedRuns, 4);
    EXPECT_DOUBLE_EQ(*d.z, 0);
    EXPECT_DOUBLE_EQ(*d.p, 1);
    EXPECT_DOUBLE_EQ(*d.lag1Autocorrelation, -34.0 / 174);
    EXPECT_DOUBLE_EQ(d.band, 1.96 / std::sqrt(6.0));
    EXPECT_FALSE(d.looksDependent);

    // Ten wins then ten losses: two runs of an expected 11, variance 36000 / 7600; the
    // neighbours' products sum to 17 over 20.
    MyDoubleList clustered(20, 1.0);
    std::fill(clustered.begin() + 10, clustered.end(), -1.0);
    d = TDependenceDiagnostics::diagnose(clustered);
    EXPECT_EQ(d.runs, 2u);
    EXPECT_DOUBLE_EQ(*d.z, -9 / std::sqrt(36000.0 / 7600));
    EXPECT_DOUBLE_EQ(*d.p, std::erfc(9 / std::sqrt(36000.0 / 7600) / std::sqrt(2.0)));
    EXPECT_DOUBLE_EQ(*d.lag1Autocorrelation, 17.0 / 20);
    EXPECT_TRUE(d.looksDependent);

    // Only wins: no runs test; every return equal: no autocorrelation either.
    d = TDependenceDiagnostics::diagnose({5, 5, 5});
    EXPECT_FALSE(d.expectedRuns);
    EXPECT_FALSE(d.p);
    EXPECT_FALSE(d.lag1Autocorrelation);
    EXPECT_EQ(d.blockLength, 1);
}

// The mean block length by the published recipe, written out plainly: correlations from the
// sample autocovariances, the first lag after which five in a row are insignificant, the
// flat-top window over twice that lag, and (2 G^2 / D)^(1/3) n^(1/3).
double referenceBlockLength(const std::vector<double>& x) {
    const double n = double(x.size());
    const double mean = std::accumulate(x.begin(), x.end(), 0.0) / n;
    const auto acov = [&](std::size_t k) {
        long double s = 0;
        for (std::size_t t = 0; t + k < x.size(); ++t) s += (x[t] - mean) * (x[t + k] - mean);
        return double(s / n);
    };
    const std::size_t mMax = std::size_t(std::ceil(std::sqrt(n))) + 5;
    const double limit = 2 * std::sqrt(std::log10(n) / n);
    std::size_t m = 1;
    for (;; ++m) {
        bool quiet = true;
        for (std::size_t j = 0; j < 5; ++j)
            quiet = quiet && std::fabs(acov(m + j) / acov(0)) < limit;
        if (quiet || m > mMax) break;
    }
    const std::size_t M = std::min(2 * (m - 1), mMax);
    if (M == 0) return 1;
    double g = 0, s = 0;
    for (int k = -int(M); k <= int(M); ++k) {
        const double t = std::fabs(double(k) / double(M));
        const double w = t <= 0.5 ? 1 : 2 * (1 - t);
        g += w * std::fabs(double(k)) * acov(std::size_t(std::abs(k)));
        s += w * acov(std::size_t(std::abs(k)));
    }
    return std::clamp(std::cbrt(2 * g * g / (2 * s * s)) * std::cbrt(n), 1.0, n);
}

TEST(DependenceDiagnostics, AutomaticBlockLengthOfAnAutoregressiveList) {
    // x(t) = 0.7 x(t - 1) + noise, the noise from the program's own generator.
    std::vector<double> x(500);
    TRandomGenerator rng(2024);
    double v = 0;
    for (double& e : x) {
        v = 0.7 * v + (double(rng.randomIndex(2001)) - 1000) / 100;
        e = v;
    }
    const double length =
        TDependenceDiagnostics::automaticBlockLength(MyDoubleList(x.begin(), x.end()));
    EXPECT_NEAR(length, referenceBlockLength(x), 1e-9 * length);
    EXPECT_GT(length, 3);  // clearly dependent

    // Independent draws give a short block.
    std::vector<double> noise(500);
    for (double& e : noise) e = double(rng.randomIndex(2001)) - 1000;
    EXPECT_LT(
        TDependenceDiagnostics::automaticBlockLength(MyDoubleList(noise.begin(), noise.end())), 3);
}
}  // namespace
