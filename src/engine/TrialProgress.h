#pragma once
// The progress the serial loop reports: 0 at the start, then after trial i the whole percentage
// i * 100 / trials, each value once, as it grows (at most 99). Reached in any steps, it
// reports the same values in the same order. It also carries the run's stop request, which the
// trial loops poll between trials.
#include <QtGlobal>
#include <atomic>
#include <cstddef>
#include <functional>

class TTrialProgress {
  public:
    using Callback = std::function<void(int percent)>;

    // callback may be empty; it and stop (may be nullptr: never stopped) must outlive this
    // object.
    TTrialProgress(const Callback& callback, qint32 trials, const std::atomic<bool>* stop = nullptr)
        : m_callback(callback), m_trials(trials), m_stop(stop) {}

    // Whether the run was asked to stop; callable from any thread.
    bool stopRequested() const { return m_stop && m_stop->load(std::memory_order_relaxed); }

    void start() {
        if (m_callback) m_callback(0);
    }
    // Trials below done are finished.
    void reached(std::size_t done) {
        for (;;) {
            // The first trial whose percentage passes the one shown.
            const qint64 next = ((qint64{m_percent} + 1) * m_trials + 99) / 100;
            if (next >= static_cast<qint64>(done)) return;
            m_percent = static_cast<int>(next * 100 / m_trials);
            if (m_callback) m_callback(m_percent);
        }
    }

  private:
    const Callback& m_callback;
    qint64 m_trials;
    const std::atomic<bool>* m_stop;
    int m_percent = 0;
};
