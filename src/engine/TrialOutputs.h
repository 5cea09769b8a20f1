#pragma once
// Where the trials' results go, each indexed by trial: terminal equity, maximum drawdown,
// maximum drawdown percent, longest winning run, longest losing run, worst equity. The caller
// owns everything pointed to. Writes to distinct trials may come from any thread.
#include <array>
#include <cstddef>
#include <vector>

#include "CurvePoints.h"
#include "TrialResult.h"

class TEquityBandBuilder;

struct TTrialOutputs {
    std::array<double*, 6> columns{};
    // The paths of the builder's trials (the first bands->trials()); may be nullptr.
    TEquityBandBuilder* bands = nullptr;
    // Every trial's path appended in trial order, as the run's equity curves; curveStart gets
    // trials + 1 offsets. Both nullptr without curves; both empty when given.
    TCurvePoints* curvePoints = nullptr;
    std::vector<std::size_t>* curveStart = nullptr;

    void store(std::size_t trial, const TrialResult& r) const {
        columns[0][trial] = r.terminalEquity;
        columns[1][trial] = r.maxDrawdown;
        columns[2][trial] = r.maxDrawdownPct;
        columns[3][trial] = r.longestWinRun;
        columns[4][trial] = r.longestLossRun;
        columns[5][trial] = r.worstEquity;
    }

    // For a loop that runs the trials one after another from trial 0, on one thread: starts
    // the curves and returns the scratch a path goes to when the bands hold no row for it
    // (empty when no such path is wanted). With room reserved in curvePoints for every trial's
    // whole path, nothing is allocated per trial.
    std::vector<double> beginInOrder(std::size_t trials, std::size_t pathLength) const;
    // Where trial writes its path: its row of the bands, else scratch, else nowhere (nullptr).
    double* rowInOrder(std::size_t trial, std::vector<double>& scratch) const;
    // The trial's results and the path it wrote to row (positionsTaken + 1 values) stored.
    void storeInOrder(std::size_t trial, const TrialResult& r, const double* row) const;
};
