#pragma once
// A map form whose runTrials asks the work to stop once the progress reaches a given
// percentage, as a user cancelling part-way would.
#include <algorithm>
#include <atomic>

#include "settings/MapSettingsForm.h"

class TStoppingForm : public TMapSettingsForm {
  public:
    explicit TStoppingForm(int stopAt) : m_stopAt(stopAt) {}

    void runTrials(const TrialWork& work, const TrialsDone& done) override {
        std::atomic<bool> stop{false};
        work(stop, [&](int percent) {
            m_highest = std::max(m_highest, percent);
            if (percent >= m_stopAt) stop = true;
        });
        m_stopped = stop;
        done();
    }

    bool stopped() const { return m_stopped; }
    // The highest progress the work reported.
    int highest() const { return m_highest; }

  private:
    int m_stopAt;
    bool m_stopped = false;
    int m_highest = -1;
};
