#pragma once
// The stand-in's automation server: every object under /Corvantis, answering the members of
// the automation interface from a description. The application object is /Corvantis/App,
// chart i is /Corvantis/Charts/i and the statistics of its system j are
// /Corvantis/Charts/i/Systems/j/Stats. A call that the interface does not declare, or with
// other argument types, is answered with UnknownMethod; a call the description cannot answer
// (an unknown system text, an index out of range, failStats) with a Corvantis.Error.
#include <QDBusVirtualObject>

#include "AutomationInterface.h"
#include "StandinDescription.h"

class TStandinPlatform : public QDBusVirtualObject {
  public:
    static constexpr const char* RootPath = "/Corvantis";

    // Both must outlive the object.
    TStandinPlatform(const TStandinDescription& description,
                     const TAutomationInterface& automation);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // The index of the system that text names in chart: "[i] name" (i the index, name that
    // system's) or a plain name (the first system of that name); -1 when it names none.
    static int matchSystem(const TStandinDescription::Chart& chart, const QString& text);

  private:
    struct Target {
        QString interface;  // empty: no object at the path
        int chart = -1;
        int system = -1;
    };
    Target resolve(const QString& path) const;
    QDBusMessage answer(const Target& target, const QDBusMessage& call) const;

    const TStandinDescription& m_description;
    const TAutomationInterface& m_automation;
};
