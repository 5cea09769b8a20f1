#pragma once
// The one line the window's status bar shows after Start: how large and how fast the run was
// and how many trials stopped at the minimum capital; a warning when no position changed any
// trial's equity; the data source's warning first when it gave one; and, for a Start that
// ended without results and without a message, the reason; "Run cancelled" for a run the user
// stopped.
#include <QChar>
#include <QString>

#include "engine/RunOutcome.h"

class TRunStatusText {
  public:
    // Empty for a refused run: its message was shown in a dialog.
    static QString of(const TRunOutcome& outcome, QChar decimalSeparator);
};
