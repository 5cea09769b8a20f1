/*
 * Chooses a run's seed: the fixed value's bit pattern, or the current UTC time of day in
 * milliseconds, which is at most 86,399,999.
 */
#include "RandomGenerator.h"

#include <QDateTime>

quint32 TRandomGenerator::runSeed(bool useFixedSeed, qint32 seedValue) {
    return useFixedSeed ? static_cast<quint32>(seedValue) : millisecondsSinceMidnightUtc();
}

quint32 TRandomGenerator::millisecondsSinceMidnightUtc() {
    const QTime now = QDateTime::currentDateTimeUtc().time();
    return static_cast<quint32>(((now.hour() * 60 + now.minute()) * 60 + now.second()) * 1000 +
                                now.msec());
}
