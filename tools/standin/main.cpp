// varsolo-platform-standin DESCRIPTION.json: a stand-in for the trading platform, so that the
// chart and system data source can be tried, and tested, without the platform. It serves the
// charts and systems of the description on the session bus and owns the platform's bus name
// until SIGTERM or SIGINT ends it. Prints one line "Serving NAME" once the name is owned.
// Exit status: 0 ended by a signal, 1 no session bus, the name is taken or the bus went away,
// 2 bad arguments or a bad description.
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "AutomationInterface.h"
#include "StandinDescription.h"
#include "StandinPlatform.h"

namespace {
int g_signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

int fail(int status, const QString& message) {
    std::fprintf(stderr, "varsolo-platform-standin: %s\n", message.toLocal8Bit().constData());
    return status;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 1 || args[0].startsWith(QLatin1Char('-')))
        return fail(2, QStringLiteral("usage: varsolo-platform-standin DESCRIPTION.json"));

    TAutomationInterface automation;
    QFile xml(QStringLiteral(":/standin/corvantis-automation.xml"));
    QString error;
    if (!xml.open(QIODevice::ReadOnly) || !automation.parse(xml.readAll(), error))
        return fail(1, QStringLiteral("the automation interface is not readable: %1").arg(error));

    TStandinDescription description;
    if (!TStandinDescription::load(args[0], description, error)) return fail(2, error);

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return fail(1, QStringLiteral("no session bus: %1").arg(bus.lastError().message()));
    TStandinPlatform platform(description, automation);
    if (!bus.registerVirtualObject(QLatin1String(TStandinPlatform::RootPath), &platform,
                                   QDBusConnection::SubPath))
        return fail(
            1, QStringLiteral("cannot serve %1").arg(QLatin1String(TStandinPlatform::RootPath)));
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> owned =
        bus.interface()->registerService(description.busName,
                                         QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (!owned.isValid() || owned.value() != QDBusConnectionInterface::ServiceRegistered)
        return fail(
            1,
            QStringLiteral("the bus name %1 is owned by another program").arg(description.busName));

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return fail(1, QStringLiteral("cannot watch for signals"));
    QSocketNotifier ending(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&ending, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);

    // A bus that goes away takes the stand-in with it, rather than leaving it behind.
    QTimer busWatch;
    QObject::connect(&busWatch, &QTimer::timeout, &app, [&bus] {
        if (!bus.isConnected()) {
            fail(1, QStringLiteral("the session bus went away"));
            QCoreApplication::exit(1);
        }
    });
    busWatch.start(1000);

    std::printf("Serving %s\n", description.busName.toLatin1().constData());
    std::fflush(stdout);
    const int status = QCoreApplication::exec();
    bus.interface()->unregisterService(description.busName);
    bus.unregisterObject(QLatin1String(TStandinPlatform::RootPath),
                         QDBusConnection::UnregisterTree);
    return status;
}
