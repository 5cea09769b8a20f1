#pragma once
// The start every settings-driven command shares: answer --help, parse the setting file,
// --set values and the command's value options, and fill the form from them. Usage and file
// errors are written to err as "varsolo-cli NAME: ..." and end the command.
#include <QStringList>
#include <optional>
#include <ostream>

#include "SettingsArguments.h"
#include "settings/MapSettingsForm.h"

struct TCliCommandText {
    const char* name;   // "run"
    const char* usage;  // the arguments after the name
    const char* help;   // what --help prints after the usage line
};

class TCliStartup {
  public:
    // The exit status to end with, or nothing when arguments and form are ready.
    static std::optional<int> start(const TCliCommandText& command, const QStringList& args,
                                    const QStringList& valueOptions, std::ostream& out,
                                    std::ostream& err, TSettingsArguments& arguments,
                                    TMapSettingsForm& form);

    // args without the command's flags (options that take no value), for start(); found gets
    // the flags that were given. A value after --set or a value option is never taken for a
    // flag.
    static QStringList takeFlags(const QStringList& args, const QStringList& valueOptions,
                                 const QStringList& flags, QStringList& found);

    // "varsolo-cli NAME: MESSAGE" on err; returns the usage-or-file-error status.
    static int fail(const TCliCommandText& command, const QString& message, std::ostream& err);
};
