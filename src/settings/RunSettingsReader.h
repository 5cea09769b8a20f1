#pragma once
// ReadRunSettings: reads and checks the run settings on the window into a typed request, each
// by its row's check in TSettingDescriptors' order, has the engine load, sort and pre-process
// the positions of its data source, and shows the first refusal through the form (kind Error,
// button Abort) with the focus on the control it is about. Nothing after the first bad value is
// read.
#include <QString>

#include "RunSettings.h"
#include "engine/RunFailure.h"

class TSettingsForm;
class TPlatformLink;
struct TSettingDescriptor;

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

    // The settings rows only, converted and range-checked, with the data source, the
    // pre-processing and the run options as typed (unconverted values out of range); the
    // source is not loaded. False after a message.
    static bool readRunRequest(TSettingsForm& form, TRunRequest& request,
                               QString* message = nullptr);

    // One setting's text converted as its row's check takes it into its field of request and
    // range-checked: the message that refuses it, or empty. A setting without a check passes.
    static QString checkSetting(const TSettingDescriptor& setting, const QString& text,
                                TRunRequest& request);

    // The data source and the pre-processing the form describes; texts that do not convert
    // are stored as values the engine refuses. Shows nothing.
    static TSourceSpec readSourceSpec(const TSettingsForm& form);
    static TPreprocessing readPreprocessing(const TSettingsForm& form);

    // The positions of the form's data source counted as a run loads them (before sorting and
    // pre-processing) and the days of trading they cover. Only the data source is read. False
    // after the source's refusal or "Data source positions list is empty" was shown.
    // warning, when given, gets the source's warning about the list it gave.
    static bool readSourcePositionCount(TSettingsForm& form, TPlatformLink* platform, qint32& count,
                                        double& sourceDays, QString* message = nullptr,
                                        QString* warning = nullptr);

    // Shows an engine refusal through the form and focuses the control it is about.
    static void showFailure(TSettingsForm& form, const TRunFailure& failure);
};
