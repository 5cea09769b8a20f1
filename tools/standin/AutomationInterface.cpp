/*
 * Reads an introspection XML document into a list of interfaces, each holding its methods and
 * their typed, directed arguments. It then answers lookups and rebuilds XML from that list. parse
 * must succeed before method or introspection can find anything, and a failed parse leaves the
 * earlier list in place. inSignature gives the types of a method's in-arguments joined together,
 * which is the form a call's signature is compared against.
 */
#include "AutomationInterface.h"

#include <QXmlStreamReader>

// Out-arguments are skipped, so arguments (s in, i in, v out) give "si". A method with no
// in-arguments gives an empty string, which matches a call that carries no arguments.
QString TAutomationInterface::Method::inSignature() const {
    QString signature;
    for (const Arg& a : args) {
        if (!a.out) signature += a.type;
    }
    return signature;
}

bool TAutomationInterface::parse(const QByteArray& xml, QString& error) {
    QList<Interface> read;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        // Only start tags count. Elements such as node or annotation match no branch and are
        // ignored. Each method or arg attaches to the most recently read interface or method, and
        // nesting is not tracked.
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        const auto name = r.attributes().value(QStringLiteral("name")).toString();
        if (r.name() == QLatin1String("interface")) {
            read.append(Interface{name, {}});
        } else if (r.name() == QLatin1String("method")) {
            // A method before any interface stops reading; when nothing has been read, this ends
            // in the "no interface declared" error below.
            if (read.isEmpty()) break;
            read.back().methods.append(Method{name, {}});
        } else if (r.name() == QLatin1String("arg")) {
            if (read.isEmpty() || read.back().methods.isEmpty()) break;
            const bool out =
                r.attributes().value(QStringLiteral("direction")) == QLatin1String("out");
            read.back().methods.back().args.append(
                Arg{name, r.attributes().value(QStringLiteral("type")).toString(), out});
        }
    }
    if (r.hasError() || read.isEmpty()) {
        error = r.hasError() ? r.errorString() : QStringLiteral("no interface declared");
        return false;
    }
    // The stored list is replaced only here, once the reader reports no error and at least one
    // interface was read.
    m_interfaces = std::move(read);
    return true;
}

const TAutomationInterface::Method* TAutomationInterface::method(const QString& interface,
                                                                 const QString& member) const {
    for (const Interface& i : m_interfaces) {
        if (i.name != interface) continue;
        for (const Method& m : i.methods) {
            if (m.name == member) return &m;
        }
    }
    return nullptr;
}

QString TAutomationInterface::introspection(const QString& interface) const {
    for (const Interface& i : m_interfaces) {
        if (i.name != interface) continue;
        QString xml = QStringLiteral("  <interface name=\"%1\">\n").arg(i.name);
        for (const Method& m : i.methods) {
            xml += QStringLiteral("    <method name=\"%1\">\n").arg(m.name);
            for (const Arg& a : m.args) {
                xml +=
                    QStringLiteral("      <arg name=\"%1\" type=\"%2\" direction=\"%3\"/>\n")
                        .arg(a.name, a.type, a.out ? QStringLiteral("out") : QStringLiteral("in"));
            }
            xml += QStringLiteral("    </method>\n");
        }
        return xml + QStringLiteral("  </interface>\n");
    }
    return {};
}
