#pragma once
// A sweep over one numeric setting of the form (or over the five sizing models): each point is
// the run Start would give with that value typed in and the sweep's seed (the fixed seed, or
// one clock seed taken once), its positions loaded once for all points. The points run side by
// side on the machine's cores. Shows nothing: a refused value ends the sweep with the check's
// message naming the value. The form's values are taken on the calling thread; the points'
// settings are read, the source loaded and the points run in the work given to form.runTrials,
// with its progress (0 to 100 over the whole sweep) and its stop flag, which ends the sweep as
// cancelled.
#include <functional>

#include "SweepOutcome.h"

class TSettingsForm;
class TPlatformLink;

class TSettingsSweep {
  public:
    static constexpr std::size_t MaxPoints = 1000;

    using Finished = std::function<void(TSweepOutcome sweep)>;

    // Starts the sweep; finished gets its outcome, a refused value's included, from
    // form.runTrials' continuation. keep, when given, must outlive the sweep. threads 0: all cores.
    // keep, when given, gets every point's whole outcome.
    static void start(TSettingsForm& form, const TSweepSpec& spec, TPlatformLink* platform,
                      unsigned threads, std::vector<TRunOutcome>* keep, Finished finished);

    // start() for a form whose runTrials finishes in place (the command line, tests).
    static TSweepOutcome run(TSettingsForm& form, const TSweepSpec& spec, TPlatformLink* platform,
                             unsigned threads = 0, std::vector<TRunOutcome>* keep = nullptr);

    // Whether key names a numeric setting a sweep may vary.
    static bool isSweepable(const QString& key);
    // The value texts of from, from + step, ... up to to, with the regional decimal separator;
    // false with message for a bad range or too many points.
    static bool values(const TSweepSpec& spec, QStringList& texts, QString& message);
};
