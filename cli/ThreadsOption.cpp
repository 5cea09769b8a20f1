/*
 * Reads --threads: absent when it is not given, the number when toInt accepts it within least to
 * most, otherwise nothing; with 1 to 1000, "8" gives 8 and "0" nothing.
 */
#include "ThreadsOption.h"

std::optional<int> TThreadsOption::read(const TSettingsArguments& arguments, int least, int most,
                                        int absent) {
    bool given = false;
    const QString text = arguments.option(name(), &given);
    if (!given) return absent;
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < least || n > most) return std::nullopt;
    return n;
}
