#pragma once
// Picks a chart and system of the running trading platform as the data source (the "..."
// beside Chart and System). Not built yet.
#include "WindowCommands.h"

class TChartSystemSelector : public TWindowCommands {
    Q_OBJECT
  public:
    using TWindowCommands::TWindowCommands;

  public Q_SLOTS:
    void Button_CorvantisChartSystemClick();
};
