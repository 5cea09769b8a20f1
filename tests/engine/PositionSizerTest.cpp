/*
 * Pins TPositionSizer's contract counts for the fixed, fixed amount, trailing fixed amount,
 * conservative and percent risk models against worked values, starting every case from defaults().
 * Further tests check these points. Fixed sizes come back untruncated, and the conservative target
 * is the larger root. A risk fraction above one yields a negative size, and the trailing rule
 * raises no divide-by-zero or invalid flag. trunc64 clamps out-of-range values, while
 * truncQuotient and the sizing shortcuts match plain division exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "engine/PositionSizer.h"
#include "engine/RandomGenerator.h"

namespace {
// The window's defaults for every model.
PosSizingRec defaults(qint32 model) {
    PosSizingRec r;
    r.Model = model;
    r.FixedContracts = 1;
    r.FixedAmountIncMargin = 10000;
    r.FixedAmountDecMargin = 5000;
    r.FixedAmountMaxContracts = 100;
    r.FixedAmountTrailIncMargin = 10000;
    r.FixedAmountTrailDecMargin = 5000;
    r.FixedAmountTrailValue = 1000;
    r.FixedAmountTrailMaxContracts = 100;
    r.ConservativeMargin = 5000;
    r.ConservativeMaxDD = 1000;
    r.ConservativeMaxContracts = 100;
    r.PercentRiskMargin = 5000;
    r.PercentRiskWorstLoss = 1000;
    r.PercentRiskRiskFraction = 0.10;
    r.PercentRiskMaxContracts = 100;
    return r;
}

// prev is the size passed in as held before, equity the current equity, and ref is passed as the
// fourth argument to calcPositionSize.
struct SizeCase {
    qint32 model;
    double prev;
    double equity;
    double ref;
    double expected;
    const char* why;
};

// Worked example for Fixed Amount: 20000 with an increase margin of 10000 gives trunc(20000 /
// 10000) = 2, while 19999 truncates to 1, so the held 1 stays.
TEST(PositionSizer, WorkedExamples) {
    // Worked example for Percent Risk at 20000: the risk is 0.10 × 20000 = 2000, by risk
    // trunc(2000 / (1000 × 2)) = 1, by margin trunc(18000 / 5000) = 3, so the smaller, 1, is
    // taken.
    const SizeCase cases[] = {
        {SizingFixed, 0, 1e9, 0, 1, "fixed ignores the equity"},
        {SizingFixedAmount, 0, 10000, 10000, 1, "first position at 10000"},
        {SizingFixedAmount, 1, 19999, 10000, 1, "holds below two increase margins"},
        {SizingFixedAmount, 1, 20000, 10000, 2, "two contracts at 20000"},
        {SizingFixedAmount, 2, 10001, 20000, 2, "holds between the thresholds"},
        {SizingFixedAmount, 2, 9999, 20000, 0, "below 5000 per contract: set afresh"},
        {SizingFixedAmount, 0, 9999, 10000, 0, "starting below the increase margin"},
        {SizingFixedAmount, 3, 1e12, 0, 100, "capped at the maximum"},
        {SizingFixedAmountTrail, 0, 10000, 10000, 1, "first position at 10000"},
        {SizingFixedAmountTrail, 2, 15000, 17000, 2, "lost 1000 per contract: not beyond"},
        {SizingFixedAmountTrail, 2, 15000, 17001, 1, "lost more than 1000 per contract"},
        {SizingFixedAmountTrail, 1, 1e12, 0, 100, "capped at the maximum"},
        {SizingConservative, 0, 10000, 0, 1, "t = 1.589"},
        {SizingConservative, 1, 20000, 0, 2, "t = 2.88 at the upper threshold"},
        {SizingConservative, 0, 50000, 0, 5, "t = 5.91"},
        {SizingConservative, 0, 100000, 0, 9, "t = 9.67"},
        {SizingConservative, 2, 11000, 0, 2, "lower threshold 11000 is not above the equity"},
        {SizingConservative, 2, 10999, 0, 1, "below the lower threshold"},
        {SizingConservative, 0, 1e13, 0, 100, "capped at the maximum"},
        {SizingPercentRisk, 7, 10000, 0, 0, "byRisk 0, byMargin 1"},
        {SizingPercentRisk, 0, 20000, 0, 1, "one contract needs 20000"},
        {SizingPercentRisk, 0, 1e12, 0, 100, "capped at the maximum"},
        {5, 1, 10000, 10000, 0, "unknown model"},
        {-1, 1, 10000, 10000, 0, "unknown model"},
    };
    // Worked example for the trail: prev 2, equity 15000, ref 17000 is a loss of 2000 over 2
    // contracts, 1000 each, not beyond the trail value, so 2 stays; with ref 17001 it is 1000.5
    // each, and the size drops to 1.
    for (const SizeCase& c : cases) {
        EXPECT_EQ(TPositionSizer::calcPositionSize(defaults(c.model), c.prev, c.equity, c.ref),
                  c.expected)
            << "model " << c.model << ": " << c.why;
    }
}

TEST(PositionSizer, FixedSizeIsReturnedAsTyped) {
    PosSizingRec r = defaults(SizingFixed);
    r.FixedContracts = 1.5;
    // 1.5 comes back unrounded, and a prev of 7 and equity of 0 change nothing.
    EXPECT_EQ(TPositionSizer::calcPositionSize(r, 7, 0, 0), 1.5);
}

TEST(PositionSizer, ConservativeTargetIsTheLargerRoot) {
    const PosSizingRec r = defaults(SizingConservative);
    // These are approximate to 1e-4; calcPositionSize truncates them to 1, 2, 5 and 9, as in the
    // worked examples.
    EXPECT_NEAR(TPositionSizer::conservativeTarget(r, 10000), 1.5887, 1e-4);
    EXPECT_NEAR(TPositionSizer::conservativeTarget(r, 20000), 2.8815, 1e-4);
    EXPECT_NEAR(TPositionSizer::conservativeTarget(r, 50000), 5.9127, 1e-4);
    EXPECT_NEAR(TPositionSizer::conservativeTarget(r, 100000), 9.6740, 1e-4);
}

TEST(PositionSizer, RiskAboveHundredPercentGivesANegativeSize) {
    PosSizingRec r = defaults(SizingPercentRisk);
    r.PercentRiskRiskFraction = 2.5;
    // risk 25000: byRisk 12, byMargin trunc(-15000 / 5000) = -3.
    EXPECT_EQ(TPositionSizer::calcPositionSize(r, 0, 10000, 0), -3);
}

TEST(PositionSizer, TrailingRuleWithNoContractsHeldDividesNothing) {
    const PosSizingRec r = defaults(SizingFixedAmountTrail);
    // Clearing the flags first lets fetestexcept see only what the two calls below raise.
    std::feclearexcept(FE_ALL_EXCEPT);
    // Below the increase margin with no contract held, after a loss: size stays 0.
    EXPECT_EQ(TPositionSizer::calcPositionSize(r, 0, 9000, 10000), 0);
    EXPECT_EQ(TPositionSizer::calcPositionSize(r, 0, 9000, 9000), 0);
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_INVALID));
}

TEST(PositionSizer, TruncationHoldsTo64Bits) {
    // Truncation goes toward zero for both signs.
    EXPECT_EQ(TPositionSizer::trunc64(2.9), 2);
    EXPECT_EQ(TPositionSizer::trunc64(-2.9), -2);
    // Magnitudes beyond the 64-bit range come back as the literal's value rather than overflowing.
    EXPECT_EQ(TPositionSizer::trunc64(1e300), 9223372036854775807.0);
    EXPECT_EQ(TPositionSizer::trunc64(-1e300), -9223372036854775807.0);
}
}  // namespace

namespace {
// The sizing shortcuts (multiplying by the reciprocal, skipping the division at the maximum)
// must give exactly what the plain division gives, above all at whole-number boundaries.
TEST(PositionSizer, ShortcutsAgreeWithPlainDivision) {
    // Denominators run from large margins to tiny fractions, including 0.7, 1e-3 and 12345.678,
    // which have no exact binary form.
    const double dens[] = {10000, 2000, 3, 0.7, 1e-3, 12345.678, 5000.5};
    TRandomGenerator rng(77);
    for (const double den : dens) {
        for (int k = -3; k < 3000; ++k) {
            const double exact = k * den;
            // Each product k × den, its neighbours one ulp below and above, the midpoint to the
            // next multiple, and a random point between; the ulp neighbours are where a reciprocal
            // multiply can land on the other side of a whole number.
            for (const double num :
                 {exact, std::nextafter(exact, -1e300), std::nextafter(exact, 1e300),
                  exact + den / 2, exact + rng.randomIndex(1000000) * den / 1e6}) {
                EXPECT_EQ(TPositionSizer::truncQuotient(num, den),
                          TPositionSizer::trunc64(num / den))
                    << num << " / " << den;
            }
        }
    }

    // At and around the maximum: Fixed Amount recomputing from equity, Percent Risk always.
    PosSizingRec amount = defaults(SizingFixedAmount);
    // With an increase margin of 3.3 and a cap of 7, equities from k = 140 (about 23.1) upward
    // reach the cap, so both sides of it are tested.
    amount.FixedAmountIncMargin = 3.3;
    amount.FixedAmountMaxContracts = 7;
    PosSizingRec risk = defaults(SizingPercentRisk);
    risk.PercentRiskWorstLoss = 0.35;
    risk.PercentRiskMargin = 0.6;
    risk.PercentRiskRiskFraction = 0.3;
    // With a cap of 2 and tiny worst loss and margin, the plain formula crosses 2 near equity
    // 4.67, well inside the loop's range.
    risk.PercentRiskMaxContracts = 2;
    for (int k = 0; k < 200; ++k) {
        for (const double step : {-1.0, 0.0, 1.0}) {
            // Equity is one ulp below, exactly at, and one ulp above k × 0.165; every twentieth k
            // lands near a multiple of 3.3.
            const double equity = std::nextafter(k * 0.165, k * 0.165 + step);
            EXPECT_EQ(TPositionSizer::calcPositionSize(amount, 0, equity, 0),
                      std::min(7.0, TPositionSizer::trunc64(equity / 3.3)))
                << equity;
            const double r = equity * 0.3;
            const double plain = std::min(TPositionSizer::trunc64(r / (0.35 * 2)),
                                          TPositionSizer::trunc64((equity - r) / 0.6));
            EXPECT_EQ(TPositionSizer::calcPositionSize(risk, 0, equity, 0), std::min(2.0, plain))
                << equity;
        }
    }

    // Conservative Fixed around the equity that 3 contracts ask for (3 x 5000 + 1000 x 6).
    PosSizingRec conservative = defaults(SizingConservative);
    conservative.ConservativeMaxContracts = 3;
    // Steps of 0.125 are exact in binary, so the 1600 equities carry no accumulated error.
    for (double equity = 20900; equity < 21100; equity += 0.125) {
        const double plain = std::min(
            3.0, TPositionSizer::trunc64(TPositionSizer::conservativeTarget(conservative, equity)));
        EXPECT_EQ(TPositionSizer::calcPositionSize(conservative, 0, equity, 0), plain) << equity;
    }
}
}  // namespace
