#pragma once
// The File menu's setting-file commands: Open, Save and Save As. Not built yet.
#include "WindowCommands.h"

class TSettingFileCommands : public TWindowCommands {
    Q_OBJECT
  public:
    using TWindowCommands::TWindowCommands;

  public Q_SLOTS:
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
};
