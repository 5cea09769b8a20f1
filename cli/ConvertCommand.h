#pragma once
// varsolo-cli convert PERFFILE OUTFILE: the Tool menu's "Import Corvantis System Performance
// File ..." without its dialogs. Exit 0 on success, 2 with the command's message as the first
// line on stderr when the file cannot be read or the positions cannot be written.
#include <QStringList>
#include <ostream>

class TConvertCommand {
  public:
    static int execute(const QStringList& args, std::ostream& out, std::ostream& err);
    static constexpr const char* Usage = "PERFFILE OUTFILE";
};
