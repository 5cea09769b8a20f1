#pragma once
// Simulation > "Sweep ...": asks for what to sweep, runs the sweep on the form's settings with
// the window's progress bar covering the whole sweep, and shows it on the Sweep page. A
// refused value is shown as a run's refusals are (an error message over the window) and the
// page keeps the sweep it had. Like Start it runs through the form's runTrials, so the window
// takes no other command until it is done or cancelled; a cancelled sweep leaves the page as it
// was. Sweep1Click returns once the sweep is under way; the page, the message or the signals
// come when it is done. The dialog is made with the command and belongs to the window.
#include "ui/commands/WindowCommands.h"

class TPlatformLink;
class TSettingsForm;
class TSweepDialog;
class TSweepPage;
struct TSweepOutcome;
struct TSweepSpec;

class TSweepCommand : public TWindowCommands {
    Q_OBJECT
  public:
    // form, page and platform (the running platform, may be nullptr) must outlive the command.
    TSweepCommand(QWidget* window, TSettingsForm& form, TSweepPage& page,
                  TPlatformLink* platform = nullptr);

    TSweepDialog* dialog() const { return m_dialog; }

  public Q_SLOTS:
    void Sweep1Click();

  Q_SIGNALS:
    // A sweep went through and the page shows it.
    void sweepShown();
    // The user stopped the sweep; note is the line for the status bar.
    void sweepCancelled(const QString& note);

  private:
    void showSweep(const TSweepSpec& spec, const TSweepOutcome& sweep);

    TSettingsForm& m_form;
    TSweepPage& m_page;
    TPlatformLink* m_platform;
    TSweepDialog* m_dialog;
};
