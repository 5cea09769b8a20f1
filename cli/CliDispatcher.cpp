/*
 * Matches the first argument against the command table and hands the remaining arguments to that
 * command, returning its status. Otherwise it prints the usage: to out with status 0 when help is
 * asked for, or to err with status 1 for no arguments or an unknown name.
 */
#include "CliDispatcher.h"

void TCliDispatcher::printUsage(std::span<const TCliCommand> commands, std::ostream& stream) {
    stream << "Usage:\n";
    for (const TCliCommand& c : commands)
        stream << "  varsolo-cli " << c.name << ' ' << c.usage << '\n';
    stream << "Exit status: 0 done, 1 usage or file error, 2 settings or data source refused,"
              " 3 run ended without results.\n";
}

int TCliDispatcher::dispatch(std::span<const TCliCommand> commands, const QStringList& args,
                             std::ostream& out, std::ostream& err) {
    if (args.isEmpty()) {
        printUsage(commands, err);
        return CliExit::UsageOrIo;
    }
    const QString& name = args.front();
    if (name == QLatin1String("help") || name == QLatin1String("--help") ||
        name == QLatin1String("-h")) {
        printUsage(commands, out);
        return CliExit::Done;
    }
    for (const TCliCommand& c : commands) {
        // The first command with a matching name wins, so a duplicate name later in the table is
        // never reached.
        if (name == QLatin1String(c.name)) return c.execute(args.mid(1), out, err);
    }
    err << "varsolo-cli: unknown command \"" << name.toLocal8Bit().constData() << "\"\n";
    printUsage(commands, err);
    return CliExit::UsageOrIo;
}
