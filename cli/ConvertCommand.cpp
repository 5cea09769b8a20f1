/*
 * Checks for exactly two arguments, passes them to TPerformanceFileImport::run as the performance
 * file and the output file, and turns its result into an exit status.
 */
#include "ConvertCommand.h"

#include "CliCommand.h"
#include "platformfiles/PerformanceFileImport.h"

int TConvertCommand::execute(const QStringList& args, std::ostream&, std::ostream& err) {
    if (args.size() != 2) {
        err << "varsolo-cli convert: expected a system performance file and an output file\n"
            << "Usage: varsolo-cli convert " << Usage << '\n';
        return CliExit::UsageOrIo;
    }
    const TPerformanceFileImport::Result result = TPerformanceFileImport::run(args[0], args[1]);
    if (!result.ok) {
        err << result.message.toLocal8Bit().constData() << '\n';
        // A detail, when there is one, follows the message on its own line in parentheses.
        if (!result.detail.isEmpty())
            err << '(' << result.detail.toLocal8Bit().constData() << ")\n";
        return CliExit::Refused;
    }
    return CliExit::Done;
}
