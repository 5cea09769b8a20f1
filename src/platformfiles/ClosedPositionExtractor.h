#pragma once
// Reads a system performance file (plain or compressed) and takes the per-unit returns of its
// closed positions. Shows nothing, throws nothing: false on any failure.
#include <QString>
#include <vector>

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

    // Why an extraction failed: for want of a temporary file (its folder is missing, cannot
    // be written or is full; the performance file is not to blame), or because of the file
    // itself; reason holds the reader's or the system's words, empty when there are none.
    struct Failure {
        bool temporaryFile = false;
        QString reason;
    };
    // exitTimes, when given, gets each position's last exit date-time (days, as the file
    // stores them), index for index with positions.
    static bool extractClosedPositions(const QString& fileName, MyDoubleList& positions,
                                       double& sourceDays, Failure& failure,
                                       std::vector<double>* exitTimes = nullptr);
};
