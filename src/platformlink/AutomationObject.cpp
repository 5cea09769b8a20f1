/*
 * Sends blocking D-Bus method calls to one named object, and derives new objects on the same
 * service from object-path answers.
 */
#include "AutomationObject.h"

#include <QDBusMessage>

#include "AutomationValue.h"

// The empty path makes isEmpty true, so call fails before touching the bus.
TAutomationObject::TAutomationObject() : m_bus(QString()) {}

TAutomationObject::TAutomationObject(const QDBusConnection& bus, const QString& service,
                                     const QString& path, const QString& interface, int timeoutMs)
    : m_bus(bus),
      m_service(service),
      m_path(path),
      m_interface(interface),
      m_timeoutMs(timeoutMs) {}

bool TAutomationObject::call(const QString& member, const QVariantList& args,
                             QVariant* result) const {
    if (isEmpty() || !m_bus.isConnected()) return false;
    QDBusMessage message = QDBusMessage::createMethodCall(m_service, m_path, m_interface, member);
    message.setArguments(args);
    // Blocks this thread until a reply arrives or m_timeoutMs passes; an error or a time-out comes
    // back as a message that is not a ReplyMessage.
    const QDBusMessage reply = m_bus.call(message, QDBus::Block, m_timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) return false;
    if (result != nullptr) {
        const QVariantList values = reply.arguments();
        *result = values.isEmpty() ? QVariant() : TAutomationValue::unwrap(values.front());
    }
    return true;
}

bool TAutomationObject::objectFrom(const QVariant& answer, const QString& interface,
                                   TAutomationObject& object) const {
    QString path;
    if (!TAutomationValue::toObjectPath(answer, path)) return false;
    // The new object keeps the bus, service and time-out, so its calls reach the same process.
    object = TAutomationObject(m_bus, m_service, path, interface, m_timeoutMs);
    return true;
}
