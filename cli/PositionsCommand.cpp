/*
 * TCliStartup::start fills the form, then the --out target is opened. TSettingsRun::prepare then
 * checks, loads, sorts and pre-processes the source without running trials.
 * settings.prepared.positions is written as positions text with the system's decimal separator. A
 * refused prepare returns before finish(), leaving an opened file for the target's destructor to
 * cancel.
 */
#include "PositionsCommand.h"

#include "CliCommand.h"
#include "CliPlatform.h"
#include "CliStartup.h"
#include "OutputTarget.h"
#include "RunOutcomeReporter.h"
#include "SettingsArguments.h"
#include "common/DecimalSeparator.h"
#include "platformfiles/PositionsTextFile.h"
#include "platformlink/DBusPlatformLink.h"
#include "settings/MapSettingsForm.h"
#include "settings/SettingsRun.h"

int TPositionsCommand::execute(const QStringList& args, std::ostream& out, std::ostream& err) {
    static constexpr TCliCommandText command{
        "positions", Usage,
        "Writes the checked, sorted and pre-processed positions list a run would draw from,\n"
        "one value per line, to stdout or to FILE.\n"};
    const QString outOption = QStringLiteral("--out");
    TSettingsArguments arguments;
    TMapSettingsForm form;
    if (const auto exit = TCliStartup::start(command, args, {outOption}, out, err, arguments, form))
        return *exit;

    // Open the output first: an unwritable file is reported before the source is read, and a
    // refused run leaves an existing file as it was.
    TOutputTarget target(arguments.option(outOption), out);
    if (!target.open()) return TCliStartup::fail(command, target.error(), err);

    RunSettings settings;
    // The warning goes to err whether or not preparation succeeds.
    const TRunOutcome prepared = TSettingsRun::prepare(form, &TCliPlatform::link(), settings);
    if (!prepared.warning.isEmpty()) err << prepared.warning.toLocal8Bit().constData() << '\n';
    if (prepared.status != TRunOutcome::Status::Done)
        return TRunOutcomeReporter::reportFailure(prepared, form, err);

    const QByteArray text =
        TPositionsTextFile::toText(settings.prepared.positions, TDecimalSeparator::system());
    target.write(std::string_view(text.constData(), std::size_t(text.size())));
    // finish() commits the file, or flushes stdout without --out; either failure is reported
    // through fail().
    if (!target.finish()) return TCliStartup::fail(command, target.error(), err);
    return CliExit::Done;
}
