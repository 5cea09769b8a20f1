#pragma once
// What the Start button does: read the settings through the form into a typed request, run it
// and return the results as data. Refusals are shown through the form with the focus on their
// control. The settings are read on the calling thread; the positions are loaded and the trials
// run in the work given to form.runTrials, which may stop them (the outcome is then Cancelled),
// so a slow file or platform holds up the window no more than the trials do.
#include <functional>

#include "RunSettings.h"
#include "engine/RunOutcome.h"

class TSettingsForm;
class TPlatformLink;

class TSettingsRun {
  public:
    using Finished = std::function<void(TRunOutcome outcome)>;

    // Starts the run; finished gets its outcome once the trials are done, from form.runTrials'
    // continuation, or at once for a refusal. form must outlive the run. platform may be
    // nullptr: the running platform then counts as not running. threads as
    // TRunRequest::threads (0: every core), or -1 for the form's Threads setting.
    static void start(TSettingsForm& form, TPlatformLink* platform, int threads, Finished finished);

    // start() for a form whose runTrials finishes in place (the command line, tests).
    static TRunOutcome run(TSettingsForm& form, TPlatformLink* platform = nullptr,
                           int threads = -1);

    // Reads the settings and prepares the positions as run() does, without the trials: status
    // Done with settings filled, or the Refused / Silent outcome run() would give.
    static TRunOutcome prepare(TSettingsForm& form, TPlatformLink* platform, RunSettings& settings);
};
