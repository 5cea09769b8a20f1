#pragma once
// What the Start button does: read the settings through the form into a typed request, run it
// and return the results as data. Refusals are shown through the form with the focus on their
// control; progress goes to form.setProgress.
#include "engine/RunOutcome.h"

class TSettingsForm;
class TPlatformLink;

class TSettingsRun {
  public:
    // platform may be nullptr: the running platform then counts as not running.
    static TRunOutcome run(TSettingsForm& form, TPlatformLink* platform = nullptr);
};
