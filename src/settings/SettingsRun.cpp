/*
 * Turns the form's settings into a run: readRequest converts and checks them, then TSimulationRun
 * prepares the positions and runs the trials. prepare stops after the positions; start hands the
 * loading and the trials to form.runTrials; run wraps start.
 */
#include "SettingsRun.h"

#include <memory>
#include <optional>

#include "RunSettingsReader.h"
#include "SettingsForm.h"
#include "engine/SimulationRun.h"

namespace {
// Reads the form's settings into request; false with the refusal in out when they are refused
// (the reader has shown it).
bool readRequest(TSettingsForm& form, TRunRequest& request, TRunOutcome& out) {
    QString message;
    if (TRunSettingsReader::readRunRequest(form, request, &message)) return true;
    out.status = TRunOutcome::Status::Refused;
    out.message = message;
    out.failure.message = message;
    return false;
}
}  // namespace

TRunOutcome TSettingsRun::prepare(TSettingsForm& form, TPlatformLink* platform,
                                  RunSettings& settings) {
    TRunOutcome out;
    // Cleared first so a refused read leaves no positions from an earlier call in settings.
    settings.prepared = TPreparedPositions{};
    if (!readRequest(form, settings.request, out)) return out;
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
    // Shared so that the work and its continuation, which may run after start returns, keep the
    // request and outcome alive.
    auto settings = std::make_shared<RunSettings>();
    auto out = std::make_shared<TRunOutcome>();
    if (!readRequest(form, settings->request, *out)) {
        finished(std::move(*out));
        return;
    }
    // Overrides the form's Threads setting after it was read and checked; -1 keeps it.
    if (threads >= 0) settings->request.threads = threads;
    form.runTrials(
        [settings, out, platform](const std::atomic<bool>& stop,
                                  const std::function<void(int)>& progress) {
            // A preparation that is not Done leaves out as prepare filled it; otherwise the
            // trials' outcome replaces it whole.
            if (TSimulationRun::prepare(settings->request, platform, settings->prepared, *out) !=
                TRunOutcome::Status::Done)
                return;
            *out =
                TSimulationRun::runPrepared(settings->request, settings->prepared, progress, &stop);
        },
        [&form, settings, out, finished = std::move(finished)] {
            // Set here, after the work, so the warning survives the replacement of out by the
            // trials' outcome.
            out->warning = settings->prepared.warning;
            // The failure is shown in the continuation because the work must not touch the form.
            if (out->status == TRunOutcome::Status::Refused)
                TRunSettingsReader::showFailure(form, out->failure);
            finished(std::move(*out));
        });
}

TRunOutcome TSettingsRun::run(TSettingsForm& form, TPlatformLink* platform, int threads) {
    std::optional<TRunOutcome> result;
    // result is set before start returns only when runTrials calls done in place, as the base
    // class's runTrials does.
    start(form, platform, threads, [&result](TRunOutcome outcome) { result = std::move(outcome); });
    Q_ASSERT(result);
    return result ? std::move(*result) : TRunOutcome{};
}
