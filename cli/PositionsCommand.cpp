#include "PositionsCommand.h"

#include "CliCommand.h"
#include "CliStartup.h"
#include "OutputTarget.h"
#include "RunOutcomeReporter.h"
#include "SettingsArguments.h"
#include "platformfiles/PositionsTextFile.h"
#include "settings/MapSettingsForm.h"
#include "settings/RunSettingsReader.h"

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

    RunSettings settings;
    QString message;
    switch (TRunSettingsReader::readRunSettings(form, settings, nullptr, &message)) {
        case TRunSettingsReader::Result::Ok:
            break;
        case TRunSettingsReader::Result::Refused:
            return TRunOutcomeReporter::reportFailure(TRunOutcome::Status::Refused, message, form,
                                                      err);
        case TRunSettingsReader::Result::Unusable:
            return TRunOutcomeReporter::reportFailure(
                TRunOutcome::Status::Silent, QStringLiteral("A pre-processing value is unusable"),
                form, err);
    }

    const QChar separator = TPositionsTextFile::systemDecimalSeparator();
    const QString outFile = arguments.option(outOption);
    if (!outFile.isEmpty() && outFile != QLatin1String("-")) {
        if (!TPositionsTextFile::save(outFile, settings.prepared.positions, separator)) {
            err << "varsolo-cli positions: cannot write \"" << outFile.toLocal8Bit().constData()
                << "\"\n";
            return CliExit::UsageOrIo;
        }
        return CliExit::Done;
    }
    TOutputTarget target(QString(), out);
    target.open();
    const QByteArray text = TPositionsTextFile::toText(settings.prepared.positions, separator);
    target.write(std::string_view(text.constData(), std::size_t(text.size())));
    if (!target.finish()) {
        return TCliStartup::fail(command, target.error(), err);
    }
    return CliExit::Done;
}
