#pragma once
// The running trading platform over D-Bus: the program's TPlatformLink, and the chart and
// system lists the selector and the command line show. Each operation asks the bus who owns
// the platform's name and creates the application object anew; nothing read is kept between
// operations. Every call may take up to the time-out (5 s by default) before it counts as
// failed; all failures come back as false, nothing is shown or thrown. Without a
// QCoreApplication no call is made and the platform counts as not running.
#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <optional>

#include "AutomationObject.h"
#include "engine/PlatformLink.h"

class TDBusPlatformLink : public TPlatformLink {
  public:
    // Names longer than this, or lists longer than MaxNames, are broken answers.
    static constexpr int MaxNames = 10000;
    static constexpr int MaxNameLength = 1024;

    // A connection of its own to the user's session bus, opened on first use and closed by
    // close() or the destructor.
    TDBusPlatformLink();
    // Another bus (a private one in tests) and another time-out per call, in milliseconds.
    explicit TDBusPlatformLink(const QDBusConnection& bus, int timeoutMs = 5000);
    ~TDBusPlatformLink() override;
    TDBusPlatformLink(const TDBusPlatformLink&) = delete;
    TDBusPlatformLink& operator=(const TDBusPlatformLink&) = delete;

    // Closes the connection the link opened itself, so that the bus delivers nothing more to
    // the process; the next operation opens a new one. Call it before the QCoreApplication
    // ends when the link outlives it.
    void close();

    bool isCorvantisRunning() override;

    // Steps, in this order: the chart object, the system's net profits, its index, a
    // snapshot of its results, its statistics object and their days in the market. A failure
    // of any step, an unknown chart, an answer that is not a one-dimensional array or an
    // element that does not convert to a finite number gives false with positions empty;
    // sourceDays is set as soon as it has been read. An array without elements gives true.
    bool getChartSystemPositions(const QString& chart, const QString& system,
                                 MyDoubleList& positions, double& sourceDays) override;

    // The names of the open charts in the platform's order. False when the platform cannot be
    // reached or its answer breaks off; names then holds what was read before.
    bool chartNames(QStringList& names);
    // The names of the chart's systems in the platform's order (index from 0). A chart the
    // platform does not know has none (true). False as for chartNames.
    bool systemNames(const QString& chart, QStringList& names);

    // How a system is named in the program: "[index] name".
    static QString systemText(int index, const QString& name);

  private:
    QDBusConnection bus();
    bool createApplication(TAutomationObject& app);
    bool chartObject(const TAutomationObject& app, const QString& chart,
                     TAutomationObject& window) const;

    std::optional<QDBusConnection> m_bus;
    QString m_ownConnection;  // the name of the connection the link opens itself, or ""
    int m_timeoutMs;
};
