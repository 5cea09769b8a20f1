#pragma once
// The Help menu: the help content, the home page and About. Not built yet.
#include "WindowCommands.h"

class THelpCommands : public TWindowCommands {
    Q_OBJECT
  public:
    using TWindowCommands::TWindowCommands;

  public Q_SLOTS:
    void Content1Click();
    void ArdenvaleHomePage1Click();
    void About1Click();
};
