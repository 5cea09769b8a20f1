#pragma once
// The positions list a run draws from: loaded from its source, sorted ascending and
// pre-processed (per-unit returns in dollars), with the days of trading the source covers
// (0 when the source does not say).
#include <QString>

#include "common/MyDoubleList.h"

struct TPreparedPositions {
    MyDoubleList positions;
    double sourceDays = 0;
    QString warning;  // the source's warning about the list it gave; empty without one
};
