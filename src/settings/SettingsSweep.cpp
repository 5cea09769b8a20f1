#include "SettingsSweep.h"

#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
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

// A sweep under way, from its points' settings to what they gave; shared by the steps below
// and kept alive by the continuation the trials run before.
struct SweepState {
    TSweepSpec spec;
    TSweepOutcome out;
    QStringList texts;  // the points' values, or the models' captions
    std::vector<PointJob> jobs;
    std::vector<TRunOutcome> results;
    std::vector<TSweepPoint> points;
    bool keepAll = false;   // every point's whole outcome is wanted
    bool prepared = false;  // every point's settings were read and its positions prepared
    bool cancelled = false;
};

// How a message names point i.
QString pointNaming(const SweepState& state, std::size_t i) {
    const QString& text = state.texts[qsizetype(i)];
    return state.spec.models ? QStringLiteral(" (%1)").arg(text)
                             : QStringLiteral(" (%1 = %2)").arg(state.out.param, text);
}

// The points' values and the one form each point reads its settings from; every point's
// settings read and checked before any runs, the source loaded once. False with out.message on
// the first refusal.
bool preparePoints(const TMapSettingsForm& form, TPlatformLink* platform, SweepState& state) {
    const TSweepSpec& spec = state.spec;
    TSweepOutcome& out = state.out;
    QStringList& texts = state.texts;
    out.param = spec.models ? QStringLiteral("model") : spec.param;
    QLatin1String control;
    if (spec.models) {
        for (const QLatin1String button : kModelButtons)
            texts.append(QString::fromUtf8(TFormDefaults::find(button)->text));
    } else {
        const TSettingDescriptor* key = TSettingDescriptors::byKey(spec.param);
        if (key == nullptr || !TSettingsSweep::isSweepable(spec.param)) {
            out.message = QStringLiteral("\"%1\" is not a numeric setting").arg(spec.param);
            return false;
        }
        out.param = QLatin1String(key->key);
        control = QLatin1String(key->control);
        if (!TSettingsSweep::values(spec, texts, out.message)) return false;
    }

    TMapSettingsForm base = form;
    qint32 seed = 0;
    if (base.isChecked(Ctl::CB_UseRandomSeed)) {
        if (!TNumberConversion::strToInt(base.controlText(Ctl::Edit_SeedValue), seed)) seed = 0;
    } else {
        seed = static_cast<qint32>(TRandomGenerator::runSeed(false, 0));
    }
    out.seed = seed;
    TFormRules::setFlag(base, Ctl::CB_UseRandomSeed, true);
    base.setControlText(Ctl::Edit_SeedValue, signedText(seed));

    std::vector<PointJob>& jobs = state.jobs;
    jobs.resize(std::size_t(texts.size()));
    TLoadedSource loaded;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        TMapSettingsForm point = base;
        if (spec.models)
            TFormRules::setFlag(point, kModelButtons[i], true);
        else
            point.setControlText(control, texts[qsizetype(i)]);
        QString message;
        TRunRequest& request = jobs[i].request;
        if (!TRunSettingsReader::readRunRequest(point, request, &message)) {
            out.message = message + pointNaming(state, i);
            return false;
        }
        request.plotEquityCurves = false;
        request.equityBands = false;
        request.threads = 1;  // the points themselves share the cores
        TRunOutcome failed;
        // A file or the platform is read once; the static model is only built again.
        if (i == 0 || request.source.kind == TSourceKind::StaticModel) {
            if (TSimulationRun::load(request, platform, loaded, failed) !=
                TRunOutcome::Status::Done) {
                out.message = failed.message + pointNaming(state, i);
                return false;
            }
        }
        if (TSimulationRun::prepareLoaded(request.preprocessing, loaded, jobs[i].prepared,
                                          failed) != TRunOutcome::Status::Done) {
            out.message = failed.message + pointNaming(state, i);
            return false;
        }
    }
    state.results.resize(jobs.size());
    state.points.resize(jobs.size());
    state.prepared = true;
    return true;
}

// The points side by side; the thread running the work takes its share and reports the
// progress. threads 0: every core.
void runPoints(SweepState& state, unsigned threads, const std::atomic<bool>& stop,
               const std::function<void(int)>& progress) {
    std::vector<PointJob>& jobs = state.jobs;
    std::vector<TRunOutcome>& results = state.results;
    std::vector<TSweepPoint>& points = state.points;
    const bool keep = state.keepAll;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    // The earliest point refused so far: points after it need not run, points before it must,
    // so that the message names the first refused value whatever the threads did.
    std::atomic<std::size_t> refusedAt{jobs.size()};
    const std::size_t total = jobs.size();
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
    state.cancelled = stop.load();
}

// The sweep's outcome from the points that ran: cancelled, the first refused point, or every
// point with the best one marked.
TSweepOutcome finishPoints(SweepState& state, std::vector<TRunOutcome>* keep) {
    TSweepOutcome& out = state.out;
    if (!state.prepared) return std::move(out);
    if (state.cancelled) {
        out.cancelled = true;
        out.message = QStringLiteral("Sweep cancelled");
        return std::move(out);
    }
    const std::size_t total = state.jobs.size();
    for (std::size_t i = 0; i < total; ++i) {
        const TRunOutcome& result = state.results[i];
        if (result.status != TRunOutcome::Status::Done && !result.message.isEmpty()) {
            out.message = result.message + pointNaming(state, i);
            return std::move(out);
        }
    }
    std::vector<TSweepPoint>& points = state.points;
    for (std::size_t i = 0; i < total; ++i) {
        points[i].value = state.texts[qsizetype(i)];
        if (!state.spec.models) {
            double number = 0;
            if (TNumberConversion::strToReal(points[i].value, number)) points[i].number = number;
        }
        if (points[i].returnToDrawdown &&
            (!out.best || *points[i].returnToDrawdown > *points[*out.best].returnToDrawdown))
            out.best = i;
    }
    out.points = std::move(points);
    out.ok = true;
    if (keep) *keep = std::move(state.results);
    return std::move(out);
}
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

void TSettingsSweep::start(TSettingsForm& form, const TSweepSpec& spec, TPlatformLink* platform,
                           unsigned threads, std::vector<TRunOutcome>* keep, Finished finished) {
    auto state = std::make_shared<SweepState>();
    state->spec = spec;
    state->keepAll = keep != nullptr;
    // The form's values taken here; the points' settings are read, the source loaded and the
    // points run in the work.
    auto base = std::make_shared<const TMapSettingsForm>(copyOf(form));
    form.runTrials(
        [state, base, platform, threads](const std::atomic<bool>& stop,
                                         const std::function<void(int)>& progress) {
            if (preparePoints(*base, platform, *state)) runPoints(*state, threads, stop, progress);
        },
        [state, keep, finished = std::move(finished)] { finished(finishPoints(*state, keep)); });
}

TSweepOutcome TSettingsSweep::run(TSettingsForm& form, const TSweepSpec& spec,
                                  TPlatformLink* platform, unsigned threads,
                                  std::vector<TRunOutcome>* keep) {
    std::optional<TSweepOutcome> result;
    start(form, spec, platform, threads, keep,
          [&result](TSweepOutcome sweep) { result = std::move(sweep); });
    Q_ASSERT(result);
    return result ? std::move(*result) : TSweepOutcome{};
}
