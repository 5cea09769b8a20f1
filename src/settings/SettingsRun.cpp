#include "SettingsRun.h"

#include <memory>
#include <optional>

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

void TSettingsRun::start(TSettingsForm& form, TPlatformLink* platform, int threads,
                         Finished finished) {
    auto settings = std::make_shared<RunSettings>();
    TRunOutcome prepared = prepare(form, platform, *settings);
    if (prepared.status != TRunOutcome::Status::Done) {
        finished(std::move(prepared));
        return;
    }
    if (threads >= 0) settings->request.threads = threads;
    auto out = std::make_shared<TRunOutcome>();
    form.runTrials(
        [settings, out](const std::atomic<bool>& stop, const std::function<void(int)>& progress) {
            *out =
                TSimulationRun::runPrepared(settings->request, settings->prepared, progress, &stop);
        },
        [&form, settings, out, finished = std::move(finished)] {
            out->warning = settings->prepared.warning;
            if (out->status == TRunOutcome::Status::Refused)
                TRunSettingsReader::showFailure(form, out->failure);
            finished(std::move(*out));
        });
}

TRunOutcome TSettingsRun::run(TSettingsForm& form, TPlatformLink* platform, int threads) {
    std::optional<TRunOutcome> result;
    start(form, platform, threads, [&result](TRunOutcome outcome) { result = std::move(outcome); });
    Q_ASSERT(result);
    return result ? std::move(*result) : TRunOutcome{};
}
