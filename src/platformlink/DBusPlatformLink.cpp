/*
 * Implements the platform link by building a TAutomationObject for the application anew in each
 * operation through createApplication. From there chartObject reaches a chart window, and members
 * are called on that window. The session connection sits in m_bus, opened lazily by bus() under a
 * name unique to each instance and dropped by close(); a link built over a given bus never closes
 * it. List answers are read with TAutomationArray, and takeName limits how many names are taken
 * and how long each may be.
 */
#include "DBusPlatformLink.h"

#include <QCoreApplication>

#include "AutomationArray.h"
#include "AutomationValue.h"
#include "CorvantisBus.h"
#include "DetectCorvantis.h"

namespace {
// Fails once MaxNames names are held, when the element does not convert to text, or when the name
// is longer than MaxNameLength. Numbers convert too, as their text. The false is handed back to
// the caller's array read.
bool takeName(const QVariant& element, QStringList& names) {
    QString name;
    if (names.size() >= TDBusPlatformLink::MaxNames || !TAutomationValue::toString(element, name) ||
        name.size() > TDBusPlatformLink::MaxNameLength)
        return false;
    names.append(name);
    return true;
}
}  // namespace

TDBusPlatformLink::TDBusPlatformLink()
    : m_ownConnection(QStringLiteral("varsolo-platform-link-%1").arg(quintptr(this), 0, 16)),
      m_timeoutMs(CorvantisBus::CallTimeoutMs) {}

TDBusPlatformLink::TDBusPlatformLink(const QDBusConnection& bus, int timeoutMs)
    : m_bus(bus), m_timeoutMs(timeoutMs) {}

TDBusPlatformLink::~TDBusPlatformLink() { close(); }

void TDBusPlatformLink::close() {
    // Nothing happens for a link built over a given bus (own name empty) or before first use.
    // m_bus is reset before the disconnect, so no copy of the closing connection is kept.
    if (m_ownConnection.isEmpty() || !m_bus) return;
    m_bus.reset();
    QDBusConnection::disconnectFromBus(m_ownConnection);
}

QDBusConnection TDBusPlatformLink::bus() {
    // Without an application no connection is opened; the connection returned has an empty name
    // and is not connected, so later checks fail.
    if (QCoreApplication::instance() == nullptr) return QDBusConnection(QString());
    if (!m_bus) m_bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_ownConnection);
    return *m_bus;
}

bool TDBusPlatformLink::isCorvantisRunning() {
    return TDetectCorvantis::IsCorvantisRunning(bus(), m_timeoutMs);
}

bool TDBusPlatformLink::createApplication(TAutomationObject& app) {
    const QDBusConnection connection = bus();
    // The owner's unique name is used as the service, so every call goes to that exact process.
    const QString service = TDetectCorvantis::RunningService(connection, m_timeoutMs);
    if (service.isEmpty()) return false;
    app = TAutomationObject(connection, service, CorvantisBus::AppPath, CorvantisBus::AppInterface,
                            m_timeoutMs);
    return true;
}

bool TDBusPlatformLink::chartObject(const TAutomationObject& app, const QString& chart,
                                    TAutomationObject& window) const {
    QVariant answer;
    // Asks for the chart windows of this name; objectFrom turns the answer into the window object,
    // which systemNames treats as an unknown chart when it comes back empty.
    return app.call(QStringLiteral("functionwindows"),
                    {chart, qint32(CorvantisBus::ChartWindowKind)}, &answer) &&
           app.objectFrom(answer, CorvantisBus::FunctionWindowInterface, window);
}

bool TDBusPlatformLink::getChartSystemPositions(const QString& chart, const QString& system,
                                                MyDoubleList& positions, double& sourceDays) {
    // Cleared first, so every false return below leaves positions empty.
    positions.clear();
    TAutomationObject app;
    TAutomationObject window;
    if (!createApplication(app) || !chartObject(app, chart, window)) return false;

    // The array stays in its reply message until the statistics have been read.
    QVariant list;
    if (!window.call(QStringLiteral("GetPositionNetProfitList"), {system}, &list)) return false;
    QVariant answer;
    qint32 index = 0;
    // The system's index, not its name, is what the snapshot and statistics calls take.
    if (!window.call(QStringLiteral("IndicatorNameToIndex"), {system}, &answer) ||
        !TAutomationValue::toInt32(answer, index))
        return false;
    if (!window.call(QStringLiteral("snapshotsystemresult"), {index})) return false;
    TAutomationObject stats;
    if (!window.call(QStringLiteral("IndicatorSystemStats"), {index}, &answer) ||
        !window.objectFrom(answer, CorvantisBus::SystemStatsInterface, stats))
        return false;
    double days = 0;
    if (!stats.call(QStringLiteral("combined_DurationInMarket"), {}, &answer) ||
        !TAutomationValue::toDouble(answer, days))
        return false;
    sourceDays = days;

    MyDoubleList values;
    qint32 lowBound = 0;
    const TAutomationArray::Read read =
        TAutomationArray::read(list, lowBound, [&values](const QVariant& element) {
            double value = 0;
            // A non-numeric element ends the read; values is local, so positions stays empty on
            // failure.
            if (!TAutomationValue::toDouble(element, value)) return false;
            values.push_back(value);
            return true;
        });
    if (read != TAutomationArray::Read::Done) return false;
    // Positions are moved in only after the whole array was read, so they are never partly filled.
    positions = std::move(values);
    return true;
}

bool TDBusPlatformLink::chartNames(QStringList& names) {
    names.clear();
    TAutomationObject app;
    QVariant answer;
    if (!createApplication(app) || !app.call(QStringLiteral("GetFunctionwindowList"),
                                             {qint32(CorvantisBus::ChartWindowKind)}, &answer))
        return false;
    qint32 lowBound = 0;
    return TAutomationArray::read(answer, lowBound, [&names](const QVariant& element) {
               return takeName(element, names);
           }) == TAutomationArray::Read::Done;
}

bool TDBusPlatformLink::systemNames(const QString& chart, QStringList& names) {
    names.clear();
    TAutomationObject app;
    TAutomationObject window;
    if (!createApplication(app) || !chartObject(app, chart, window)) return false;
    // An unknown chart has no systems and counts as success.
    if (window.isEmpty()) return true;
    QVariant answer;
    qint32 count = 0;
    if (!window.call(QStringLiteral("indicatorcount"), {}, &answer) ||
        !TAutomationValue::toInt32(answer, count) || count > MaxNames)
        return false;
    for (qint32 i = 0; i < count; ++i) {
        // One bus round trip per system, each allowed up to the time-out, asked in index order so
        // names keep the platform's order.
        if (!window.call(QStringLiteral("indicatorname"), {i}, &answer) || !takeName(answer, names))
            return false;
    }
    return true;
}

QString TDBusPlatformLink::systemText(int index, const QString& name) {
    // Example: systemText(2, "Breakout") gives "[2] Breakout".
    return QStringLiteral("[%1] %2").arg(QString::number(index), name);
}
