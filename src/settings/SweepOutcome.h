#pragma once
// What a sweep asks for and what it gives: one run per value of a numeric setting (or per
// sizing model), all with the same seed, reduced to the figures that compare sizings.
// Profits and drawdowns in dollars, drawdown percentages in percent, shares 0 to 1.
#include <QString>
#include <optional>
#include <vector>

#include "engine/RunStatistics.h"

struct TSweepSpec {
    QString param;        // a setting file key; ignored when models is set
    bool models = false;  // the five sizing models with their current values
    double from = 0;
    double to = 0;
    double step = 0;
};

struct TSweepPoint {
    QString value;                 // the value as typed into the setting, or the model's caption
    std::optional<double> number;  // the value as a number; absent for a model
    double medianProfit = 0;
    double profitP5 = 0;
    double medianMaxDrawdownPct = 0;
    double maxDrawdownPctP95 = 0;
    TEstimate ruin;
    TEstimate profit;
    std::optional<double> returnToDrawdown;
};

struct TSweepOutcome {
    bool ok = false;
    bool cancelled = false;  // stopped on request; message "Sweep cancelled", no points
    QString message;         // why the sweep stopped, when it did
    QString param;           // the key, or "model"
    qint32 seed = 0;         // the one seed every point ran with
    std::vector<TSweepPoint> points;
    std::optional<std::size_t> best;  // the point with the highest return-to-drawdown ratio
};
