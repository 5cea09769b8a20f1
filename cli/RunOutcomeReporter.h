#pragma once
// How the commands word a run that did not go through: a refusal puts the program's message
// alone on the first line of stderr (exit 2), followed by the setting the check pointed at;
// a silent end writes one line saying which (exit 3).
#include <QString>
#include <ostream>

#include "engine/RunOutcome.h"

class TMapSettingsForm;

class TRunOutcomeReporter {
  public:
    static int reportFailure(TRunOutcome::Status status, const QString& message,
                             const TMapSettingsForm& form, std::ostream& err);
};
