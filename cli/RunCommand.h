#pragma once
// varsolo-cli run SETTINGS [--set KEY=VALUE]... [--json FILE|-] [--threads N]: one press of
// Start on a window holding the setting file's values, then the summary or the JSON document.
#include <QStringList>
#include <ostream>

class TRunCommand {
  public:
    static int execute(const QStringList& args, std::ostream& out, std::ostream& err);
    static constexpr const char* Usage =
        "SETTINGS [--set KEY=VALUE]... [--json FILE|-] [--threads N]";
};
