#include "SettingsRun.h"

#include "RunSettingsReader.h"
#include "SettingsForm.h"
#include "engine/SimulationRun.h"

TRunOutcome TSettingsRun::prepare(TSettingsForm& form, TPlatformLink* platform,
                                  RunSettings& settings) {
    TRunOutcome out;
    settings.prepared = TPreparedPositions{};
    QString message;
    if (!TRunSettingsReader::readRunRequest(form, settings.request, &message)) {
        out.status = TRunOutcome::Status::Refused;
        out.message = message;
        out.failure.message = message;
        return out;
    }
    const TRunOutcome::Status status =
        TSimulationRun::prepare(settings.request, platform, settings.prepared, out);
    out.warning = settings.prepared.warning;
    switch (status) {
        case TRunOutcome::Status::Done:
            out.status = TRunOutcome::Status::Done;
            break;
        case TRunOutcome::Status::Refused:
            TRunSettingsReader::showFailure(form, out.failure);
            break;
        case TRunOutcome::Status::Silent:
        case TRunOutcome::Status::Cancelled:
            break;
    }
    return out;
}

TRunOutcome TSettingsRun::run(TSettingsForm& form, TPlatformLink* platform, int threads) {
    RunSettings settings;
    TRunOutcome out = prepare(form, platform, settings);
    if (out.status != TRunOutcome::Status::Done) return out;
    if (threads >= 0) settings.request.threads = threads;
    form.runTrials([&](const std::atomic<bool>& stop, const std::function<void(int)>& progress) {
        out = TSimulationRun::runPrepared(settings.request, settings.prepared, progress, &stop);
    });
    out.warning = settings.prepared.warning;
    if (out.status == TRunOutcome::Status::Refused)
        TRunSettingsReader::showFailure(form, out.failure);
    return out;
}
