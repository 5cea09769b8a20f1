#pragma once
// What the Start button does: read and check the settings through the form, load and
// pre-process the positions, run every trial and return the results as data. Messages and
// focus go through the form; progress through form.setProgress.
#include "RunOutcome.h"

class TSettingsForm;
class TPlatformLink;

class TSimulationRun {
  public:
    // platform may be nullptr: the running platform then counts as not running.
    static TRunOutcome run(TSettingsForm& form, TPlatformLink* platform = nullptr);
};
