#pragma once
// Everything one run produces, as plain data. The window draws it; the command-line tool
// prints it. Result columns are sorted ascending.
#include <QString>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "CurvePoints.h"
#include "DependenceDiagnostics.h"
#include "HistogramData.h"
#include "ResultColumns.h"
#include "RunFailure.h"
#include "RunRequest.h"
#include "common/MyDoubleList.h"

// Percentiles of the trials' equity after k positions, for k = 0 .. positions per trial; a
// trial that stopped at the minimum capital holds its last equity. Same percentile rule as the
// result columns.
struct TEquityBands {
    static constexpr std::array<double, 5> Percentiles = {5, 25, 50, 75, 95};
    // Trials the bands come from: every trial, or the first ones when trials x (positions per
    // trial + 1) would pass 50,000,000 values (or the memory left for the run).
    std::size_t trials = 0;
    std::vector<std::array<double, Percentiles.size()>> values;  // [k][i], dollars
};

// The source's positions taken once in their own order (from the start again after the end),
// through the run's sizing and minimum-capital stop: what the history itself gave.
struct TOriginalOrderReplay {
    std::array<double, kResultColumnCount> values{};  // by TResultColumn
    // 100 x the share of the run's trials whose value is at or below this one, by column.
    std::array<double, kResultColumnCount> percentileRank{};
    // The equity after k positions, k = 0 .. positions per trial, held after a stop. Kept only
    // with the equity bands; empty otherwise.
    std::vector<double> equity;
    double value(TResultColumn c) const { return values[std::size_t(c)]; }
    double rank(TResultColumn c) const { return percentileRank[std::size_t(c)]; }
};

struct TRunOutcome {
    enum class Status {
        Done,      // the run went through; every field below is filled
        Refused,   // a check or the data source refused; failure says why and where
        Silent,    // the run ended without a message (capital below minimum, unusable
                   // pre-processing value, empty list after pre-processing)
        Cancelled  // the run was stopped on request; message "Run cancelled", nothing else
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
    TCurvePoints curvePoints;
    std::vector<std::size_t> curveStart;  // trials + 1 entries when hasEquityCurves

    std::size_t curveCount() const { return curveStart.empty() ? 0 : curveStart.size() - 1; }

    // Absent when the run asked for none or the positions per trial leave no room for them.
    std::optional<TEquityBands> bands;
    // Absent for a source without an order (the static model).
    std::optional<TOriginalOrderReplay> originalOrder;
    // How the history's trades depend on each other; absent without an order.
    std::optional<TDependence> dependence;
    TResampling resampling = TResampling::Replacement;
    double blockLength = 0;  // the mean block length a Blocks run used; 0 otherwise
};
