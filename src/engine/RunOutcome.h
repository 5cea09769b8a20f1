#pragma once
// Everything one press of Start produces, as plain data. The window draws it; the
// command-line tool prints it. Result columns are sorted ascending.
#include <QString>
#include <cstddef>
#include <vector>

#include "HistogramData.h"
#include "common/MyDoubleList.h"

struct TRunOutcome {
    enum class Status {
        Done,     // the run went through; every field below is filled
        Refused,  // a check or the data source refused; the message was shown through the form
        Silent    // the run ended without a message (capital below minimum, unusable
                  // pre-processing value, empty list after pre-processing)
    };
    Status status = Status::Silent;
    QString message;  // Refused: the message shown. Silent: which reason, for the command line.

    QString title;  // "Run m/d h:n:s"
    int trials = 0;
    int positionsPerTrial = 0;
    double startingCapital = 0;
    double minimumCapital = 0;
    double sourceDays = 0;
    MyDoubleList positions;  // pre-processed, sorted

    MyDoubleList terminalEquity;
    MyDoubleList maxDrawdown;
    MyDoubleList maxDrawdownPct;
    MyDoubleList longestWinRun;
    MyDoubleList longestLossRun;
    MyDoubleList worstEquity;

    THistogramData histogram;

    // Equity curves, only when plotting them was asked for: curve i holds the values
    // curvePoints[curveStart[i] .. curveStart[i + 1]) at x = 0, 1, 2, ...
    bool hasEquityCurves = false;
    std::vector<double> curvePoints;
    std::vector<std::size_t> curveStart;  // trials + 1 entries when hasEquityCurves

    std::size_t curveCount() const { return curveStart.empty() ? 0 : curveStart.size() - 1; }
};
