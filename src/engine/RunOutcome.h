#pragma once
// Everything one run produces, as plain data. The window draws it; the command-line tool
// prints it. Result columns are sorted ascending.
#include <QString>
#include <array>
#include <cstddef>
#include <vector>

#include "HistogramData.h"
#include "ResultColumns.h"
#include "RunFailure.h"
#include "common/MyDoubleList.h"

struct TRunOutcome {
    enum class Status {
        Done,     // the run went through; every field below is filled
        Refused,  // a check or the data source refused; failure says why and where
        Silent    // the run ended without a message (capital below minimum, unusable
                  // pre-processing value, empty list after pre-processing)
    };
    Status status = Status::Silent;
    QString message;      // Refused: the message to show. Silent: which reason, for the CLI.
    TRunFailure failure;  // Refused only
    // The data source's warning (most lines of a positions text file were not numbers); the
    // run went on. Empty without one.
    QString warning;

    QString title;  // "Run m/d h:n:s"
    // The generator's starting state as the signed number one types into Seed Value: a run
    // with that fixed seed repeats this one.
    qint32 seed = 0;
    int trials = 0;
    int positionsPerTrial = 0;
    double startingCapital = 0;
    double minimumCapital = 0;
    double sourceDays = 0;
    MyDoubleList positions;  // pre-processed, sorted

    std::array<MyDoubleList, kResultColumnCount> columns;
    const MyDoubleList& column(TResultColumn c) const { return columns[std::size_t(c)]; }
    MyDoubleList& column(TResultColumn c) { return columns[std::size_t(c)]; }
    double percentile(TResultColumn c, double p) const {
        return TResultColumns::percentile(column(c), p);
    }
    // No trial's equity ever moved although some position was not 0: the sizing model gave 0
    // contracts throughout.
    bool noPositionChangedEquity = false;
    double elapsedMs = 0;  // the trials and the sorting of their results
    // Trials whose terminal equity ended at or below the minimum capital.
    std::size_t stoppedAtMinimum = 0;

    THistogramData histogram;

    // Equity curves, only when plotting them was asked for: curve i holds the values
    // curvePoints[curveStart[i] .. curveStart[i + 1]) at x = 0, 1, 2, ...
    bool hasEquityCurves = false;
    std::vector<double> curvePoints;
    std::vector<std::size_t> curveStart;  // trials + 1 entries when hasEquityCurves

    std::size_t curveCount() const { return curveStart.empty() ? 0 : curveStart.size() - 1; }
};
