#pragma once
// The positions list of a run (per-unit returns in dollars) from the data source checked on
// the "Data Source" page: a positions text file, a system performance file, the running
// platform's chart and system, or the static model. A failure is shown through the form
// (kind Error, button Abort) and leaves the list empty; shownMessage, when given, receives
// the text shown.
#include <QString>

#include "common/MyDoubleList.h"

class TSettingsForm;
class TPlatformLink;

class TPositionSource {
  public:
    // Empties positions and sets sourceDays to 0 first. True when the list was filled (an
    // unchecked data source gives an empty list); false after a message. platform nullptr
    // counts as the platform not running.
    static bool loadSourcePositions(TSettingsForm& form, MyDoubleList& positions,
                                    double& sourceDays, TPlatformLink* platform,
                                    QString* shownMessage = nullptr);

    // The static model: W entries of +A, L of -B, then 100 - W - L of 0. False after a
    // message (no focus moves); positions is then left empty.
    static bool buildStaticModelPositions(TSettingsForm& form, MyDoubleList& positions,
                                          QString* shownMessage = nullptr);
};
