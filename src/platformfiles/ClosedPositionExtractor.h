#pragma once
// Reads a system performance file (plain or compressed) and takes the per-unit returns of its
// closed positions. Shows nothing, throws nothing: false on any failure.
#include <QString>

#include "engine/MyDoubleList.h"

class TClosedPositionExtractor {
public:
    static bool extractClosedPositions(const QString& fileName, MyDoubleList& positions,
                                       double& sourceDays);
};
