#pragma once
// Reads a system performance file (plain or compressed) and takes the per-unit returns of its
// closed positions. Shows nothing, throws nothing: false on any failure.
#include <QString>

#include "common/MyDoubleList.h"

class TClosedPositionExtractor {
  public:
    // The net profit (profit minus commission, in money) of every closed position: slots in
    // order, within a slot the last position of the file first. sourceDays gets the days from
    // the earliest entry to the latest exit (0 without closed positions). On failure (the file
    // is missing or unreadable, a temporary file cannot be made, a damaged count or number,
    // memory exhaustion) returns false with positions empty and sourceDays untouched.
    static bool extractClosedPositions(const QString& fileName, MyDoubleList& positions,
                                       double& sourceDays);
};
