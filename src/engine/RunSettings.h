#pragma once
// The checked values of one run, read from the window by TRunSettingsReader. Money in
// dollars; Positions holds per-unit returns, sorted ascending and pre-processed.
#include <QtGlobal>

#include "PosSizingRec.h"
#include "common/MyDoubleList.h"

struct RunSettings {
    qint32 PositionsPerTrial = 0;
    qint32 Trials = 0;
    double StartingCapital = 0;
    double MinimumCapital = 0;
    MyDoubleList Positions;
    PosSizingRec Sizing;
    bool PlotEquityCurves = false;
    bool UseFixedSeed = false;
    qint32 SeedValue = 0;
    double SourceDays = 0;  // days of trading the source covers, 0 when it does not say
};
