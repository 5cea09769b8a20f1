#pragma once
// One command of varsolo-cli: its name, what it does and its usage line. A command takes the
// arguments after its name and writes to the given streams; it returns the exit status.
#include <QStringList>
#include <ostream>

namespace CliExit {
constexpr int Done = 0;
constexpr int UsageOrIo = 1;  // bad arguments, unreadable or unwritable files
constexpr int Refused = 2;  // a settings check or the data source refused; message first on stderr
constexpr int Silent = 3;   // the run ended without a message; the reason on stderr
}  // namespace CliExit

struct TCliCommand {
    const char* name;
    int (*execute)(const QStringList& args, std::ostream& out, std::ostream& err);
    const char* usage;  // the arguments after the name, e.g. "SETTINGS [--set KEY=VALUE]..."
};
