#pragma once
// One object of the automation server, called by member name at run time: a bus connection,
// the service (the unique bus name of the platform process, so that every call of one
// operation reaches the same process), the object path and the interface. Cheap to copy;
// holds nothing but those names.
#include <QDBusConnection>
#include <QString>
#include <QVariant>
#include <QVariantList>

class TAutomationObject {
  public:
    // An empty object: every call fails.
    TAutomationObject();
    TAutomationObject(const QDBusConnection& bus, const QString& service, const QString& path,
                      const QString& interface, int timeoutMs);

    bool isEmpty() const { return m_path.isEmpty(); }

    // Calls member with args (each sent with its own D-Bus type: QString as a string, qint32 as
    // int32). False for an empty object, an error reply (a missing member included), no reply
    // within the time-out or a broken connection. result, when given, receives the first value
    // of the reply, one variant level unwrapped (invalid when the reply carries none).
    bool call(const QString& member, const QVariantList& args, QVariant* result = nullptr) const;

    // The object an answer names, on the same service, seen through interface. False when the
    // answer is not an object path; an answer of "/" gives an empty object and true.
    bool objectFrom(const QVariant& answer, const QString& interface,
                    TAutomationObject& object) const;

  private:
    QDBusConnection m_bus;
    QString m_service;
    QString m_path;
    QString m_interface;
    int m_timeoutMs = 0;
};
