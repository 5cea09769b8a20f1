#pragma once
// How the commands word a run that did not go through: a refusal puts the program's message
// alone on the first line of stderr (exit 2), followed by the setting the check pointed at;
// a silent end writes one line saying which (exit 3), a cancelled run its message (exit 3).
// Why a file was refused, when the message alone does not say, follows on its own line.
#include <QString>
#include <ostream>

#include "engine/RunOutcome.h"

class TMapSettingsForm;

class TRunOutcomeReporter {
  public:
    static int reportFailure(const TRunOutcome& outcome, const TMapSettingsForm& form,
                             std::ostream& err);

    // A value as the user typed it, fit to quote in one line: control characters escaped
    // and at most 80 characters, longer ones cut with "...".
    static QString quoted(const QString& value);
};
