#pragma once
// ReadRunSettings: reads and checks every run setting on the window in table order, builds
// the sizing record, loads the positions from the data source, refuses an empty list, sorts
// and pre-processes it, and reads the run options. The first bad value is shown through the
// form (kind Error, button Abort) with the focus on its edit, and nothing after it is read.
#include <QString>

#include "engine/RunSettings.h"

class TSettingsForm;
class TPlatformLink;

class TRunSettingsReader {
  public:
    enum class Result {
        Ok,       // every field of settings is filled
        Refused,  // a message was shown; message holds its text
        Unusable  // a pre-processing value does not convert or is out of range; nothing shown
    };

    // On anything but Ok the fields of settings may hold partial values; use none of them.
    static Result readRunSettings(TSettingsForm& form, RunSettings& settings,
                                  TPlatformLink* platform, QString* message = nullptr);
};
