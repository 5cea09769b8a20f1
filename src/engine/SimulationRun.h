#pragma once
// A run from a typed request: load the positions from the source once, refuse an empty list,
// sort and pre-process it, run every trial and return the results as data. Shows nothing:
// refusals come back in the outcome. Progress, 0 to 100, goes to the given callback. A stop
// flag, when given, may be set from any thread: the trials end at the next trial, group of
// trials or (for frequent early stops, run as chains) round of up to 2^20 short trials, and the
// run returns Cancelled with nothing else filled.
#include <atomic>
#include <functional>

#include "LoadedSource.h"
#include "PlatformLink.h"
#include "PreparedPositions.h"
#include "RunOutcome.h"
#include "RunRequest.h"

class TSimulationRun {
  public:
    using Progress = std::function<void(int percent)>;

    // The whole road. platform may be nullptr: the running platform then counts as not running.
    static TRunOutcome run(const TRunRequest& request, TPlatformLink* platform,
                           const Progress& progress = {}, const std::atomic<bool>* stop = nullptr);

    // The positions list of request's source and pre-processing. Status Done with prepared
    // filled, or Refused / Silent as run() would end.
    static TRunOutcome::Status prepare(const TRunRequest& request, TPlatformLink* platform,
                                       TPreparedPositions& prepared, TRunOutcome& failed);

    // prepare() in two steps: the source's list as it loads, then sorted and pre-processed, so
    // that a caller can vary the pre-processing without loading the source again.
    static TRunOutcome::Status load(const TRunRequest& request, TPlatformLink* platform,
                                    TLoadedSource& loaded, TRunOutcome& failed);
    static TRunOutcome::Status prepareLoaded(const TPreprocessing& preprocessing,
                                             const TLoadedSource& loaded,
                                             TPreparedPositions& prepared, TRunOutcome& failed);

    // Bytes a run may take for its result columns and equity curves; a run that would need
    // more is refused before it allocates.
    static double resultMemoryBudget();

    // The trials over positions prepare() gave, so that a caller can vary the counts, the
    // capitals, the sizing or the seed of request without loading the source again.
    static TRunOutcome runPrepared(const TRunRequest& request, const TPreparedPositions& prepared,
                                   const Progress& progress = {},
                                   const std::atomic<bool>* stop = nullptr);

  private:
    class TPreparedRun;
};
