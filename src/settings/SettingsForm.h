#pragma once
// The narrow view of the main window that the engine, the setting files and the command-line
// tool work through. Controls are addressed by their object names (Edit_Trades, RB_Sizing_Fixed,
// ...). The main window implements it over its widgets; TMapSettingsForm over a plain map.
// The window reads unknown names as empty / unchecked and ignores writes to them;
// TMapSettingsForm refuses them.
#include <QString>
#include <atomic>
#include <functional>

#include "common/MessageTypes.h"

class TSettingsForm {
  public:
    virtual ~TSettingsForm() = default;

    virtual QString controlText(const QString& name) const = 0;
    virtual void setControlText(const QString& name, const QString& text) = 0;

    virtual bool isChecked(const QString& name) const = 0;
    // Sets the state only. Radio groups and click rules are applied by TFormRules.
    virtual void setCheckedRaw(const QString& name, bool checked) = 0;

    virtual bool isControlEnabled(const QString& name) const = 0;
    virtual void setControlEnabled(const QString& name, bool enabled) = 0;

    // Brings the control's page to the front, focuses it and selects its whole text.
    // Never fails: a control that cannot take the focus is left alone.
    virtual void focusAndSelect(const QString& name) = 0;

    // Shows a modal message and returns the button pressed. defaultButton is one bit of
    // MsgButton, or MsgButton::None for AVMessageDlg's "no default".
    virtual MessageResult showMessage(const QString& text, MessageKind kind, MessageButtons buttons,
                                      MessageButtons defaultButton) = 0;

    // Progress of a run, 0 to 100; the window repaints its bar at once.
    virtual void setProgress(int percent) = 0;

    // The long part of a run or a sweep, its trials, given a stop flag to poll and a progress
    // callback (0 to 100). It must not touch the form: the window runs it on a thread of its
    // own, keeps itself drawn meanwhile and sets the flag when the user cancels.
    using TrialWork = std::function<void(const std::atomic<bool>& stop,
                                         const std::function<void(int)>& progress)>;
    // What follows the trials, on the form's thread once work has returned.
    using TrialsDone = std::function<void()>;
    // Calls work once, then done. Here both in place before it returns, with a flag nobody
    // sets and the progress going to setProgress; the window returns at once and calls done
    // from its event loop.
    virtual void runTrials(const TrialWork& work, const TrialsDone& done) {
        const std::atomic<bool> never{false};
        work(never, [this](int percent) { setProgress(percent); });
        done();
    }
};
