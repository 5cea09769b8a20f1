#include "StandinPlatform.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QRegularExpression>

#include "platformlink/CorvantisBus.h"

namespace {
// Every error the description causes, such as an unknown system, a bad index or failStats, uses
// this one error name with a readable text.
QDBusMessage failure(const QDBusMessage& call, const QString& what) {
    return call.createErrorReply(QStringLiteral("Corvantis.Error.Failed"), what);
}

// An array answer: a variant holding (int32 lowBound, array of variants).
QVariant arrayAnswer(qint32 lowBound, const QVariantList& elements) {
    // Each element is marshalled as its own variant, so numbers and strings can share one array.
    // With lowBound 1 and [125.5, "abc"], the structure holds 1 and an array of two variants.
    QDBusArgument arg;
    arg.beginStructure();
    arg << lowBound;
    arg.beginArray(qMetaTypeId<QDBusVariant>());
    for (const QVariant& e : elements) arg << QDBusVariant(e);
    arg.endArray();
    arg.endStructure();
    return QVariant::fromValue(QDBusVariant(QVariant::fromValue(arg)));
}

QString chartPath(int chart) {
    return QStringLiteral("%1/Charts/%2").arg(QLatin1String(TStandinPlatform::RootPath)).arg(chart);
}
}  // namespace

TStandinPlatform::TStandinPlatform(const TStandinDescription& description,
                                   const TAutomationInterface& automation)
    : m_description(description), m_automation(automation) {}

TStandinPlatform::Target TStandinPlatform::resolve(const QString& path) const {
    // Allowing at most nine digits keeps toInt within int range; a longer index matches nothing.
    // The pattern spells out /Corvantis, the same root as RootPath.
    static const QRegularExpression chartPattern(
        QStringLiteral("^/Corvantis/Charts/(\\d{1,9})(?:/Systems/(\\d{1,9})/Stats)?$"));
    if (path == CorvantisBus::AppPath) return {CorvantisBus::AppInterface, -1, -1};
    const QRegularExpressionMatch m = chartPattern.match(path);
    if (!m.hasMatch()) return {};
    const int chart = m.captured(1).toInt();
    // A chart index past the description's charts resolves to no object, and so does a system
    // index past that chart's systems. The app path takes no index and gets -1 for both.
    if (chart >= m_description.charts.size()) return {};
    if (!m.hasCaptured(2)) return {CorvantisBus::FunctionWindowInterface, chart, -1};
    const int system = m.captured(2).toInt();
    if (system >= m_description.charts[chart].systems.size()) return {};
    return {CorvantisBus::SystemStatsInterface, chart, system};
}

QString TStandinPlatform::introspect(const QString& path) const {
    const Target target = resolve(path);
    return target.interface.isEmpty() ? QString() : m_automation.introspection(target.interface);
}

