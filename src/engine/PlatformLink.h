#pragma once
// The running trading platform as the engine sees it. The window supplies the D-Bus
// implementation; without one the platform counts as not running.
#include <QString>

#include "common/MyDoubleList.h"

class TPlatformLink {
  public:
    virtual ~TPlatformLink() = default;
    virtual bool isCorvantisRunning() = 0;
    // Fills positions and sourceDays (the system's days in the market); false on any failure.
    virtual bool getChartSystemPositions(const QString& chart, const QString& system,
                                         MyDoubleList& positions, double& sourceDays) = 0;
};
