#pragma once
// The "..." beside Chart and System on the data source page: picks a chart and system of the
// running trading platform with the selector dialog and writes the choice into the two edits.
// An absent platform is reported over the window; a cancelled choice changes nothing.
#include "ui/commands/WindowCommands.h"

class TChartIndicatorSelectorForm;
class TPlatformLink;
class TSettingsForm;

class TChartSystemSelector : public TWindowCommands {
    Q_OBJECT
  public:
    // form, platform and selector must outlive the command.
    TChartSystemSelector(QWidget* window, TSettingsForm& form, TPlatformLink& platform,
                         TChartIndicatorSelectorForm& selector);

  public Q_SLOTS:
    void Button_CorvantisChartSystemClick();

  private:
    TSettingsForm& m_form;
    TPlatformLink& m_platform;
    TChartIndicatorSelectorForm& m_selector;
};
