#pragma once
// Picks the command named by the first argument and runs it; prints the usage for no
// arguments, "help", "--help" or an unknown command (exit status 1, or 0 when asked for).
#include <QStringList>
#include <ostream>
#include <span>

#include "CliCommand.h"

class TCliDispatcher {
  public:
    static int dispatch(std::span<const TCliCommand> commands, const QStringList& args,
                        std::ostream& out, std::ostream& err);
    static void printUsage(std::span<const TCliCommand> commands, std::ostream& stream);
};
