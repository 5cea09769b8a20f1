#pragma once
// Sweep points made by hand for the tests of the sweep's texts.
#include <optional>

#include "settings/SweepOutcome.h"

// A numeric point: value is the swept setting's number.
inline TSweepPoint sweepPoint(double value, double medianProfit, double profitP5,
                              double medianMaxDrawdownPct, double maxDrawdownPctP95,
                              const TEstimate& ruin, const TEstimate& profit,
                              std::optional<double> returnToDrawdown) {
    TSweepPoint p;
    p.value = QString::number(value);
    p.number = value;
    p.medianProfit = medianProfit;
    p.profitP5 = profitP5;
    p.medianMaxDrawdownPct = medianMaxDrawdownPct;
    p.maxDrawdownPctP95 = maxDrawdownPctP95;
    p.ruin = ruin;
    p.profit = profit;
    p.returnToDrawdown = returnToDrawdown;
    return p;
}
