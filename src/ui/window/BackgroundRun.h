#pragma once
// Runs the long part of a run or a sweep (TSettingsForm::runTrials) on a thread of its own while
// the window goes on: run() returns at once and the run's continuation is called from the event
// loop once the work has returned. Meanwhile the work's progress is copied into the bar every
// 50 ms, the locked actions are off and the user's input is dropped (clicks, wheel, keys,
// shortcuts, context menus, drag and drop, closing a window), so that nothing else can start.
// Escape, a click on the cancel button or an attempt to close a window sets the work's stop
// flag. The cancel button is enabled, and the busy cursor shown, from the first tick on, so a
// short run looks as it always did. The bar and the button are not owned and must outlive this
// object. Destroyed during a run, it stops the work, waits for it and drops the continuation.
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <exception>

#include "settings/SettingsForm.h"

class QAbstractButton;
class QAction;
class QProgressBar;

class TBackgroundRun : public QObject {
    Q_OBJECT
  public:
    TBackgroundRun(QProgressBar& bar, QAbstractButton& cancel, QObject* parent = nullptr);
    ~TBackgroundRun() override;

    bool busy() const { return m_busy; }
    // Actions disabled while a work runs and given back their state after it, so that nothing
    // reaches them by other roads than the input (a desktop-wide menu, accessibility tools).
    void setLockedActions(const QList<QAction*>& actions) { m_locked = actions; }

    // Calls work once on the worker thread, then done here from the event loop; an exception
    // work throws is thrown again there instead of calling done. Called while a work runs, the
    // new work is called here with its stop flag already set, then done: one run at a time.
    void run(const TSettingsForm::TrialWork& work, const TSettingsForm::TrialsDone& done);

    // Asks the running work to stop; does nothing when none runs.
    void requestStop();
    // Stops the running work, waits for it and drops its continuation (the window's end, while
    // its widgets are still there).
    void stopAndWait();

  Q_SIGNALS:
    // The run's continuation has returned and the window takes input again.
    void finished();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void tick();
    void workFinished();
    void lockActions(bool lock);

    QList<QAction*> m_locked;
    QList<QPointer<QAction>> m_disabled;  // the locked actions that were enabled
    QProgressBar& m_bar;
    QAbstractButton& m_cancel;
    QThreadPool m_worker;  // one thread, the work's own
    QFutureWatcher<void> m_watcher;
    QTimer m_timer;
    TSettingsForm::TrialsDone m_done;
    std::exception_ptr m_failure;  // what the work threw, read once it has returned
    bool m_busy = false;
    bool m_longRun = false;  // the cancel button and the busy cursor are on
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_progress{-1};  // the work's last report; -1 before the first
};
