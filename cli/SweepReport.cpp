/*
 * Writes a finished sweep either as its plain-text table, converted to the local 8-bit encoding,
 * or as one JSON object. The object holds the swept parameter, the seed, one object per point in
 * the sweep's order, and the index of the best point or null.
 */
#include "SweepReport.h"

#include "JsonWriter.h"
#include "OutputTarget.h"
#include "settings/SweepReportText.h"

namespace {

// Each interval estimate becomes an object with value, low and high; ruin and profit both use it.
void writeEstimate(TJsonWriter& json, const TEstimate& e) {
    json.beginObject();
    json.key("value");
    json.value(e.value);
    json.key("low");
    json.value(e.low);
    json.key("high");
    json.value(e.high);
    json.endObject();
}

}  // namespace

void TSweepReport::writeTable(const TSweepOutcome& sweep, QChar sep, std::ostream& out) {
    out << TSweepReportText::plainText(sweep, sep).toLocal8Bit().constData();
}

void TSweepReport::writeJson(const TSweepOutcome& sweep, TOutputTarget& target) {
    TJsonWriter json(target);
    json.beginObject();
    json.key("param");
    json.value(sweep.param);
    json.key("seed");
    // The seed is written as a whole number through long long.
    json.value(static_cast<long long>(sweep.seed));
    json.key("points");
    json.beginArray();
    for (const TSweepPoint& p : sweep.points) {
        json.beginObject();
        json.key("value");
        // A point with a number writes it as a JSON number; a point without one writes its value
        // text instead.
        if (p.number)
            json.value(*p.number);
        else
            json.value(p.value);
        json.key("medianProfit");
        json.value(p.medianProfit);
        json.key("profitP5");
        json.value(p.profitP5);
        json.key("medianMaxDrawdownPct");
        json.value(p.medianMaxDrawdownPct);
        json.key("maxDrawdownPctP95");
        json.value(p.maxDrawdownPctP95);
        json.key("ruin");
        writeEstimate(json, p.ruin);
        json.key("profit");
        writeEstimate(json, p.profit);
        json.key("returnToDrawdown");
        json.value(p.returnToDrawdown);
        json.endObject();
    }
    json.endArray();
    json.key("best");
    // best is null when the sweep holds no best point.
    if (sweep.best)
        json.value(static_cast<long long>(*sweep.best));
    else
        json.null();
    json.endObject();
}
