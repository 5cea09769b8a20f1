#pragma once
// varsolo-cli platform: the charts open in the running trading platform, one per line, each
// followed by its systems as "  [i] name" lines, the texts a setting file's
// DataSource_Corvantis_System takes. Exit 0; exit 2 with the message first on stderr when the
// platform does not run, or after what could be listed when one of its answers fails.
#include <QStringList>
#include <ostream>

class TPlatformCommand {
  public:
    static int execute(const QStringList& args, std::ostream& out, std::ostream& err);
    static constexpr const char* Usage = "";
};
