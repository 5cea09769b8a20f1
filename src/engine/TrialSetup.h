#pragma once
// What every trial of a run shares: the counts, the sizing, the capitals in dollars and the
// list the trials draw from. positions holds count >= 1 per-unit returns in dollars and is
// owned by the caller, who keeps it alive while trials run.
#include <QtGlobal>

#include "PosSizingRec.h"

struct TTrialSetup {
    int positionsPerTrial = 0;
    PosSizingRec sizing;
    double startingCapital = 0;
    double minimumCapital = 0;
    const double* positions = nullptr;
    quint32 count = 0;
};
