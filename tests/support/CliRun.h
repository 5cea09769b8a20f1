#pragma once
// Runs varsolo-cli commands in the test process and keeps what they printed and returned.
#include <QStringList>
#include <span>
#include <sstream>
#include <string>

#include "CliDispatcher.h"

struct TCliResult {
    int code = -1;
    std::string out;
    std::string err;
    std::string firstErrorLine() const { return err.substr(0, err.find('\n')); }
};

inline TCliResult runCli(std::span<const TCliCommand> commands, const QStringList& args) {
    std::ostringstream out, err;
    TCliResult r;
    r.code = TCliDispatcher::dispatch(commands, args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}
