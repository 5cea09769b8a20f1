#include "StandinDescription.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>
#include <cmath>

#include "common/SmallFileReader.h"
#include "platformlink/CorvantisBus.h"

namespace {
// Descriptions with a million positions or so still fit.
constexpr qint64 kMaxDescriptionBytes = 64 * 1024 * 1024;

struct Reader {
    QString& error;

    bool fail(const QString& where, const QString& what) {
        // An empty where gives the bare message, as for faults at the root; otherwise the result
        // reads like "charts[0].systems[2]: unknown key \"lowbound\"".
        error = where.isEmpty() ? what : where + QStringLiteral(": ") + what;
        return false;
    }

    // Any key outside keys fails, so a misspelt optional key is reported instead of quietly
    // leaving its default in place.
    bool onlyKeys(const QJsonObject& object, const QString& where,
                  std::initializer_list<const char*> keys) {
        QSet<QString> known;
        for (const char* k : keys) known.insert(QString::fromLatin1(k));
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!known.contains(it.key()))
                return fail(where, QStringLiteral("unknown key \"%1\"").arg(it.key()));
        }
        return true;
    }

    bool name(const QJsonObject& object, const QString& where, QString& out) {
        const QJsonValue v = object.value(QStringLiteral("name"));
        if (!v.isString() || v.toString().isEmpty())
            return fail(where, QStringLiteral("\"name\" must be a non-empty string"));
        out = v.toString();
        return true;
    }

    // An absent key leaves out untouched, so the default of false stands. A present key must be a
    // JSON boolean, so 0 or "true" are refused.
    bool flag(const QJsonObject& object, const char* key, const QString& where, bool& out) {
        const QJsonValue v = object.value(QLatin1String(key));
        if (v.isUndefined()) return true;
        if (!v.isBool())
            return fail(where,
                        QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
        out = v.toBool();
        return true;
    }

    bool system(const QJsonValue& value, const QString& where, TStandinDescription::System& s) {
        if (!value.isObject()) return fail(where, QStringLiteral("a system must be an object"));
        const QJsonObject o = value.toObject();
        if (!onlyKeys(
                o, where,
                {"name", "netProfits", "lowBound", "daysInMarket", "failStats", "notAnArray"}) ||
            !name(o, where, s.name) || !flag(o, "failStats", where, s.failStats) ||
            !flag(o, "notAnArray", where, s.notAnArray))
            return false;

        const QJsonValue profits = o.value(QStringLiteral("netProfits"));
        if (!profits.isUndefined()) {
            if (!profits.isArray())
                return fail(where, QStringLiteral("\"netProfits\" must be an array"));
            const QJsonArray list = profits.toArray();
            s.netProfits.reserve(list.size());
            for (qsizetype i = 0; i < list.size(); ++i) {
                const QJsonValue e = list.at(i);
                // Numbers are stored as double and strings as QString in one list, in order. Any
                // other element (bool, null, object, array) fails with its own path, such as
                // charts[0].systems[1].netProfits[3].
                if (e.isDouble())
                    s.netProfits.append(e.toDouble());
                else if (e.isString())
                    s.netProfits.append(e.toString());
                else
                    return fail(where + QStringLiteral(".netProfits[%1]").arg(i),
                                QStringLiteral("must be a number or a string"));
            }
        }
        const QJsonValue low = o.value(QStringLiteral("lowBound"));
        if (!low.isUndefined()) {
            // JSON numbers arrive as doubles, so the whole-number and range checks stand in for an
            // integer type. For example, 7 passes, 7.5 fails on trunc, 2147483648 fails the upper
            // bound, and a string fails isDouble.
            const double d = low.toDouble(std::nan(""));
            if (!low.isDouble() || d != std::trunc(d) || d < -2147483648.0 || d > 2147483647.0)
                return fail(where, QStringLiteral("\"lowBound\" must be a 32-bit whole number"));
            s.lowBound = qint32(d);
        }
        const QJsonValue days = o.value(QStringLiteral("daysInMarket"));
        if (!days.isUndefined()) {
            // Any JSON number is accepted here, including fractions and negatives.
            if (!days.isDouble())
                return fail(where, QStringLiteral("\"daysInMarket\" must be a number"));
            s.daysInMarket = days.toDouble();
        }
        return true;
    }

    bool chart(const QJsonValue& value, const QString& where, TStandinDescription::Chart& c) {
        if (!value.isObject()) return fail(where, QStringLiteral("a chart must be an object"));
        const QJsonObject o = value.toObject();
        if (!onlyKeys(o, where, {"name", "systems"}) || !name(o, where, c.name)) return false;
        const QJsonValue systems = o.value(QStringLiteral("systems"));
        // A chart without "systems" is valid and has no systems, while a present "systems" must be
        // an array.
        if (systems.isUndefined()) return true;
        if (!systems.isArray()) return fail(where, QStringLiteral("\"systems\" must be an array"));
        const QJsonArray list = systems.toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            TStandinDescription::System s;
            if (!system(list.at(i), where + QStringLiteral(".systems[%1]").arg(i), s)) return false;
            c.systems.append(std::move(s));
        }
        return true;
    }
};
}  // namespace

bool TStandinDescription::load(const QString& path, TStandinDescription& description,
                               QString& error) {
    QByteArray bytes;
    QString reason;
    // The file is read with kMaxDescriptionBytes passed as the limit; any failure is reported with
    // its reason and the path.
    if (!TSmallFileReader::read(path, bytes, &reason, kMaxDescriptionBytes)) {
        error = QStringLiteral("cannot read \"%1\": %2").arg(path, reason);
        return false;
    }
    return parse(bytes, description, error);
}

bool TStandinDescription::parse(const QByteArray& json, TStandinDescription& description,
                                QString& error) {
    Reader r{error};
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // A syntax error reports Qt's message and the byte offset where parsing stopped.
    if (parseError.error != QJsonParseError::NoError)
        return r.fail(QString(), QStringLiteral("not JSON (%1 at byte %2)")
                                     .arg(parseError.errorString())
                                     .arg(parseError.offset));
    if (!doc.isObject())
        return r.fail(QString(), QStringLiteral("the description must be an object"));
    const QJsonObject root = doc.object();
    if (!r.onlyKeys(root, QString(), {"busName", "charts"})) return false;

    TStandinDescription read;
    const QJsonValue bus = root.value(QStringLiteral("busName"));
    // A missing or non-string busName becomes an empty string, which fails the check below just
    // like any name other than the platform's two.
    read.busName = bus.toString();
    if (read.busName != CorvantisBus::CoreReady && read.busName != CorvantisBus::EODCoreReady)
        return r.fail(QStringLiteral("busName"),
                      QStringLiteral("must be \"%1\" or \"%2\"")
                          .arg(CorvantisBus::CoreReady, CorvantisBus::EODCoreReady));
    const QJsonValue charts = root.value(QStringLiteral("charts"));
    // charts is required at the root, unlike systems inside a chart; an empty array is accepted
    // and gives no charts.
    if (!charts.isArray())
        return r.fail(QStringLiteral("charts"), QStringLiteral("must be an array"));
    const QJsonArray list = charts.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        Chart c;
        if (!r.chart(list.at(i), QStringLiteral("charts[%1]").arg(i), c)) return false;
        read.charts.append(std::move(c));
    }
    description = std::move(read);
    return true;
}
