// A broken or hostile program owning the platform's bus name: answers of the wrong shape or
// type, out of range, not finite, too many or none at all. The link must come back with false,
// never crash, hang past its time-out or take the peer's word for a size.
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QThread>
#include <functional>
#include <limits>

#include "LinkFixture.h"
#include "platformlink/CorvantisBus.h"

namespace {

using Answer = std::function<QVariant(const QString& member)>;

QVariant inVariant(const QVariant& v) { return QVariant::fromValue(QDBusVariant(v)); }

// (int32 lowBound, array of variants), optionally with another element signature.
QVariant arrayOf(const QVariantList& elements) {
    QDBusArgument arg;
    arg.beginStructure();
    arg << qint32(0);
    arg.beginArray(qMetaTypeId<QDBusVariant>());
    for (const QVariant& e : elements) arg << QDBusVariant(e);
    arg.endArray();
    arg.endStructure();
    return inVariant(QVariant::fromValue(arg));
}

QVariant arrayOfArrays() {
    QDBusArgument arg;
    arg.beginStructure();
    arg << qint32(0);
    arg.beginArray(qMetaTypeId<QDBusVariant>());
    arg << QDBusVariant(arrayOf({1.0}));
    arg.endArray();
    arg.endStructure();
    return inVariant(QVariant::fromValue(arg));
}

// Answers every call on any object with answer(member); an invalid QVariant sends no reply.
class Peer : public QDBusVirtualObject {
  public:
    explicit Peer(Answer answer) : m_answer(std::move(answer)) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.type() != QDBusMessage::MethodCallMessage) return false;
        const QVariant answer = m_answer(message.member());
        if (!answer.isValid()) return true;
        connection.send(answer.typeId() == QMetaType::QString &&
                                answer.toString() == QLatin1String("error")
                            ? message.createErrorReply(QStringLiteral("Peer.Error"), "no")
                            : message.createReply(answer));
        return true;
    }

  private:
    Answer m_answer;
};

// The peer answers from a thread of its own, since the link blocks the test's thread.
class HostilePeerTest : public LinkFixture {
  protected:
    void serve(Answer answer) {
        m_peer = std::make_unique<Peer>(std::move(answer));
        m_thread.start();
        m_peer->moveToThread(&m_thread);
        // Registered from the peer's thread, where QtDBus then delivers its calls.
        bool served = false;
        QMetaObject::invokeMethod(
            m_peer.get(),
            [this, &served] {
                QDBusConnection bus =
                    QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("hostile-peer"));
                served = bus.registerVirtualObject(QStringLiteral("/Corvantis"), m_peer.get(),
                                                   QDBusConnection::SubPath) &&
                         bus.registerService(CorvantisBus::CoreReady);
            },
            Qt::BlockingQueuedConnection);
        ASSERT_TRUE(served);
        // A short time-out keeps the silent peer's case quick; nothing measures it.
        m_link = std::make_unique<TDBusPlatformLink>(*m_connection, 300);
    }
    void TearDown() override {
        if (m_peer) {
            QMetaObject::invokeMethod(
                m_peer.get(),
                [] { QDBusConnection::disconnectFromBus(QStringLiteral("hostile-peer")); },
                Qt::BlockingQueuedConnection);
        }
        m_thread.quit();
        m_thread.wait();
        m_peer.reset();
        LinkFixture::TearDown();
    }

    QThread m_thread;
    std::unique_ptr<Peer> m_peer;
};

// A well-behaved answer for every member, which each case then spoils in one place.
QVariant sound(const QString& member) {
    if (member == "GetFunctionwindowList") return arrayOf({"A", "B"});
    if (member == "functionwindows") return QVariant::fromValue(QDBusObjectPath("/Corvantis/W"));
    if (member == "indicatorcount") return qint32(2);
    if (member == "indicatorname") return QStringLiteral("S");
    if (member == "GetPositionNetProfitList") return arrayOf({1.5, -2.0});
    if (member == "IndicatorNameToIndex") return qint32(0);
    if (member == "snapshotsystemresult") return QVariantList{};
    if (member == "IndicatorSystemStats")
        return QVariant::fromValue(QDBusObjectPath("/Corvantis/S"));
    if (member == "combined_DurationInMarket") return 10.0;
    return QStringLiteral("error");
}

struct HostileCase {
    const char* what;
    const char* member;  // the member answered badly
    QVariant answer;     // invalid: no reply at all
    bool positionsOk;
    bool chartsOk;
    QStringList charts;  // what the chart list holds afterwards
    bool systemsOk;
};

TEST_F(HostilePeerTest, BadAnswersFailTheOperationThatNeedsThem) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QVariant bareArray = inVariant(QVariant::fromValue(QVariantList{1.0, 2.0}));
    const HostileCase cases[] = {
        {"all sound", "", {}, true, true, {"A", "B"}, true},
        {"bare array of positions",
         "GetPositionNetProfitList",
         bareArray,
         false,
         true,
         {"A", "B"},
         true},
        {"array of arrays",
         "GetPositionNetProfitList",
         arrayOfArrays(),
         false,
         true,
         {"A", "B"},
         true},
        {"infinite position",
         "GetPositionNetProfitList",
         arrayOf({1.0, inf}),
         false,
         true,
         {"A", "B"},
         true},
        {"NaN days", "combined_DurationInMarket", nan, false, true, {"A", "B"}, true},
        {"index beyond 32 bits",
         "IndicatorNameToIndex",
         qint64(1) << 40,
         false,
         true,
         {"A", "B"},
         true},
        {"chart as a string",
         "functionwindows",
         QStringLiteral("/Corvantis/W"),
         false,
         true,
         {"A", "B"},
         false},
        {"statistics error",
         "IndicatorSystemStats",
         QStringLiteral("error"),
         false,
         true,
         {"A", "B"},
         true},
        {"chart list is a number", "GetFunctionwindowList", inVariant(4), true, false, {}, true},
        {"chart name is an array", "GetFunctionwindowList", arrayOfArrays(), true, false, {}, true},
        // The names read before the bad one stay.
        {"over-long chart name",
         "GetFunctionwindowList",
         arrayOf({"A", QString(TDBusPlatformLink::MaxNameLength + 1, 'x')}),
         true,
         false,
         {"A"},
         true},
        {"a count beyond any chart",
         "indicatorcount",
         std::numeric_limits<qint32>::max(),
         true,
         true,
         {"A", "B"},
         false},
        {"system name is a path",
         "indicatorname",
         QVariant::fromValue(QDBusObjectPath("/x")),
         true,
         true,
         {"A", "B"},
         false},
        {"no reply", "GetPositionNetProfitList", QVariant(), false, true, {"A", "B"}, true},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString spoiled = QLatin1String(c.member);
        const QVariant badAnswer = c.answer;
        serve([spoiled, badAnswer](const QString& member) {
            return member == spoiled ? badAnswer : sound(member);
        });
        MyDoubleList positions;
        double days = 0;
        EXPECT_EQ(m_link->getChartSystemPositions("A", "S", positions, days), c.positionsOk);
        if (!c.positionsOk) {
            EXPECT_TRUE(positions.empty());
        }
        QStringList names;
        EXPECT_EQ(m_link->chartNames(names), c.chartsOk);
        EXPECT_EQ(names, c.charts);
        EXPECT_EQ(m_link->systemNames("A", names), c.systemsOk);
        TearDown();
        SetUp();
    }
}

}  // namespace
