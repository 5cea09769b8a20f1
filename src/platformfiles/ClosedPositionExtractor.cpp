#include "ClosedPositionExtractor.h"

// Placeholder until the performance-file reader lands: every file counts as unreadable.
bool TClosedPositionExtractor::extractClosedPositions(const QString&, MyDoubleList&, double&) {
    return false;
}
