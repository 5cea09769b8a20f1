/*
 * Runs one work at a time on a private single-thread pool and brings its end back to the GUI
 * thread through a future watcher. run() locks the actions, installs an application-wide event
 * filter and starts the timer; tick copies the atomic progress into the bar. workFinished undoes
 * these steps, then calls the continuation or rethrows the work's exception, and emits finished.
 * The stop flag is shared with the work, which reads it while it runs.
 */
#include "ui/window/BackgroundRun.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QProgressBar>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

namespace {
constexpr int kTickMs = 50;

// The kind of window object is: Qt::Window for the main window, Qt::Dialog, a popup, ...;
// Qt::Widget for a widget inside a window.
Qt::WindowType windowType(QObject* object) {
    if (auto* window = qobject_cast<QWindow*>(object)) return window->type();
    if (auto* widget = qobject_cast<QWidget*>(object))
        return widget->isWindow() ? widget->windowType() : Qt::Widget;
    return Qt::Widget;
}
}  // namespace

TBackgroundRun::TBackgroundRun(QProgressBar& bar, QAbstractButton& cancel, QObject* parent)
    : QObject(parent), m_bar(bar), m_cancel(cancel) {
    m_worker.setMaxThreadCount(1);
    m_cancel.setEnabled(false);
    connect(&m_cancel, &QAbstractButton::clicked, this, &TBackgroundRun::requestStop);
    connect(&m_watcher, &QFutureWatcher<void>::finished, this, &TBackgroundRun::workFinished);
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &TBackgroundRun::tick);
}

// The widgets may be gone by now: the work is only stopped and waited for.
TBackgroundRun::~TBackgroundRun() {
    m_stop.store(true);
    // Neither the continuation nor finished is called here.
    m_watcher.waitForFinished();
}

void TBackgroundRun::requestStop() {
    if (m_busy) m_stop.store(true);
}

void TBackgroundRun::stopAndWait() {
    if (!m_busy) return;
    m_stop.store(true);
    m_watcher.waitForFinished();
    // Both are cleared before workFinished, so it neither calls the continuation nor rethrows, yet
    // it still unlocks the actions, removes the filter and emits finished; a later finished signal
    // from the watcher meets m_busy false and does nothing.
    m_done = nullptr;
    m_failure = nullptr;
    workFinished();
}

void TBackgroundRun::run(const TSettingsForm::TrialWork& work,
                         const TSettingsForm::TrialsDone& done) {
    if (m_busy) {
        const std::atomic<bool> stopped{true};
        work(stopped, [](int) {});
        done();
        return;
    }
    m_busy = true;
    m_longRun = false;
    m_stop.store(false);
    // At -1, tick leaves the bar alone until the work's first report.
    m_progress.store(-1);
    m_failure = nullptr;
    m_done = done;
    qApp->installEventFilter(this);
    lockActions(true);
    m_timer.start();
    // The lambda holds its own copy of work; m_failure is written on the worker thread and read
    // only after the watcher reports the end.
    m_watcher.setFuture(QtConcurrent::run(&m_worker, [this, work] {
        try {
            work(m_stop, [this](int percent) { m_progress.store(percent); });
        } catch (...) {
            m_failure = std::current_exception();
        }
    }));
}

void TBackgroundRun::workFinished() {
    if (!m_busy) return;
    m_timer.stop();
    lockActions(false);
    qApp->removeEventFilter(this);
    if (m_longRun) {
        m_cancel.setEnabled(false);
        QApplication::restoreOverrideCursor();
    }
    const int last = m_progress.load();
    if (last >= 0) m_bar.setValue(last);
    // m_busy is cleared and m_done moved out before the continuation runs, so done can start the
    // next run, which sets m_done afresh.
    m_busy = false;
    const TSettingsForm::TrialsDone done = std::move(m_done);
    m_done = nullptr;
    const std::exception_ptr failure = std::exchange(m_failure, nullptr);
    if (!failure && done) done();
    Q_EMIT finished();
    // Rethrown only after finished, so the window already takes input when the exception leaves
    // the slot.
    if (failure) std::rethrow_exception(failure);
}

void TBackgroundRun::lockActions(bool lock) {
    if (lock) {
        m_disabled.clear();
        for (QAction* action : m_locked) {
            // Only actions that were enabled are recorded, so one turned off elsewhere stays off
            // after the run; QPointer skips any action deleted in the meantime.
            if (action == nullptr || !action->isEnabled()) continue;
            m_disabled.append(action);
            action->setEnabled(false);
        }
        return;
    }
    for (const QPointer<QAction>& action : m_disabled)
        if (action) action->setEnabled(true);
    m_disabled.clear();
}

void TBackgroundRun::tick() {
    if (!m_longRun) {
        m_longRun = true;
        m_cancel.setEnabled(true);
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    const int percent = m_progress.load();
    if (percent >= 0 && percent != m_bar.value()) m_bar.setValue(percent);
}

bool TBackgroundRun::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            // Every key press is swallowed; only Escape has an effect.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) requestStop();
            return true;
        case QEvent::ShortcutOverride:
            // Taken as a plain key, so that no shortcut fires: the key press then comes here.
            event->accept();
            return true;
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::InputMethod:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            // A window hands them on to the widget under the pointer, where they come by again.
            if (watched->isWindowType()) return false;
            // Of all widgets, only the cancel button receives presses, so it stays the one way to
            // stop with the mouse.
            return watched != &m_cancel;
        case QEvent::Close: {
            // The user's closing of a window, and any closing of the main window, are held; a
            // dialog closing itself (reject, done) and popups go through.
            const Qt::WindowType type = windowType(watched);
            if (type != Qt::Window && type != Qt::Dialog) return false;
            if (type == Qt::Dialog && !event->spontaneous()) return false;
            event->ignore();
            // The window stays open, and the work is asked to stop instead.
            requestStop();
            return true;
        }
        default:
            return false;
    }
}
