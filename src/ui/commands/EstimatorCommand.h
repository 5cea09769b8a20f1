#pragma once
// The "..." beside Positions Per Trial: counts the data source's positions as a run loads them
// and opens the estimator over the window; an estimate chosen with OK replaces the text of
// Positions Per Trial. A refusing or empty source is shown as a run shows it, and the dialog
// does not open. The estimator dialog is made with the command and belongs to the window.
#include "ui/commands/WindowCommands.h"

class TEstimatePositionsPerTrialForm;
class TPlatformLink;
class TSettingsForm;

class TEstimatorCommand : public TWindowCommands {
    Q_OBJECT
  public:
    // form holds the data source and Positions Per Trial; it and platform (the running
    // platform, may be nullptr) must outlive the command.
    TEstimatorCommand(QWidget* window, TSettingsForm& form, TPlatformLink* platform = nullptr);

  public Q_SLOTS:
    void Button_EstimatePositionsPerTrialClick();

  private:
    TSettingsForm& m_form;
    TPlatformLink* m_platform;
    TEstimatePositionsPerTrialForm* m_estimator;
};
