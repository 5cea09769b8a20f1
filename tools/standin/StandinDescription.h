#pragma once
// What the stand-in platform serves, read from a JSON description:
//   {"busName": "Corvantis.CoreReady",
//    "charts": [{"name": "ES 5 min",
//                "systems": [{"name": "Trend", "netProfits": [125.5, -80, "abc"],
//                             "lowBound": 1, "daysInMarket": 212.5,
//                             "failStats": false, "notAnArray": false}]}]}
// busName is one of the platform's two names; each system needs a name, the other keys are
// optional (no positions, lower bound 0, 0 days, both faults off). A net profit is a number
// or a string (sent as given, so that a client's conversion can fail on it).
#include <QList>
#include <QString>
#include <QVariant>

class TStandinDescription {
  public:
    struct System {
        QString name;
        QVariantList netProfits;  // double or QString elements
        qint32 lowBound = 0;
        double daysInMarket = 0;
        bool failStats = false;   // the statistics call answers an error
        bool notAnArray = false;  // the net profit call answers a single number
    };
    struct Chart {
        QString name;
        QList<System> systems;
    };

    QString busName;
    QList<Chart> charts;

    // Reads and checks a description file. False with error saying what is wrong and where
    // ("charts[1].systems[0].lowBound: ..."); the description is then left as it was.
    static bool load(const QString& path, TStandinDescription& description, QString& error);
    static bool parse(const QByteArray& json, TStandinDescription& description, QString& error);
};
