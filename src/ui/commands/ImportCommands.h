#pragma once
// The Tool menu's imports: a system performance file converted into a positions text file,
// and the positions of a chart and system of the running trading platform, picked with the
// selector dialog, saved as one. Failures are shown as a message over the window; a cancelled
// dialog ends the command without one. The platform's positions are read and written on a
// worker thread, each call of the sequence waiting for the last one's answer there, so the
// window stays responsive; the outcome arrives in a slot. One such import at a time: the
// command does nothing while one is under way.
#include <QFutureWatcher>

#include "platformlink/ChartSystemImport.h"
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
    ~TImportCommands() override;

    bool importing() const { return m_importing; }
    // Waits for the platform import under way, dropping its outcome (the window's end, before
    // the platform link goes).
    void waitForImport();

  public Q_SLOTS:
    void ConvertCorvantisSystemPerformanceFile1Click();
    void ImportCorvantisChartSystemPositionsData1Click();

  Q_SIGNALS:
    // A platform import has ended, its message (if any) shown.
    void importFinished();

  private:
    void importDone();

    const TSettingsForm& m_form;
    TFilePickers& m_pickers;
    TPlatformLink& m_platform;
    TChartIndicatorSelectorForm& m_selector;
    QFutureWatcher<TChartSystemImport::Result> m_import;
    bool m_importing = false;  // started and its outcome not yet shown
};
