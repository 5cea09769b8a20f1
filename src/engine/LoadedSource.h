#pragma once
// A data source's positions as they loaded (per-unit returns in dollars, in the source's own
// order, before sorting and pre-processing), the days they cover (0 when the source does not
// say) and the source's warning about them.
#include <QString>

#include "RunRequest.h"
#include "common/MyDoubleList.h"

struct TLoadedSource {
    TSourceKind kind = TSourceKind::None;
    MyDoubleList positions;
    double sourceDays = 0;
    QString warning;
};
