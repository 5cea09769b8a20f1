#pragma once
// Runs the long part of a run or a sweep (TSettingsForm::runTrials) on a thread of its own while
// the window stays drawn. The calling thread turns a local event loop until the work is done,
// copying the work's progress into the progress bar every 50 ms, and drops the user's input
// meanwhile (clicks, wheel, keys, shortcuts, context menus, drag and drop, closing a window), so
// that nothing else can start. Escape, a click on the cancel button or an attempt to close a
// window sets the work's stop flag. The cancel button is enabled, and the busy cursor shown,
// from the first tick on, so a short run looks as it always did. The bar and the button are not
// owned and must outlive this object.
#include <QList>
#include <QObject>
#include <QPointer>
#include <atomic>

#include "settings/SettingsForm.h"

class QAbstractButton;
class QAction;
class QProgressBar;

class TBackgroundRun : public QObject {
    Q_OBJECT
  public:
    TBackgroundRun(QProgressBar& bar, QAbstractButton& cancel, QObject* parent = nullptr);

    bool busy() const { return m_busy; }
    // Actions disabled while a work runs and given back their state after it, so that nothing
    // reaches them by other roads than the input (a desktop-wide menu, accessibility tools).
    void setLockedActions(const QList<QAction*>& actions) { m_locked = actions; }

    // Calls work once, on a new thread (here when the system gives none), and returns when it
    // has; an exception work throws is thrown again here. Called while a work runs, the new work
    // is called here with its stop flag already set: one run at a time.
    void run(const TSettingsForm::TrialWork& work);

    // Asks the running work to stop; does nothing when none runs.
    void requestStop();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void tick();
    void runHere(const TSettingsForm::TrialWork& work);

    void lockActions(bool lock);

    QList<QAction*> m_locked;
    QList<QPointer<QAction>> m_disabled;  // the locked actions that were enabled
    QProgressBar& m_bar;
    QAbstractButton& m_cancel;
    bool m_busy = false;
    bool m_longRun = false;  // the cancel button and the busy cursor are on
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_progress{-1};  // the work's last report; -1 before the first
};
