#include "SettingsSweep.h"

#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

#include "ControlNames.h"
#include "FormDefaults.h"
#include "FormRules.h"
#include "MapSettingsForm.h"
#include "RunSettingsReader.h"
#include "SettingDescriptors.h"
#include "SettingsForm.h"
#include "common/DecimalSeparator.h"
#include "common/FanOut.h"
#include "common/NumberConversion.h"
#include "engine/RandomGenerator.h"
#include "engine/SimulationRun.h"

namespace {
const QLatin1String kModelButtons[] = {Ctl::RB_Sizing_Fixed, Ctl::RB_Sizing_FixAmount,
                                       Ctl::RB_Sizing_FixAmountTrail, Ctl::RB_Sizing_Conservative,
                                       Ctl::RB_Sizing_PercentRisk};

// The form's controls copied as they are, so that each point starts from what Start would read.
TMapSettingsForm copyOf(const TSettingsForm& form) {
    TMapSettingsForm copy;
    for (const TControlDefault& d : TFormDefaults::controls()) {
        const QString name = QLatin1String(d.name);
        copy.setControlText(name, form.controlText(name));
        copy.setCheckedRaw(name, form.isChecked(name));
        copy.setControlEnabled(name, form.isControlEnabled(name));
    }
    return copy;
}

QString signedText(qint32 v) { return QString::number(v); }

// A point's value as one would type it: up to ten decimals, no trailing zeros.
QString valueText(double v) {
    QString text = QString::number(v, 'f', 10);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), TDecimalSeparator::system());
}

TSweepPoint pointOf(const TRunOutcome& out) {
    const TRunSummary s = TRunStatistics::summarize(out);
    const auto at = [](double p) {
        return std::size_t(
            std::find(TRunSummary::Percentiles.begin(), TRunSummary::Percentiles.end(), p) -
            TRunSummary::Percentiles.begin());
    };
    const auto& profit = s.percentiles[std::size_t(TResultColumn::TerminalProfit)];
    const auto& ddPct = s.percentiles[std::size_t(TResultColumn::MaxDrawdownPct)];
    TSweepPoint p;
    p.medianProfit = profit[at(50)].value;
    p.profitP5 = profit[at(5)].value;
    p.medianMaxDrawdownPct = ddPct[at(50)].value;
    p.maxDrawdownPctP95 = ddPct[at(95)].value;
    p.ruin = s.ruin;
    p.profit = s.profit;
    p.returnToDrawdown = s.returnToDrawdown;
    return p;
}

struct PointJob {
    TRunRequest request;
    TPreparedPositions prepared;
};
}  // namespace

bool TSettingsSweep::isSweepable(const QString& key) {
    const TSettingDescriptor* setting = TSettingDescriptors::byKey(key);
    return setting != nullptr && setting->sweepable;
}

bool TSettingsSweep::values(const TSweepSpec& spec, QStringList& texts, QString& message) {
    texts.clear();
    if (!std::isfinite(spec.from) || !std::isfinite(spec.to) || !std::isfinite(spec.step) ||
        !(spec.step > 0)) {
        message = QStringLiteral("Step must be a real number above zero");
        return false;
    }
    if (spec.to < spec.from) {
        message = QStringLiteral("To must not be below From");
        return false;
    }
    // A hair of slack so that 0.1 to 0.3 by 0.1 ends at 0.3 despite the rounding.
    const double count = std::floor((spec.to - spec.from) / spec.step + 1e-9) + 1;
    if (!(count <= double(MaxPoints))) {
        message = QStringLiteral("A sweep has at most 1,000 points");
        return false;
    }
    for (std::size_t i = 0; i < std::size_t(count); ++i)
        texts.append(valueText(spec.from + double(i) * spec.step));
    return true;
}

