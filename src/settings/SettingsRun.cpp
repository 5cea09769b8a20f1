#include "SettingsRun.h"

#include "RunSettingsReader.h"
#include "SettingsForm.h"
#include "engine/SimulationRun.h"

TRunOutcome TSettingsRun::run(TSettingsForm& form, TPlatformLink* platform) {
    RunSettings settings;
    QString message;
    TRunOutcome out;
    switch (TRunSettingsReader::readRunSettings(form, settings, platform, &message)) {
        case TRunSettingsReader::Result::Ok:
            break;
        case TRunSettingsReader::Result::Refused:
            out.status = TRunOutcome::Status::Refused;
            out.message = message;
            out.failure.message = message;
            return out;
        case TRunSettingsReader::Result::Unusable:
            out.status = TRunOutcome::Status::Silent;
            out.message = QStringLiteral("A pre-processing value is unusable");
            return out;
    }
    out = TSimulationRun::runPrepared(settings.request, settings.prepared,
                                      [&form](int percent) { form.setProgress(percent); });
    if (out.status == TRunOutcome::Status::Refused)
        TRunSettingsReader::showFailure(form, out.failure);
    return out;
}
