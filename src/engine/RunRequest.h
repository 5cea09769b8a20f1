#pragma once
// Everything one run needs, as typed values: counts, capitals (dollars), the sizing record,
// where the positions come from, how they are pre-processed, and the run options. The
// settings layer builds it from the window's texts; a caller may vary any field and run
// again. TSimulationRun checks what it relies on and refuses through TRunFailure.
#include <QString>
#include <QtGlobal>

#include "PosSizingRec.h"

enum class TSourceKind { None, StaticModel, TextFile, PerformanceFile, ChartSystem };

// Percentages are whole percent; amounts dollars per unit. A value that did not convert is
// stored out of range (-1 for a percentage, NaN for an amount) and refused as such.
struct TStaticModel {
    qint32 winnersPct = 50;
    qint32 losersPct = 50;
    double winningAmount = 100;
    double losingAmount = 100;
};

struct TSourceSpec {
    TSourceKind kind = TSourceKind::StaticModel;
    QString fileName;  // text file or performance file, as typed (blanks are trimmed)
    QString chart;     // chart and system of the running platform
    QString system;
    TStaticModel model;
};

// Each step runs only when switched on; a value that did not convert is NaN. The steps run in
// this order: unit value, transaction cost, cut best winners, cut worst losers.
struct TPreprocessing {
    bool applyUnitValue = false;
    double unitValue = 1;  // must be above 0
    bool applyTransactionCost = false;
    double transactionCost = 0;  // dollars per unit, subtracted from every return
    bool cutBestWinners = false;
    double cutBestWinnersPct = 0;  // percent of the list, 0 or more
    bool cutWorstLosers = false;
    double cutWorstLosersPct = 0;
};

// How a trial takes its positions: drawn with replacement (one draw each), shuffled without
// replacement, or in blocks of the list's own order (stationary bootstrap).
enum class TResampling { Replacement, Shuffle, Blocks };

struct TRunRequest {
    qint32 positionsPerTrial = 0;
    qint32 trials = 0;
    double startingCapital = 0;
    double minimumCapital = 0;
    PosSizingRec sizing;
    TSourceSpec source;
    TPreprocessing preprocessing;
    bool plotEquityCurves = false;
    bool equityBands = true;  // percentiles of the equity after every position
    TResampling resampling = TResampling::Replacement;
    double blockLength = 0;  // Blocks: the mean block length, at least 1; 0 for automatic
    bool useFixedSeed = false;
    qint32 seedValue = 0;
    // Threads the trials and the sorting run on: 0 every core, 1 the serial loop alone. The
    // results are the same for every count.
    int threads = 0;
};