int TStandinPlatform::matchSystem(const TStandinDescription::Chart& chart, const QString& text) {
    static const QRegularExpression indexed(QStringLiteral("^\\[(\\d{1,9})\\] (.*)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = indexed.match(text);
    if (m.hasMatch()) {
        const int i = m.captured(1).toInt();
        // The indexed form counts only when the name after it matches that system. Otherwise, as
        // for "[5] Trend" with three systems, the whole text is tried below as a plain name, so a
        // system literally named "[5] Trend" still matches.
        if (i < chart.systems.size() && chart.systems[i].name == m.captured(2)) return i;
    }
    for (int i = 0; i < chart.systems.size(); ++i) {
        if (chart.systems[i].name == text) return i;
    }
    return -1;
}

bool TStandinPlatform::handleMessage(const QDBusMessage& message,
                                     const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    const Target target = resolve(message.path());
    // Introspect is answered for any path; for a path that resolve does not know, the node simply
    // contains no interface.
    if (message.interface() == QLatin1String("org.freedesktop.DBus.Introspectable") &&
        message.member() == QLatin1String("Introspect") && message.signature().isEmpty()) {
        connection.send(message.createReply(
            QStringLiteral("<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object "
                           "Introspection 1.0//EN\"\n \"http://www.freedesktop.org/standards/"
                           "dbus/1.0/introspect.dtd\">\n<node>\n%1</node>\n")
                .arg(introspect(message.path()))));
        return true;
    }
    QDBusMessage reply;
    const TAutomationInterface::Method* method =
        target.interface.isEmpty() ? nullptr
                                   : m_automation.method(target.interface, message.member());
    // A call may leave its interface out, but if it names one, that interface must be the one the
    // path resolves to. This means App members cannot be reached on a chart path.
    const bool interfaceFits =
        message.interface().isEmpty() || message.interface() == target.interface;
    if (target.interface.isEmpty()) {
        reply = message.createErrorReply(QDBusError::UnknownObject,
                                         QStringLiteral("No object at %1").arg(message.path()));
    } else if (method == nullptr || !interfaceFits ||
               method->inSignature() != message.signature()) {
        reply = message.createErrorReply(
            QDBusError::UnknownMethod,
            QStringLiteral("No method %1(%2) in %3")
                .arg(message.member(), message.signature(), target.interface));
    } else {
        reply = answer(target, message);
    }
    connection.send(reply);
    return true;
}

QDBusMessage TStandinPlatform::answer(const Target& target, const QDBusMessage& call) const {
    const QString member = call.member();
    const QVariantList args = call.arguments();

    if (target.interface == CorvantisBus::AppInterface) {
        if (member == QLatin1String("GetFunctionwindowList")) {
            QVariantList names;
            // Only the chart window kind lists anything; any other kind gets an empty array with
            // lower bound 0.
            if (args[0].toInt() == CorvantisBus::ChartWindowKind) {
                for (const TStandinDescription::Chart& c : m_description.charts)
                    names.append(c.name);
            }
            return call.createReply(arrayAnswer(0, names));
        }
        // functionwindows
        QString path = CorvantisBus::EmptyObject;
        // Any other App member is answered as functionwindows. The first chart whose name matches
        // wins, and when no chart matches, the reply is EmptyObject rather than an error.
        if (args[1].toInt() == CorvantisBus::ChartWindowKind) {
            for (int i = 0; i < m_description.charts.size(); ++i) {
                if (m_description.charts[i].name == args[0].toString()) {
                    path = chartPath(i);
                    break;
                }
            }
        }
        return call.createReply(QVariant::fromValue(QDBusObjectPath(path)));
    }

    if (target.interface == CorvantisBus::SystemStatsInterface) {
        return call.createReply(
            m_description.charts[target.chart].systems[target.system].daysInMarket);
    }

    const TStandinDescription::Chart& chart = m_description.charts[target.chart];
    if (member == QLatin1String("indicatorcount"))
        return call.createReply(qint32(chart.systems.size()));
    if (member == QLatin1String("GetPositionNetProfitList") ||
        member == QLatin1String("IndicatorNameToIndex")) {
        // Both members take a system text matched by matchSystem; IndicatorNameToIndex stops at
        // the index, while the other goes on to the net profits.
        const int i = matchSystem(chart, args[0].toString());
        if (i < 0) return failure(call, QStringLiteral("No system \"%1\"").arg(args[0].toString()));
        if (member == QLatin1String("IndicatorNameToIndex")) return call.createReply(qint32(i));
        const TStandinDescription::System& s = chart.systems[i];
        if (s.notAnArray) {
            // With notAnArray the reply is a bare variant holding the first net profit converted
            // to double, or 0 for an empty list, instead of the structure arrayAnswer builds.
            const double single = s.netProfits.isEmpty() ? 0.0 : s.netProfits.front().toDouble();
            return call.createReply(QVariant::fromValue(QDBusVariant(single)));
        }
        return call.createReply(arrayAnswer(s.lowBound, s.netProfits));
    }
    // indicatorname, snapshotsystemresult, IndicatorSystemStats take an index.
    const int i = args[0].toInt();
    // Negative indexes are refused here as well, since args[0] is whatever int32 the caller sent.
    if (i < 0 || i >= chart.systems.size())
        return failure(call, QStringLiteral("No system at index %1").arg(i));
    if (member == QLatin1String("indicatorname")) return call.createReply(chart.systems[i].name);
    // snapshotsystemresult gets an empty reply even when failStats is set; failStats affects only
    // the statistics answer below.
    if (member == QLatin1String("snapshotsystemresult")) return call.createReply();
    if (chart.systems[i].failStats)
        return failure(
            call,
            QStringLiteral("Statistics of \"%1\" are not available").arg(chart.systems[i].name));
    // Any remaining member gets the path of the system's Stats object, such as
    // /Corvantis/Charts/0/Systems/2/Stats, which resolve maps back to SystemStatsInterface.
    return call.createReply(QVariant::fromValue(
        QDBusObjectPath(chartPath(target.chart) + QStringLiteral("/Systems/%1/Stats").arg(i))));
}
