/*
 * Shared opening of the commands. start() answers --help, parses the arguments and prepares the
 * settings form; it returns an exit status when the command must stop there, or nullopt when the
 * command may go on. fail() prints a command's error in one format and returns status 1, and
 * takeFlags() separates the given flags from the other arguments.
 */
#include "CliStartup.h"

#include "CliCommand.h"

std::optional<int> TCliStartup::start(const TCliCommandText& command, const QStringList& args,
                                      const QStringList& valueOptions, std::ostream& out,
                                      std::ostream& err, TSettingsArguments& arguments,
                                      TMapSettingsForm& form) {
    // --help anywhere in the arguments comes before parsing, so it still works next to arguments
    // that would not parse.
    if (args.contains(QStringLiteral("--help"))) {
        out << "Usage: varsolo-cli " << command.name << ' ' << command.usage << '\n'
            << command.help;
        return CliExit::Done;
    }
    QString error;
    if (!arguments.parse(args, valueOptions, error)) {
        err << "varsolo-cli " << command.name << ": " << error.toLocal8Bit().constData()
            << "\nUsage: varsolo-cli " << command.name << ' ' << command.usage << '\n';
        return CliExit::UsageOrIo;
    }
    if (!arguments.prepareForm(form, error)) return fail(command, error, err);
    return std::nullopt;
}

int TCliStartup::fail(const TCliCommandText& command, const QString& message, std::ostream& err) {
    err << "varsolo-cli " << command.name << ": " << message.toLocal8Bit().constData() << '\n';
    return CliExit::UsageOrIo;
}

QStringList TCliStartup::takeFlags(const QStringList& args, const QStringList& valueOptions,
                                   const QStringList& flags, QStringList& found) {
    QStringList rest;
    found.clear();
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // --set and every value option take the following argument with them, so a value that
        // looks like a flag is never taken as one; e.g. with --out as a value option, "--out
        // --title" keeps "--title" as the file name.
        if (arg == QLatin1String("--set") || valueOptions.contains(arg)) {
            rest << arg;
            // An option at the very end with no value is passed on alone.
            if (i + 1 < args.size()) rest << args[++i];
        } else if (flags.contains(arg)) {
            found << arg;
        } else {
            rest << arg;
        }
    }
    return rest;
}
