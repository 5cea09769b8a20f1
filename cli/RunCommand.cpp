/*
 * Runs one simulation from a setting file. TCliStartup::start fills the form, --threads and --json
 * are checked, and the JSON target is opened. TSettingsRun::run does the trials, with Ctrl+C tied
 * to the form's stop flag when the handler could be installed. A run that ends without results
 * goes through reportFailure; a finished one is printed as the summary text or written as JSON
 * through the target. Every return between opening and finish() leaves an opened file to the
 * target's destructor, which cancels it.
 */
#include "RunCommand.h"

#include "CliCommand.h"
#include "CliInterrupt.h"
#include "CliPlatform.h"
#include "CliStartup.h"
#include "OutputTarget.h"
#include "RunOutcomeReporter.h"
#include "RunReport.h"
#include "SettingsArguments.h"
#include "ThreadsOption.h"
#include "common/DecimalSeparator.h"
#include "platformfiles/PositionsTextFile.h"
#include "platformlink/DBusPlatformLink.h"
#include "settings/KeyValueText.h"
#include "settings/MapSettingsForm.h"
#include "settings/SettingFile.h"
#include "settings/SettingsRun.h"

int TRunCommand::execute(const QStringList& args, std::ostream& out, std::ostream& err) {
    static constexpr TCliCommandText command{
        "run", Usage,
        "Runs the simulation with the setting file's values, each --set KEY=VALUE typed over\n"
        "them (KEY as in a setting file; flags take T or F). Prints the percentiles of the\n"
        "results with 95 % intervals, the probabilities of ruin, profit and deep drawdowns,\n"
        "and the original order's results, or with --json writes them all as JSON to FILE or\n"
        "to stdout (-).\n"
        "--threads N runs the trials on N threads (default 0: every core; 1: one after\n"
        "another, the plain serial loop); the results are the same for every N.\n"
        "Ctrl+C stops the trials: \"Run cancelled\", exit status 3, the --json file as it was.\n"};
    const QString jsonOption = QStringLiteral("--json");
    TSettingsArguments arguments;
    TMapSettingsForm form;
    if (const auto exit = TCliStartup::start(command, args, {jsonOption, TThreadsOption::name()},
                                             out, err, arguments, form))
        return *exit;
    const std::optional<int> threads = TThreadsOption::read(arguments, 0, 1024, -1);
    if (!threads) {
        return TCliStartup::fail(
            command, QStringLiteral("--threads needs a whole number from 0 to 1024"), err);
    }

    bool toJson = false;
    // toJson tells whether --json was given at all; its value "-" makes the target write to out.
    const QString jsonFile = arguments.option(jsonOption, &toJson);
    // Open the output before the run so that an unwritable file costs no simulation time.
    TOutputTarget target(jsonFile, out);
    // Without --json the target is never opened and the summary goes straight to out.
    if (toJson && !target.open()) {
        return TCliStartup::fail(command, target.error(), err);
    }

    // The settings as given, before the run reads them.
    const TKeyValueText settings = TSettingFile::toEntries(form);
    // Kept alive through the run and the JSON writing, which the flag check below relies on.
    const TCliInterrupt interrupt;
    // When no handler could be installed, the run is given no stop flag.
    if (interrupt.installed()) form.setStopFlag(&TCliInterrupt::flag());
    const TRunOutcome outcome = TSettingsRun::run(form, &TCliPlatform::link(), *threads);
    if (!outcome.warning.isEmpty()) err << outcome.warning.toLocal8Bit().constData() << '\n';
    if (outcome.status != TRunOutcome::Status::Done)
        return TRunOutcomeReporter::reportFailure(outcome, form, err);

    if (!toJson) {
        TRunReport::writeSummary(outcome, TDecimalSeparator::system(), out);
        out.flush();
        return out ? CliExit::Done : CliExit::UsageOrIo;
    }
    TRunReport::writeJson(outcome, settings, target);
    // Ctrl+C while the document was written: the file stays as it was.
    if (TCliInterrupt::flag().load()) {
        err << "Run cancelled\n";
        return CliExit::Silent;
    }
    if (!target.finish()) {
        return TCliStartup::fail(command, target.error(), err);
    }
    return CliExit::Done;
}