TSweepOutcome TSettingsSweep::run(TSettingsForm& form, const TSweepSpec& spec,
                                  TPlatformLink* platform, unsigned threads,
                                  std::vector<TRunOutcome>* keep) {
    TSweepOutcome out;
    out.param = spec.models ? QStringLiteral("model") : spec.param;

    // The points' values and the one form each point reads its settings from.
    QStringList texts;
    QLatin1String control;
    if (spec.models) {
        for (const QLatin1String button : kModelButtons)
            texts.append(QString::fromUtf8(TFormDefaults::find(button)->text));
    } else {
        const TSettingDescriptor* key = TSettingDescriptors::byKey(spec.param);
        if (key == nullptr || !isSweepable(spec.param)) {
            out.message = QStringLiteral("\"%1\" is not a numeric setting").arg(spec.param);
            return out;
        }
        out.param = QLatin1String(key->key);
        control = QLatin1String(key->control);
        if (!values(spec, texts, out.message)) return out;
    }

    TMapSettingsForm base = copyOf(form);
    qint32 seed = 0;
    if (base.isChecked(Ctl::CB_UseRandomSeed)) {
        if (!TNumberConversion::strToInt(base.controlText(Ctl::Edit_SeedValue), seed)) seed = 0;
    } else {
        seed = static_cast<qint32>(TRandomGenerator::runSeed(false, 0));
    }
    out.seed = seed;
    TFormRules::setFlag(base, Ctl::CB_UseRandomSeed, true);
    base.setControlText(Ctl::Edit_SeedValue, signedText(seed));

    // Every point's settings read and checked before any runs; the source loaded once.
    std::vector<PointJob> jobs(std::size_t(texts.size()));
    TLoadedSource loaded;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        TMapSettingsForm point = base;
        if (spec.models)
            TFormRules::setFlag(point, kModelButtons[i], true);
        else
            point.setControlText(control, texts[qsizetype(i)]);
        const QString naming =
            spec.models ? QStringLiteral(" (%1)").arg(texts[qsizetype(i)])
                        : QStringLiteral(" (%1 = %2)").arg(out.param, texts[qsizetype(i)]);
        QString message;
        TRunRequest& request = jobs[i].request;
        if (!TRunSettingsReader::readRunRequest(point, request, &message)) {
            out.message = message + naming;
            return out;
        }
        request.plotEquityCurves = false;
        request.equityBands = false;
        request.threads = 1;  // the points themselves share the cores
        TRunOutcome failed;
        // A file or the platform is read once; the static model is only built again.
        if (i == 0 || request.source.kind == TSourceKind::StaticModel) {
            if (TSimulationRun::load(request, platform, loaded, failed) !=
                TRunOutcome::Status::Done) {
                out.message = failed.message + naming;
                return out;
            }
        }
        if (TSimulationRun::prepareLoaded(request.preprocessing, loaded, jobs[i].prepared,
                                          failed) != TRunOutcome::Status::Done) {
            out.message = failed.message + naming;
            return out;
        }
    }

    // The points side by side; the thread running the work takes its share and reports the
    // progress.
    std::vector<TRunOutcome> results(jobs.size());
    std::vector<TSweepPoint> points(jobs.size());
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    // The earliest point refused so far: points after it need not run, points before it must,
    // so that the message names the first refused value whatever the threads did.
    std::atomic<std::size_t> refusedAt{jobs.size()};
    const std::size_t total = jobs.size();
    bool cancelled = false;
    form.runTrials([&](const std::atomic<bool>& stop, const std::function<void(int)>& progress) {
        const auto report = [&](int ownPercent) {
            progress(int((done.load() * 100 + std::size_t(ownPercent)) / total));
        };
        const auto work = [&](bool reporting) {
            for (std::size_t i = next++; i < total && !stop.load(); i = next++) {
                if (i > refusedAt.load()) continue;
                const TSimulationRun::Progress own =
                    reporting ? TSimulationRun::Progress(report) : TSimulationRun::Progress();
                TRunOutcome r =
                    TSimulationRun::runPrepared(jobs[i].request, jobs[i].prepared, own, &stop);
                if (r.status == TRunOutcome::Status::Done) {
                    points[i] = pointOf(r);
                    if (keep) results[i] = std::move(r);
                } else if (r.status != TRunOutcome::Status::Cancelled) {
                    results[i].status = r.status;
                    results[i].message = r.message;
                    std::size_t seen = refusedAt.load();
                    while (i < seen && !refusedAt.compare_exchange_weak(seen, i)) {
                    }
                }
                jobs[i].prepared = TPreparedPositions{};
                ++done;
                if (reporting) report(0);
            }
        };
        const unsigned cores =
            threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
        TFanOut::run(static_cast<int>(std::min<std::size_t>(cores, total)),
                     [&](int part) { work(part == 0); });
        cancelled = stop.load();
    });
    if (cancelled) {
        out.cancelled = true;
        out.message = QStringLiteral("Sweep cancelled");
        return out;
    }

    for (std::size_t i = 0; i < total; ++i) {
        if (results[i].status != TRunOutcome::Status::Done && !results[i].message.isEmpty()) {
            out.message =
                results[i].message +
                (spec.models ? QStringLiteral(" (%1)").arg(texts[qsizetype(i)])
                             : QStringLiteral(" (%1 = %2)").arg(out.param, texts[qsizetype(i)]));
            return out;
        }
    }
    for (std::size_t i = 0; i < total; ++i) {
        points[i].value = texts[qsizetype(i)];
        if (!spec.models) {
            double number = 0;
            if (TNumberConversion::strToReal(points[i].value, number)) points[i].number = number;
        }
        if (points[i].returnToDrawdown &&
            (!out.best || *points[i].returnToDrawdown > *points[*out.best].returnToDrawdown))
            out.best = i;
    }
    out.points = std::move(points);
    out.ok = true;
    if (keep) *keep = std::move(results);
    return out;
}
