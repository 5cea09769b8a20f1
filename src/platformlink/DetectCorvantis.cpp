/*
 * Finds the platform's process by asking the message bus daemon, through its standard
 * org.freedesktop.DBus interface, whether each platform name has an owner and which unique name
 * owns it. askBus sends one blocking call and returns its single answer. On an error, a time-out
 * or a reply of another shape it returns an invalid QVariant.
 */
#include "DetectCorvantis.h"

#include <QDBusMessage>

#include "CorvantisBus.h"

namespace {
QVariant askBus(const QDBusConnection& bus, const char* member, const QString& name,
                int timeoutMs) {
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QLatin1String(member));
    ask << name;
    const QDBusMessage reply = bus.call(ask, QDBus::Block, timeoutMs);
    // An error reply, or a reply with any other argument count, gives an invalid QVariant, which
    // reads as false for toBool and is not a string for GetNameOwner.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return {};
    return reply.arguments().front();
}

// Asks whether the name has an owner first: the bus answers that without an error reply.
QString ownerOf(const QDBusConnection& bus, const QString& name, int timeoutMs) {
    if (!askBus(bus, "NameHasOwner", name, timeoutMs).toBool()) return {};
    const QVariant owner = askBus(bus, "GetNameOwner", name, timeoutMs);
    return owner.typeId() == QMetaType::QString ? owner.toString() : QString();
}
}  // namespace

QString TDetectCorvantis::RunningService(const QDBusConnection& bus, int timeoutMs) {
    if (!bus.isConnected()) return {};
    // CoreReady is asked first; EODCoreReady only when CoreReady has no owner.
    for (const QLatin1String name : {CorvantisBus::CoreReady, CorvantisBus::EODCoreReady}) {
        const QString owner = ownerOf(bus, name, timeoutMs);
        if (!owner.isEmpty()) return owner;
    }
    return {};
}

bool TDetectCorvantis::IsCorvantisRunning(const QDBusConnection& bus, int timeoutMs) {
    return !RunningService(bus, timeoutMs).isEmpty();
}
