#pragma once
// The platform's automation interface as declared in its introspection XML: per interface,
// the methods with their arguments. The stand-in answers only what it declares and hands the
// declaration back to Introspect calls.
#include <QList>
#include <QString>

class TAutomationInterface {
  public:
    struct Arg {
        QString name;
        QString type;
        bool out = false;
    };
    struct Method {
        QString name;
        QList<Arg> args;
        QString inSignature() const;
    };
    struct Interface {
        QString name;
        QList<Method> methods;
    };

    // False with error set when xml is not a well-formed introspection document.
    bool parse(const QByteArray& xml, QString& error);

    // nullptr when interface does not declare member.
    const Method* method(const QString& interface, const QString& member) const;
    // The <interface> element of interface as introspection XML, "" when it is not declared.
    QString introspection(const QString& interface) const;
    const QList<Interface>& interfaces() const { return m_interfaces; }

  private:
    QList<Interface> m_interfaces;
};
