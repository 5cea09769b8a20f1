#pragma once
// varsolo-cli import CHART SYSTEM OUTFILE: the Tool menu's "Import Corvantis Chart / System
// Positions Data ..." without its dialogs. CHART and SYSTEM are taken as given (SYSTEM as
// "[i] name" or a plain name). Exit 0 on success, 2 with the command's message as the first
// line on stderr when the platform does not run, its positions cannot be read or the file
// cannot be written.
#include <QStringList>
#include <ostream>

class TImportCommand {
  public:
    static int execute(const QStringList& args, std::ostream& out, std::ostream& err);
    static constexpr const char* Usage = "CHART SYSTEM OUTFILE";
};
