#pragma once
// The Tool menu's imports: a system performance file converted into a positions text file,
// and the positions of a chart and system of the running trading platform, picked with the
// selector dialog, saved as one. Failures are shown as a message over the window; a cancelled
// dialog ends the command without one.
#include "ui/commands/WindowCommands.h"

class TChartIndicatorSelectorForm;
class TFilePickers;
class TPlatformLink;
class TSettingsForm;

class TImportCommands : public TWindowCommands {
    Q_OBJECT
  public:
    // form, pickers, platform and selector must outlive the commands.
    TImportCommands(QWidget* window, const TSettingsForm& form, TFilePickers& pickers,
                    TPlatformLink& platform, TChartIndicatorSelectorForm& selector);

  public Q_SLOTS:
    void ConvertCorvantisSystemPerformanceFile1Click();
    void ImportCorvantisChartSystemPositionsData1Click();

  private:
    const TSettingsForm& m_form;
    TFilePickers& m_pickers;
    TPlatformLink& m_platform;
    TChartIndicatorSelectorForm& m_selector;
};
