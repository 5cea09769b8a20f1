/*
 * Writes a finished TRunOutcome either as the summary text (writeSummary) or as one JSON document
 * (writeJson). The JSON goes through a TJsonWriter into the caller's TOutputTarget, with one
 * helper per part: settings, summary statistics, equity bands, the original order's replay and the
 * dependence figures. The optional parts are written as null when absent. Rows of results follow
 * TResultColumnTable::rows() in both forms, so the summary's lines and the JSON's keys come in the
 * same order. Both forms get their summary figures from TRunStatistics::summarize.
 */
#include "RunReport.h"

#include <iomanip>
#include <string>

#include "JsonWriter.h"
#include "OutputTarget.h"
#include "common/ProgramVersion.h"
#include "engine/RunStatistics.h"
#include "settings/KeyValueText.h"
#include "settings/ResultColumnTable.h"
#include "settings/ResultText.h"
#include "settings/RunSummaryText.h"
#include "settings/SettingFile.h"

namespace {

// Fixed decimals with the given separator, as the summary text writes them.
std::string fixed(double value, int decimals, QChar separator) {
    return TResultText::fixed(value, decimals, separator).toLocal8Bit().toStdString();
}

// Adds three members to an object the caller has opened and closes; it writes no braces itself.
void writeEstimate(TJsonWriter& json, const TEstimate& e) {
    json.key("value");
    json.value(e.value);
    json.key("low");
    json.value(e.low);
    json.key("high");
    json.value(e.high);
}

// Keys come in TSettingFile::keys() order, not in the order of settings. A key absent from
// settings is skipped, and an entry whose key is not in that list is never written.
void writeSettings(TJsonWriter& json, const TKeyValueText& settings) {
    json.beginObject();
    for (const TSettingKey& k : TSettingFile::keys()) {
        const QString key = QLatin1String(k.key);
        if (!settings.contains(key)) continue;
        json.key(k.key);
        json.value(settings.value(key));
    }
    json.endObject();
}

// Each result row becomes an array of {p, value, low, high} objects, with the estimate at index i
// paired with TRunSummary::Percentiles[i]. The drawdown probabilities likewise pair index i with
// TRunSummary::DrawdownLevels[i] as x.
void writeSummaryJson(TJsonWriter& json, const TRunSummary& s) {
    json.beginObject();
    json.key("percentiles");
    json.numberArray(TRunSummary::Percentiles.data(), TRunSummary::Percentiles.size());
    for (const TResultColumnInfo& row : TResultColumnTable::rows()) {
        json.key(row.jsonKey);
        json.beginArray();
        const auto& estimates = s.percentiles[std::size_t(row.column)];
        for (std::size_t i = 0; i < estimates.size(); ++i) {
            json.beginObject();
            json.key("p");
            json.value(TRunSummary::Percentiles[i]);
            writeEstimate(json, estimates[i]);
            json.endObject();
        }
        json.endArray();
    }
    json.key("probabilities");
    json.beginObject();
    json.key("ruin");
    json.beginObject();
    writeEstimate(json, s.ruin);
    json.endObject();
    json.key("profit");
    json.beginObject();
    writeEstimate(json, s.profit);
    json.endObject();
    json.key("maxDrawdownPctAtLeast");
    json.beginArray();
    for (std::size_t i = 0; i < s.maxDrawdownPctAtLeast.size(); ++i) {
        json.beginObject();
        json.key("x");
        json.value(TRunSummary::DrawdownLevels[i]);
        writeEstimate(json, s.maxDrawdownPctAtLeast[i]);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    json.key("returnToDrawdown");
    json.value(s.returnToDrawdown);
    json.endObject();
}

// Present bands become the trials, the percentiles they were taken at, and values as an array of
// number arrays, one per entry of bands->values.
void writeBands(TJsonWriter& json, const std::optional<TEquityBands>& bands) {
    if (!bands) {
        json.null();
        return;
    }
    json.beginObject();
    json.key("trials");
    json.value(static_cast<long long>(bands->trials));
    json.key("percentiles");
    json.numberArray(TEquityBands::Percentiles.data(), TEquityBands::Percentiles.size());
    json.key("values");
    json.beginArray();
    for (const auto& atK : bands->values) json.numberArray(atK.data(), atK.size());
    json.endArray();
    json.endObject();
}

// Two passes over the same rows: first each row's value, then, under percentileRank, each row's
// rank, both keyed by the row's jsonKey.
void writeOriginalOrder(TJsonWriter& json, const std::optional<TOriginalOrderReplay>& replay) {
    if (!replay) {
        json.null();
        return;
    }
    json.beginObject();
    for (const TResultColumnInfo& row : TResultColumnTable::rows()) {
        json.key(row.jsonKey);
        json.value(replay->value(row.column));
    }
    json.key("percentileRank");
    json.beginObject();
    for (const TResultColumnInfo& row : TResultColumnTable::rows()) {
        json.key(row.jsonKey);
        json.value(replay->rank(row.column));
    }
    json.endObject();
    json.endObject();
}

void writeDependence(TJsonWriter& json, const std::optional<TDependence>& d) {
    if (!d) {
        json.null();
        return;
    }
    json.beginObject();
    json.key("lag1Autocorrelation");
    json.value(d->lag1Autocorrelation);
    json.key("band");
    json.value(d->band);
    json.key("runs");
    json.value(static_cast<long long>(d->runs));
    json.key("expectedRuns");
    json.value(d->expectedRuns);
    json.key("z");
    json.value(d->z);
    json.key("p");
    json.value(d->p);
    json.key("blockLength");
    json.value(d->blockLength);
    // The hint key is always written: the hint text when the figures look dependent, null
    // otherwise.
    json.key("hint");
    if (d->looksDependent)
        json.value(QString(QLatin1String(TDependenceDiagnostics::Hint)));
    else
        json.null();
    json.endObject();
}

}  // namespace

// Writes the header lines, then one line per result row with a value per entry of Percentiles. The
// stopped-at-minimum count and the seed follow, and last the figures text built from
// TRunStatistics::summarize.
void TRunReport::writeSummary(const TRunOutcome& o, QChar sep, std::ostream& out) {
    out << o.title.toLocal8Bit().constData() << '\n';
    out << "Trials: " << o.trials << "   Positions per trial: " << o.positionsPerTrial
        << "   Starting capital $: " << fixed(o.startingCapital, 2, sep)
        << "   Minimum capital $: " << fixed(o.minimumCapital, 2, sep) << '\n';
    out << "Source positions after pre-processing: " << o.positions.size();
    // Source days appear only when positive, while the JSON always writes sourceDays.
    if (o.sourceDays > 0) out << "   Source days: " << fixed(o.sourceDays, 2, sep);
    out << '\n';
    if (!o.histogram.caption.isEmpty())
        out << o.histogram.caption.trimmed().toLocal8Bit().constData() << '\n';
    out << '\n';

    constexpr int labelWidth = 18;
    constexpr int columnWidth = 14;
    // std::left stays set once given, so std::right restores it before the numbers; setw covers
    // only the next item. Each column is a blank plus 13 characters aligned right, so a
    // 6-character value gets 7 spaces before it after the blank.
    out << std::left << std::setw(labelWidth) << "Percentile" << std::right;
    // One blank always leads a column, so long values cannot run into each other.
    for (int p : Percentiles) out << ' ' << std::setw(columnWidth - 1) << (std::to_string(p) + "%");
    out << '\n';
    for (const TResultColumnInfo& row : TResultColumnTable::rows()) {
        out << std::left << std::setw(labelWidth) << row.summaryLabel << std::right;
        for (int p : Percentiles)
            out << ' ' << std::setw(columnWidth - 1)
                << fixed(o.percentile(row.column, p), row.decimals, sep);
        out << '\n';
    }
    out << '\n';

    const std::size_t stopped = o.stoppedAtMinimum;
    // Guarded against zero trials; 25 stopped of 1000 trials gives 2.50 with a "." separator.
    const double share = o.trials > 0 ? 100.0 * double(stopped) / double(o.trials) : 0;
    out << "Stopped at minimum capital: " << stopped << " of " << o.trials << " trials ("
        << fixed(share, 2, sep) << "%)\n";

    out << "Seed: " << o.seed << "\n\n";
    out << TRunSummaryText::figuresText(o, TRunStatistics::summarize(o), sep)
               .toLocal8Bit()
               .constData();
}

// Members come in a fixed order. equityCurves is left out entirely when the outcome has no curves,
// whereas absent bands, original order and dependence are written as null.
void TRunReport::writeJson(const TRunOutcome& o, const TKeyValueText& settings,
                           TOutputTarget& target) {
    TJsonWriter json(target);
    json.beginObject();
    json.key("title");
    json.value(o.title);
    json.key("version");
    json.value(QLatin1String(TProgramVersion::Text));
    json.key("seed");
    json.value(static_cast<long long>(o.seed));
    json.key("settings");
    writeSettings(json, settings);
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
    for (const TResultColumnInfo& row : TResultColumnTable::rows()) {
        const MyDoubleList& column = o.column(row.column);
        json.key(row.jsonKey);
        json.numberArray(column.data(), column.size());
    }
    json.endObject();

    json.key("stoppedAtMinimum");
    json.value(static_cast<long long>(o.stoppedAtMinimum));

    json.key("histogram");
    json.beginObject();
    json.key("points");
    json.beginArray();
    // Each histogram point is a two-element [x, y] array.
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
        // Curve i runs from curveStart[i] up to but not including curveStart[i + 1] in
        // curvePoints. So starts {0, 5, 9} give curves of 5 and 4 points, and curveStart needs
        // curveCount() + 1 entries.
        for (std::size_t i = 0; i < o.curveCount(); ++i)
            json.numberArray(o.curvePoints.data() + o.curveStart[i],
                             o.curveStart[i + 1] - o.curveStart[i]);
        json.endArray();
    }

    json.key("summary");
    writeSummaryJson(json, TRunStatistics::summarize(o));
    json.key("bands");
    writeBands(json, o.bands);
    json.key("originalOrder");
    writeOriginalOrder(json, o.originalOrder);
    json.key("resampling");
    json.value(TResultText::resamplingName(o.resampling));
    json.key("blockLength");
    // The key is always present; its value is the block length only for block resampling, null
    // otherwise.
    if (o.resampling == TResampling::Blocks)
        json.value(o.blockLength);
    else
        json.null();
    json.key("dependence");
    writeDependence(json, o.dependence);
    json.endObject();
}
