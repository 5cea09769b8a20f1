#include "RunCommand.h"

#include "CliCommand.h"
#include "OutputTarget.h"
#include "RunOutcomeReporter.h"
#include "RunReport.h"
#include "SettingsArguments.h"
#include "platformfiles/PositionsTextFile.h"
#include "settings/MapSettingsForm.h"
#include "settings/SettingsRun.h"

int TRunCommand::execute(const QStringList& args, std::ostream& out, std::ostream& err) {
    const QString jsonOption = QStringLiteral("--json");
    if (args.contains(QStringLiteral("--help"))) {
        out << "Usage: varsolo-cli run " << Usage
            << "\n"
               "Runs the simulation with the setting file's values, each --set KEY=VALUE typed "
               "over\n"
               "them (KEY as in a setting file; flags take T or F). Prints the percentiles of the\n"
               "results, or with --json writes them all as JSON to FILE or to stdout (-).\n";
        return CliExit::Done;
    }
    TSettingsArguments arguments;
    QString error;
    if (!arguments.parse(args, {jsonOption}, error)) {
        err << "varsolo-cli run: " << error.toLocal8Bit().constData() << "\nUsage: varsolo-cli run "
            << Usage << '\n';
        return CliExit::UsageOrIo;
    }
    TMapSettingsForm form;
    if (!arguments.prepareForm(form, error)) {
        err << "varsolo-cli run: " << error.toLocal8Bit().constData() << '\n';
        return CliExit::UsageOrIo;
    }

    bool toJson = false;
    const QString jsonFile = arguments.option(jsonOption, &toJson);
    // Open the output before the run so that an unwritable file costs no simulation time.
    TOutputTarget target(jsonFile, out);
    if (toJson && !target.open()) {
        err << "varsolo-cli run: " << target.error().toLocal8Bit().constData() << '\n';
        return CliExit::UsageOrIo;
    }

    const TRunOutcome outcome = TSettingsRun::run(form);
    if (outcome.status != TRunOutcome::Status::Done)
        return TRunOutcomeReporter::reportFailure(outcome.status, outcome.message, form, err);

    if (!toJson) {
        TRunReport::writeSummary(outcome, TPositionsTextFile::systemDecimalSeparator(), out);
        out.flush();
        return out ? CliExit::Done : CliExit::UsageOrIo;
    }
    TRunReport::writeJson(outcome, target);
    if (!target.finish()) {
        err << "varsolo-cli run: " << target.error().toLocal8Bit().constData() << '\n';
        return CliExit::UsageOrIo;
    }
    return CliExit::Done;
}
