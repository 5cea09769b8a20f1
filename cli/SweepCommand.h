#pragma once
// varsolo-cli sweep SETTINGS [--set KEY=VALUE]... (--param KEY --from A --to B --step S |
// --models) [--json FILE|-] [--threads N]: one run per value of a numeric setting (or per
// sizing model), all with one seed, then the table of the figures that compare them or the
// JSON document. Bad arguments end with exit 1; a refused point with its message (exit 2).
#include <QStringList>
#include <ostream>

class TSweepCommand {
  public:
    static int execute(const QStringList& args, std::ostream& out, std::ostream& err);
    static constexpr const char* Usage =
        "SETTINGS [--set KEY=VALUE]... (--param KEY --from A --to B --step S | --models) "
        "[--json FILE|-] [--threads N]";
};
