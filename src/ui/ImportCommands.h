#pragma once
// The Tool menu's imports: a system performance file converted into a positions text file,
// and the positions of a chart and system of the running trading platform (not built yet).
// Failures are shown as a message over the window.
#include "WindowCommands.h"

class TFilePickers;
class TSettingsForm;

class TImportCommands : public TWindowCommands {
    Q_OBJECT
  public:
    // form and pickers must outlive the commands.
    TImportCommands(QWidget* window, const TSettingsForm& form, TFilePickers& pickers);

  public Q_SLOTS:
    void ConvertCorvantisSystemPerformanceFile1Click();
    void ImportCorvantisChartSystemPositionsData1Click();

  private:
    const TSettingsForm& m_form;
    TFilePickers& m_pickers;
};
