#pragma once
// Output of the chart in front: print (menu and button), printer setup, copy to the clipboard
// (menu and button) and save as a picture. Not built yet.
#include "WindowCommands.h"

class TChartOutputCommands : public TWindowCommands {
    Q_OBJECT
  public:
    using TWindowCommands::TWindowCommands;

  public Q_SLOTS:
    void Button_PrintClick();
    void PrinterSetup1Click();
    void Button_Copy2ClipboardClick();
    void SaveChartAs1Click();
};
