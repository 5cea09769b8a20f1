#include "SweepReport.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "JsonWriter.h"
#include "OutputTarget.h"

namespace {

const std::string kAbsent = "-";

// Fixed decimals with the given separator; never "-0.00"; "-" when absent.
std::string fixed(const std::optional<double>& value, int decimals, QChar separator) {
    if (!value) return kAbsent;
    if (!std::isfinite(*value)) return std::isnan(*value) ? "nan" : (*value < 0 ? "-inf" : "inf");
    QString text = QString::number(*value, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) &&
        std::all_of(text.cbegin() + 1, text.cend(),
                    [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); }))
        text.remove(0, 1);
    if (separator != QLatin1Char('.')) text.replace(QLatin1Char('.'), separator);
    return text.toLocal8Bit().toStdString();
}

std::optional<double> percent(const std::optional<double>& share) {
    return share ? std::optional<double>(100 * *share) : std::nullopt;
}

// A probability in percent with its interval: "12.50 [8.10, 18.00]".
std::string probability(const TEstimate& e, QChar sep) {
    return fixed(100 * e.value, 2, sep) + " [" + fixed(percent(e.low), 2, sep) + ", " +
           fixed(percent(e.high), 2, sep) + ']';
}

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
    out << "Sweep of " << sweep.param.toLocal8Bit().constData() << ", seed " << sweep.seed
        << "\n\n";
    std::vector<std::vector<std::string>> rows;
    rows.push_back({"Value", "Median profit $", "P5 profit $", "Median max DD %", "P95 max DD %",
                    "P(ruin) % [95 % interval]", "P(profit) % [95 % interval]",
                    "Return to drawdown", "Best"});
    for (std::size_t i = 0; i < sweep.points.size(); ++i) {
        const TSweepPoint& p = sweep.points[i];
        rows.push_back({p.value.toLocal8Bit().toStdString(), fixed(p.medianProfit, 2, sep),
                        fixed(p.profitP5, 2, sep), fixed(p.medianMaxDrawdownPct, 2, sep),
                        fixed(p.maxDrawdownPctP95, 2, sep), probability(p.ruin, sep),
                        probability(p.profit, sep), fixed(p.returnToDrawdown, 2, sep),
                        sweep.best == i ? "*" : ""});
    }
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
    for (const auto& row : rows) {
        std::string line = row[0] + std::string(widths[0] - row[0].size(), ' ');
        for (std::size_t c = 1; c < row.size(); ++c)
            line += "  " + std::string(widths[c] - row[c].size(), ' ') + row[c];
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << '\n';
    }
    out << "\nReturn to drawdown: median terminal profit / median max drawdown $; "
        << (sweep.best ? "* marks the highest." : "no point has one.") << '\n';
}

void TSweepReport::writeJson(const TSweepOutcome& sweep, TOutputTarget& target) {
    TJsonWriter json(target);
    json.beginObject();
    json.key("param");
    json.value(sweep.param);
    json.key("seed");
    json.value(static_cast<long long>(sweep.seed));
    json.key("points");
    json.beginArray();
    for (const TSweepPoint& p : sweep.points) {
        json.beginObject();
        json.key("value");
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
    if (sweep.best)
        json.value(static_cast<long long>(*sweep.best));
    else
        json.null();
    json.endObject();
}
