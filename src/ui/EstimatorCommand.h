#pragma once
// The run settings' estimator of positions per trial (the "..." beside Trades). Not built
// yet.
#include "WindowCommands.h"

class TEstimatorCommand : public TWindowCommands {
    Q_OBJECT
  public:
    using TWindowCommands::TWindowCommands;

  public Q_SLOTS:
    void Button_EstimatePositionsPerTrialClick();
};
