#pragma once
// Whether the trading platform runs: one of its two bus names has an owner on the bus. Asked
// afresh on every call, nothing is cached. A broken connection, an error or no answer from the
// bus within timeoutMs all count as not running.
#include <QDBusConnection>
#include <QString>

class TDetectCorvantis {
  public:
    // The unique bus name of the process that owns "Corvantis.CoreReady", else of the one that
    // owns "Corvantis.EODCoreReady"; "" when neither has an owner.
    static QString RunningService(const QDBusConnection& bus, int timeoutMs);
    static bool IsCorvantisRunning(const QDBusConnection& bus, int timeoutMs);
};
