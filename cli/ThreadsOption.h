#pragma once
// The --threads N option of the commands that run trials: N a whole number within the
// command's range. The command words its own message for a value out of it.
#include <QString>
#include <optional>

#include "SettingsArguments.h"

class TThreadsOption {
  public:
    static QString name() { return QStringLiteral("--threads"); }

    // N when given as a whole number from least to most; absent when the option was not
    // given; nothing for any other value.
    static std::optional<int> read(const TSettingsArguments& arguments, int least, int most,
                                   int absent);
};
