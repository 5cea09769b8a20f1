#include "PositionsCommand.h"

#include "CliCommand.h"
#include "OutputTarget.h"
#include "RunOutcomeReporter.h"
#include "SettingsArguments.h"
#include "platformfiles/PositionsTextFile.h"
#include "settings/MapSettingsForm.h"
#include "settings/RunSettingsReader.h"

int TPositionsCommand::execute(const QStringList& args, std::ostream& out, std::ostream& err) {
    const QString outOption = QStringLiteral("--out");
    if (args.contains(QStringLiteral("--help"))) {
        out << "Usage: varsolo-cli positions " << Usage
            << "\n"
               "Writes the checked, sorted and pre-processed positions list a run would draw "
               "from,\n"
               "one value per line, to stdout or to FILE.\n";
        return CliExit::Done;
    }
    TSettingsArguments arguments;
    QString error;
    if (!arguments.parse(args, {outOption}, error)) {
        err << "varsolo-cli positions: " << error.toLocal8Bit().constData()
            << "\nUsage: varsolo-cli positions " << Usage << '\n';
        return CliExit::UsageOrIo;
    }
    TMapSettingsForm form;
    if (!arguments.prepareForm(form, error)) {
        err << "varsolo-cli positions: " << error.toLocal8Bit().constData() << '\n';
        return CliExit::UsageOrIo;
    }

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
        err << "varsolo-cli positions: " << target.error().toLocal8Bit().constData() << '\n';
        return CliExit::UsageOrIo;
    }
    return CliExit::Done;
}
