#pragma once
// The positions list of a run (per-unit returns in dollars) from its data source: a positions
// text file, a system performance file, the running platform's chart and system, or the
// static model. Shows nothing: a failure comes back in failure and leaves the list empty. The
// list is in the source's own order: file order, the platform's order, a performance file's
// closed positions by exit date-time (earliest first, ties in the file's order).
#include "PlatformLink.h"
#include "RunFailure.h"
#include "RunRequest.h"
#include "common/MyDoubleList.h"

class TPositionSource {
  public:
    // Empties positions and sets sourceDays to 0 first. True when the list was filled (the
    // source kind None gives an empty list); false with failure set. platform nullptr counts
    // as the platform not running. warning, when given, gets a warning about a list that
    // loaded (most lines of a positions text file skipped as not numbers), or is emptied.
    static bool loadSourcePositions(const TSourceSpec& source, TPlatformLink* platform,
                                    MyDoubleList& positions, double& sourceDays,
                                    TRunFailure& failure, QString* warning = nullptr);

    // The static model: W entries of +A, L of -B, then 100 - W - L of 0. False with failure
    // set (no field to focus); positions is then left empty.
    static bool buildStaticModelPositions(const TStaticModel& model, MyDoubleList& positions,
                                          TRunFailure& failure);

    // The refusal of a source that gave no positions (shown without a default button).
    static TRunFailure emptyListFailure();
};
