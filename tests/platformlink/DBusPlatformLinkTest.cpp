// The link against the stand-in platform on a private bus: presence, the position read with
// its steps and failures, the chart and system lists, and a platform that ends.
#include <QDBusMessage>
#include <QFile>
#include <QXmlStreamReader>

#include "LinkFixture.h"
#include "platformlink/CorvantisBus.h"

namespace {

using DBusPlatformLinkTest = LinkFixture;

TEST_F(DBusPlatformLinkTest, AbsentPlatformFailsEveryOperation) {
    EXPECT_FALSE(m_link->isCorvantisRunning());
    MyDoubleList positions{1.0, 2.0};
    double days = -1;
    EXPECT_FALSE(m_link->getChartSystemPositions("ES 5 min", "[0] Trend", positions, days));
    EXPECT_TRUE(positions.empty());
    EXPECT_EQ(days, -1);
    QStringList names{"left over"};
    EXPECT_FALSE(m_link->chartNames(names));
    EXPECT_TRUE(names.isEmpty());
    names = {"left over"};
    EXPECT_FALSE(m_link->systemNames("ES 5 min", names));
    EXPECT_TRUE(names.isEmpty());

    // A connection that never reached a bus is absence too.
    TDBusPlatformLink unconnected(QDBusConnection(QStringLiteral("never-connected")));
    EXPECT_FALSE(unconnected.isCorvantisRunning());
}

struct ReadCase {
    const char* chart;
    const char* system;
    bool ok;
    MyDoubleList positions;
    double days;  // -1: never read
};

TEST_F(DBusPlatformLinkTest, ReadsPositionsAndDaysAsThePlatformAnswers) {
    startStandin();
    ASSERT_TRUE(m_link->isCorvantisRunning());
    const ReadCase cases[] = {
        // Lower bound 1: the list still starts at 0 in the platform's order.
        {"ES 5 min", "[0] Trend", true, {125.5, -80, 40}, 212.5},
        // A plain name is the first system of that name; the index tells the second apart.
        {"ES 5 min", "Trend", true, {125.5, -80, 40}, 212.5},
        {"ES 5 min", "[2] Trend", true, {10, -20}, 61},
        // Lower bound -3, and a number sent as a string.
        {"ES 5 min", "[1] Breakout", true, {-12.5, 60, 17.25}, 30},
        // No positions: true with an empty list.
        {"ES 5 min", "[6] Flat", true, {}, 3},
        // A name that is itself "[0] Trend".
        {"NQ Daily", "[0] Trend", true, {1.5}, 2},
        // The platform refuses the system text: nothing read.
        {"ES 5 min", "[2] Breakout", false, {}, -1},
        {"ES 5 min", "", false, {}, -1},
        // An element that does not convert: false and empty, the days already read.
        {"ES 5 min", "[3] Broken", false, {}, 5},
        // A single number instead of an array.
        {"ES 5 min", "[4] Single", false, {}, 7},
        // The statistics fail after the positions have arrived: the whole read fails.
        {"ES 5 min", "[5] No Stats", false, {}, -1},
        // Unknown chart, and a chart without systems.
        {"DAX 1 min", "[0] Trend", false, {}, -1},
        {"Empty Chart", "Trend", false, {}, -1},
        {" ES 5 min", "[0] Trend", false, {}, -1},
    };
    for (const ReadCase& c : cases) {
        MyDoubleList positions{999.0};
        double days = -1;
        EXPECT_EQ(m_link->getChartSystemPositions(c.chart, c.system, positions, days), c.ok)
            << c.chart << " / " << c.system;
        EXPECT_EQ(positions, c.positions) << c.chart << " / " << c.system;
        EXPECT_EQ(days, c.days) << c.chart << " / " << c.system;
    }
}

TEST_F(DBusPlatformLinkTest, ListsChartsAndSystemsInThePlatformsOrder) {
    startStandin();
    QStringList charts;
    ASSERT_TRUE(m_link->chartNames(charts));
    EXPECT_EQ(charts, QStringList({"ES 5 min", "Empty Chart", "NQ Daily"}));

    QStringList systems;
    ASSERT_TRUE(m_link->systemNames("ES 5 min", systems));
    EXPECT_EQ(systems,
              QStringList({"Trend", "Breakout", "Trend", "Broken", "Single", "No Stats", "Flat"}));
    // Two systems of one name differ in their texts.
    EXPECT_EQ(TDBusPlatformLink::systemText(0, systems[0]), "[0] Trend");
    EXPECT_EQ(TDBusPlatformLink::systemText(2, systems[2]), "[2] Trend");

    // A chart without systems, and one the platform does not know: no systems, no failure.
    for (const char* chart : {"Empty Chart", "DAX 1 min"}) {
        systems = QStringList{"left over"};
        EXPECT_TRUE(m_link->systemNames(chart, systems)) << chart;
        EXPECT_TRUE(systems.isEmpty()) << chart;
    }
}

TEST_F(DBusPlatformLinkTest, EndOfDayEditionIsFoundUnderItsOwnName) {
    startStandin("eod.json");
    EXPECT_TRUE(m_link->isCorvantisRunning());
    QStringList charts;
    EXPECT_TRUE(m_link->chartNames(charts));
    EXPECT_EQ(charts, QStringList{"CL Daily"});
    MyDoubleList positions;
    double days = 0;
    EXPECT_TRUE(m_link->getChartSystemPositions("CL Daily", "[0] Carry", positions, days));
    EXPECT_EQ(positions, MyDoubleList({310, -45.5}));
    EXPECT_EQ(days, 90);
}

TEST_F(DBusPlatformLinkTest, PresenceIsAskedAfreshEveryTime) {
    startStandin();
    EXPECT_TRUE(m_link->isCorvantisRunning());
    EXPECT_EQ(m_standin.end(), 0);  // SIGTERM ends it cleanly
    EXPECT_FALSE(m_link->isCorvantisRunning());
    MyDoubleList positions;
    double days = 0;
    EXPECT_FALSE(m_link->getChartSystemPositions("ES 5 min", "[0] Trend", positions, days));
    startStandin();
    EXPECT_TRUE(m_link->isCorvantisRunning());
}

// The stand-in answers exactly what the interface file declares, so a link that called a
// member by another name or with other argument types would fail against it.
TEST_F(DBusPlatformLinkTest, StandinServesOnlyTheDeclaredInterface) {
    startStandin();
    QFile xml(QStringLiteral(VARSOLO_SOURCE_DIR "/src/platformlink/corvantis-automation.xml"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    QStringList declared;
    QXmlStreamReader r(&xml);
    QString interface;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        const QString name = r.attributes().value(QStringLiteral("name")).toString();
        if (r.name() == QLatin1String("interface")) interface = name;
        if (r.name() == QLatin1String("method") && interface == CorvantisBus::AppInterface)
            declared.append(name);
    }
    ASSERT_EQ(declared, QStringList({"GetFunctionwindowList", "functionwindows"}));

    auto callApp = [&](const QString& interfaceName, const QString& member,
                       const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(
            CorvantisBus::CoreReady, CorvantisBus::AppPath, interfaceName, member);
        m.setArguments(args);
        return m_connection->call(m);
    };
    const QDBusMessage introspection =
        callApp(QStringLiteral("org.freedesktop.DBus.Introspectable"), "Introspect", {});
    ASSERT_EQ(introspection.type(), QDBusMessage::ReplyMessage);
    for (const QString& member : declared)
        EXPECT_TRUE(introspection.arguments().value(0).toString().contains(
            QStringLiteral("<method name=\"%1\">").arg(member)))
            << member.toStdString();

    EXPECT_EQ(
        callApp(CorvantisBus::AppInterface, "functionwindows", {"ES 5 min", qint32(4)}).type(),
        QDBusMessage::ReplyMessage);
    // Another spelling, other argument types, another interface: refused.
    EXPECT_EQ(
        callApp(CorvantisBus::AppInterface, "FunctionWindows", {"ES 5 min", qint32(4)}).errorName(),
        "org.freedesktop.DBus.Error.UnknownMethod");
    EXPECT_EQ(callApp(CorvantisBus::AppInterface, "functionwindows", {"ES 5 min", "4"}).errorName(),
              "org.freedesktop.DBus.Error.UnknownMethod");
    EXPECT_EQ(callApp(CorvantisBus::FunctionWindowInterface, "indicatorcount", {}).errorName(),
              "org.freedesktop.DBus.Error.UnknownMethod");
}

}  // namespace
