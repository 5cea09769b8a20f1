#pragma once
// varsolo-cli positions SETTINGS [--set KEY=VALUE]... [--out FILE]: the checked, loaded,
// sorted and pre-processed positions list a run would draw from, written as the positions
// text file writer writes it (to stdout without --out). No trials are run.
#include <QStringList>
#include <ostream>

class TPositionsCommand {
  public:
    static int execute(const QStringList& args, std::ostream& out, std::ostream& err);
    static constexpr const char* Usage = "SETTINGS [--set KEY=VALUE]... [--out FILE]";
};
