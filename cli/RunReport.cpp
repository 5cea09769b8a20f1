#include "RunReport.h"

#include <charconv>
#include <cmath>
#include <iomanip>
#include <string>

#include "JsonWriter.h"
#include "OutputTarget.h"

namespace {

// Fixed decimals, no grouping, the given separator; "inf"/"nan" spelled out.
std::string fixed(double value, int decimals, QChar separator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    char buf[400];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string text(buf, res.ptr);
    if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-')
        text.erase(0, 1);  // no "-0.00"
    if (separator != QLatin1Char('.')) {
        const std::size_t dot = text.find('.');
        if (dot != std::string::npos)
            text.replace(dot, 1, QString(separator).toLocal8Bit().toStdString());
    }
    return text;
}

}  // namespace

double TRunReport::percentile(const MyDoubleList& sorted, double p) {
    if (sorted.empty()) return 0;
    const std::size_t n = sorted.size();
    const double at = std::floor(p / 100.0 * double(n));
    const std::size_t index = at <= 0 ? 0 : std::min(n - 1, std::size_t(at));
    return sorted[index];
}

std::size_t TRunReport::stoppedAtMinimum(const TRunOutcome& outcome) {
    std::size_t count = 0;
    for (double equity : outcome.terminalEquity) {
        if (equity <= outcome.minimumCapital) ++count;
    }
    return count;
}

void TRunReport::writeSummary(const TRunOutcome& o, QChar sep, std::ostream& out) {
    MyDoubleList profit(o.terminalEquity);
    for (double& v : profit) v -= o.startingCapital;
    const struct {
        const char* label;
        const MyDoubleList* column;
        int decimals;
    } rows[] = {
        {"Terminal equity $", &o.terminalEquity, 2}, {"Terminal profit $", &profit, 2},
        {"Max drawdown $", &o.maxDrawdown, 2},       {"Max drawdown %", &o.maxDrawdownPct, 2},
        {"Longest win run", &o.longestWinRun, 0},    {"Longest loss run", &o.longestLossRun, 0},
        {"Worst equity $", &o.worstEquity, 2},
    };

    out << o.title.toLocal8Bit().constData() << '\n';
    out << "Trials: " << o.trials << "   Positions per trial: " << o.positionsPerTrial
        << "   Starting capital $: " << fixed(o.startingCapital, 2, sep)
        << "   Minimum capital $: " << fixed(o.minimumCapital, 2, sep) << '\n';
    out << "Source positions after pre-processing: " << o.positions.size();
    if (o.sourceDays > 0) out << "   Source days: " << fixed(o.sourceDays, 2, sep);
    out << '\n';
    if (!o.histogram.caption.isEmpty())
        out << o.histogram.caption.trimmed().toLocal8Bit().constData() << '\n';
    out << '\n';

    constexpr int labelWidth = 18;
    constexpr int columnWidth = 14;
    out << std::left << std::setw(labelWidth) << "Percentile" << std::right;
    for (int p : Percentiles) out << std::setw(columnWidth) << (std::to_string(p) + "%");
    out << '\n';
    for (const auto& row : rows) {
        out << std::left << std::setw(labelWidth) << row.label << std::right;
        for (int p : Percentiles)
            out << std::setw(columnWidth) << fixed(percentile(*row.column, p), row.decimals, sep);
        out << '\n';
    }
    out << '\n';

    const std::size_t stopped = stoppedAtMinimum(o);
    const double share = o.trials > 0 ? 100.0 * double(stopped) / double(o.trials) : 0;
    out << "Stopped at minimum capital: " << stopped << " of " << o.trials << " trials ("
        << fixed(share, 2, sep) << "%)\n";
}

void TRunReport::writeJson(const TRunOutcome& o, TOutputTarget& target) {
    TJsonWriter json(target);
    json.beginObject();
    json.key("title");
    json.value(o.title);
    json.key("trials");
    json.value(static_cast<long long>(o.trials));
    json.key("positionsPerTrial");
    json.value(static_cast<long long>(o.positionsPerTrial));
    json.key("startingCapital");
    json.value(o.startingCapital);
    json.key("minimumCapital");
    json.value(o.minimumCapital);
    json.key("sourceDays");
    json.value(o.sourceDays);
    json.key("positions");
    json.numberArray(o.positions.data(), o.positions.size());

    json.key("columns");
    json.beginObject();
    json.key("terminalEquity");
    json.numberArray(o.terminalEquity.data(), o.terminalEquity.size());
    {
        MyDoubleList profit(o.terminalEquity);
        for (double& v : profit) v -= o.startingCapital;
        json.key("terminalProfit");
        json.numberArray(profit.data(), profit.size());
    }
    json.key("maxDrawdown");
    json.numberArray(o.maxDrawdown.data(), o.maxDrawdown.size());
    json.key("maxDrawdownPct");
    json.numberArray(o.maxDrawdownPct.data(), o.maxDrawdownPct.size());
    json.key("longestWinRun");
    json.numberArray(o.longestWinRun.data(), o.longestWinRun.size());
    json.key("longestLossRun");
    json.numberArray(o.longestLossRun.data(), o.longestLossRun.size());
    json.key("worstEquity");
    json.numberArray(o.worstEquity.data(), o.worstEquity.size());
    json.endObject();

    json.key("stoppedAtMinimum");
    json.value(static_cast<long long>(stoppedAtMinimum(o)));

    json.key("histogram");
    json.beginObject();
    json.key("points");
    json.beginArray();
    for (const QPointF& p : o.histogram.points) {
        json.beginArray();
        json.value(p.x());
        json.value(p.y());
        json.endArray();
    }
    json.endArray();
    json.key("caption");
    json.value(o.histogram.caption);
    json.endObject();

    if (o.hasEquityCurves) {
        json.key("equityCurves");
        json.beginArray();
        for (std::size_t i = 0; i < o.curveCount(); ++i)
            json.numberArray(o.curvePoints.data() + o.curveStart[i],
                             o.curveStart[i + 1] - o.curveStart[i]);
        json.endArray();
    }
    json.endObject();
}
