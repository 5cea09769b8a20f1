#pragma once
// The positions list a run draws from: loaded from its source, sorted ascending and
// pre-processed (per-unit returns in dollars), with the days of trading the source covers
// (0 when the source does not say).
#include <QString>
#include <optional>

#include "DependenceDiagnostics.h"
#include "common/MyDoubleList.h"

struct TPreparedPositions {
    MyDoubleList positions;
    // The same entries in the source's own order, when it has one (not the static model):
    // what a replay of the history takes.
    bool hasOriginalOrder = false;
    MyDoubleList originalOrder;
    // Computed from originalOrder by prepare(); a run computes it when it is absent.
    std::optional<TDependence> dependence;
    double sourceDays = 0;
    QString warning;  // the source's warning about the list it gave; empty without one
};
