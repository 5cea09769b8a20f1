/*
 * Answers --help and requires exactly a chart, a system and an output file. It stops with the
 * NotRunning text when the platform does not run, and otherwise hands the three arguments to
 * TChartSystemImport::run, whose message goes to err when it fails.
 */
#include "ImportCommand.h"

#include "CliCommand.h"
#include "CliPlatform.h"
#include "platformlink/ChartSystemImport.h"
#include "platformlink/DBusPlatformLink.h"

int TImportCommand::execute(const QStringList& args, std::ostream& out, std::ostream& err) {
    // --help anywhere in the arguments is answered before the count is checked.
    if (args.contains(QStringLiteral("--help"))) {
        out << "Usage: varsolo-cli import " << Usage
            << "\nSaves the net profit of every position of a system on a chart of the running\n"
               "platform as a positions text file.\n";
        return CliExit::Done;
    }
    if (args.size() != 3) {
        err << "varsolo-cli import: expected a chart, a system and an output file\n"
            << "Usage: varsolo-cli import " << Usage << '\n';
        return CliExit::UsageOrIo;
    }
    TDBusPlatformLink& platform = TCliPlatform::link();
    if (!platform.isCorvantisRunning()) {
        err << TChartSystemImport::NotRunning << '\n';
        return CliExit::Refused;
    }
    const TChartSystemImport::Result result =
        TChartSystemImport::run(platform, args[0], args[1], args[2]);
    if (!result.ok) {
        err << result.message.toLocal8Bit().constData() << '\n';
        return CliExit::Refused;
    }
    return CliExit::Done;
}
