#pragma once
// Simulation > Start and Clear All, in the menu and on their buttons. Start runs the simulation
// on the settings panel's values through its runTrials and, once the run is done, shows it:
// the charts, a new run on the Summary page, the run's line for the status bar (statusNote). A
// refusal is shown by the settings; a cancelled run shows nothing and sets the bar back to 0.
// Clear All empties the charts, the Summary and the Sweep page. Everything given must outlive
// the commands; platform may be nullptr (the platform then counts as not running).
#include "ui/commands/WindowCommands.h"

class TBackgroundRun;
class TPlatformLink;
class TResultChartsPanel;
class TRunSummaryPage;
class TSettingsPanel;
class TSweepPage;
struct TRunOutcome;

class TRunCommands : public TWindowCommands {
    Q_OBJECT
  public:
    TRunCommands(QWidget* window, TSettingsPanel& settings, TResultChartsPanel& pages,
                 TRunSummaryPage& summary, TSweepPage& sweepPage, const TBackgroundRun& background,
                 TPlatformLink* platform);

    // Starts a run unless a run or sweep is under way; returns before the run is done.
    void RunSimulation();

  public Q_SLOTS:
    void Button_StartClick();
    void Button_ClearClick();

  Q_SIGNALS:
    void statusNote(const QString& note);

  private:
    void showRun(TRunOutcome outcome);

    TSettingsPanel& m_settings;
    TResultChartsPanel& m_pages;
    TRunSummaryPage& m_summary;
    TSweepPage& m_sweepPage;
    const TBackgroundRun& m_background;
    TPlatformLink* m_platform;
};
