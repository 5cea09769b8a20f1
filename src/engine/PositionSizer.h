#pragma once
// CalcPositionSize: contracts for the next position from the sizing record, the previous
// size, the equity before the position and the trailing reference. Keeps no state, reports
// nothing. Model 0 returns FixedContracts as it is; models 1 to 4 give whole numbers capped
// at their maximum; any other model gives 0. Inline, for the trial loop.
#include <cmath>
#include <cstdint>

#include "PosSizingRec.h"

class TPositionSizer {
  public:
    static double calcPositionSize(const PosSizingRec& rec, double prev, double equity,
                                   double ref) {
        switch (rec.Model) {
            case SizingFixed:
                return fixed(rec);
            case SizingFixedAmount:
                return fixedAmount(rec, prev, equity);
            case SizingFixedAmountTrail:
                return fixedAmountTrail(rec, prev, equity, ref);
            case SizingConservative:
                return conservative(rec, prev, equity);
            case SizingPercentRisk:
                return percentRisk(rec, equity);
            default:
                return 0;
        }
    }

    // x rounded toward zero, held to the 64-bit range.
    static double trunc64(double x) {
        constexpr double limit = 9223372036854775807.0;
        if (x >= limit) return limit;
        if (x <= -limit) return -limit;
        if (x != x) return 0;
        return static_cast<double>(static_cast<std::int64_t>(x));
    }

    static double fixed(const PosSizingRec& rec) { return rec.FixedContracts; }

    static double fixedAmount(const PosSizingRec& rec, double prev, double equity) {
        const double inc = rec.FixedAmountIncMargin;
        if (prev * rec.FixedAmountDecMargin > equity || !((prev + 1) * inc > equity))
            return cappedQuotient(equity, inc, rec.FixedAmountMaxContracts);
        return cap(prev, rec.FixedAmountMaxContracts);
    }

    // The trailing rule weighs the last position's loss per contract held; with no contract
    // held (prev 0) there is nothing to weigh and the rule is passed over.
    static double fixedAmountTrail(const PosSizingRec& rec, double prev, double equity,
                                   double ref) {
        const double inc = rec.FixedAmountTrailIncMargin;
        if (prev * rec.FixedAmountTrailDecMargin > equity || !((prev + 1) * inc > equity) ||
            (prev != 0 && (ref - equity) / prev > rec.FixedAmountTrailValue))
            return cappedQuotient(equity, inc, rec.FixedAmountTrailMaxContracts);
        return cap(prev, rec.FixedAmountTrailMaxContracts);
    }

    static double conservative(const PosSizingRec& rec, double prev, double equity) {
        const double m = rec.ConservativeMargin;
        const double d = rec.ConservativeMaxDD;
        const qint32 max = rec.ConservativeMaxContracts;
        if (prev * m + d * (prev - 1) * prev / 2 > equity ||
            !((prev + 1) * m + d * (prev + 1) * (prev + 2) / 2 > equity)) {
            if (surelyConservativeMax(rec, equity)) return max;
            return cap(trunc64(conservativeTarget(rec, equity)), max);
        }
        return cap(prev, max);
    }

    // The larger root of (D/2) x^2 + (D/2 + M) x - equity = 0; 0 when there is none.
    static double conservativeTarget(const PosSizingRec& rec, double equity) {
        const double a = rec.ConservativeMaxDD / 2;
        const double b = rec.ConservativeMaxDD / 2 + rec.ConservativeMargin;
        const double c = -equity;
        const double q = b * b - 4 * a * c;
        if (q == 0) return -b / (2 * a);
        if (q > 0) {
            const double r1 = (-b + std::sqrt(q)) / (2 * a);
            const double r2 = (-b - std::sqrt(q)) / (2 * a);
            return r1 > r2 ? r1 : r2;
        }
        return 0;
    }

    static double percentRisk(const PosSizingRec& rec, double equity) {
        const double risk = equity * rec.PercentRiskRiskFraction;
        const double perContractRisk = rec.PercentRiskWorstLoss * 2;
        const qint32 max = rec.PercentRiskMaxContracts;
        if (surelyAtLeast(risk, perContractRisk, max) &&
            surelyAtLeast(equity - risk, rec.PercentRiskMargin, max))
            return max;
        const double byRisk = truncQuotient(risk, perContractRisk);
        const double byMargin = truncQuotient(equity - risk, rec.PercentRiskMargin);
        return cap(byRisk < byMargin ? byRisk : byMargin, max);
    }

    // trunc64(num / den). It multiplies by the reciprocal and divides only when the product
    // lies too near a whole number for the two roundings to be sure to agree: the product
    // is within a few units in the last place of the quotient, far inside the margin.
    static double truncQuotient(double num, double den) {
        const double q = num * (1 / den);
        const double magnitude = std::fabs(q);
        if (magnitude < 4.5e15) {
            const double t = static_cast<double>(static_cast<std::int64_t>(q));
            const double f = std::fabs(q - t);
            const double margin = magnitude * 1e-9;
            if (f > margin && 1 - f > margin) return t;
        }
        return trunc64(num / den);
    }

  private:
    // True only when num / den, rounded, is certainly max or more, so that the capped size
    // is max whatever the division gives. The margin dwarfs the rounding of both sides; it
    // spares the trial loop a division while the size stays at its maximum.
    static bool surelyAtLeast(double num, double den, qint32 max) {
        return den > 0 && max > 0 && num >= den * max * (1 + 1e-9);
    }

    // True only when the target is certainly max or more: the equity covers max contracts
    // with a millionth to spare, and the margin is not so large beside the drawdown step that
    // the root's rounding could eat that spare.
    static bool surelyConservativeMax(const PosSizingRec& rec, double equity) {
        const double m = rec.ConservativeMargin;
        const double d = rec.ConservativeMaxDD;
        const double n = rec.ConservativeMaxContracts;
        return n > 0 && m > 0 && d > 0 && m < d * 1e6 &&
               equity >= (n * m + d * n * (n + 1) / 2) * (1 + 1e-6);
    }

    static double cappedQuotient(double num, double den, qint32 max) {
        if (surelyAtLeast(num, den, max)) return max;
        return cap(trunc64(num / den), max);
    }

    static double cap(double size, qint32 maxContracts) {
        return size > maxContracts ? static_cast<double>(maxContracts) : size;
    }
};
