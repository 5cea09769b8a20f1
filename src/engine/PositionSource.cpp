/*
 * Loads a run's positions list from one of four source kinds and reports any refusal through
 * TRunFailure. loadSourcePositions clears its outputs and then dispatches on the kind. The two
 * file kinds go through loadFile, which trims and checks the name before a reader fills a scratch
 * list. A performance file also yields days of trading and exit times, which orderByExit uses. The
 * chart-and-system kind asks TPlatformLink, and the static model is built by
 * buildStaticModelPositions.
 */
#include "PositionSource.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "common/DecimalSeparator.h"
#include "platformfiles/ClosedPositionExtractor.h"
#include "platformfiles/PositionsTextFile.h"

namespace {
// Sets failure to the message with the field to focus, the third flag false and no detail. It
// returns false, so callers can return its result directly.
bool refuse(TRunFailure& failure, const char* text,
            TRunFailure::Field field = TRunFailure::Field::None) {
    failure = TRunFailure{QLatin1String(text), field, false, {}};
    return false;
}

// The field and messages of one file-based source kind. The constexpr instances in
// loadSourcePositions supply them.
struct FileSource {
    TRunFailure::Field field;
    const char* emptyMessage;
    const char* missingMessage;
    const char* readMessage;
};

// Reads readers' results into a scratch list so that a failing reader cannot leave a
// partly filled list behind.
template <typename Reader>
bool loadFile(const QString& typedName, const FileSource& source, MyDoubleList& positions,
              TRunFailure& failure, Reader read) {
    const QString name = typedName.trimmed();
    // Whitespace around the typed name is ignored. A blank name is refused before the file system
    // is consulted.
    if (name.isEmpty()) return refuse(failure, source.emptyMessage, source.field);
    const QFileInfo info(name);
    if (!info.isFile()) {
        // refuse resets detail, so the detail is set after it. A path that does not exist gets no
        // detail; only an existing folder or other non-regular entry does.
        refuse(failure, source.missingMessage, source.field);
        if (info.exists())
            failure.detail = info.isDir()
                                 ? QStringLiteral("\"%1\" is a folder").arg(name)
                                 : QStringLiteral("\"%1\" is not a regular file").arg(name);
        return false;
    }
    MyDoubleList list;
    // Unlike the empty and missing cases, a read failure carries no field.
    if (!read(name, list)) return refuse(failure, source.readMessage);
    positions = std::move(list);
    return true;
}
// The positions by exit date-time, earliest first, ties in the order they were read. An exit
// time that is not a number counts as the latest.
void orderByExit(MyDoubleList& positions, const std::vector<double>& exitTimes) {
    // When the reader gave no exit times, or a different number of them, the list stays in read
    // order.
    if (exitTimes.size() != positions.size()) return;
    std::vector<std::size_t> order(positions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto key = [&exitTimes](std::size_t i) {
        // HUGE_VAL is positive infinity, so a NaN time sorts after every finite one.
        return std::isnan(exitTimes[i]) ? HUGE_VAL : exitTimes[i];
    };
    // The stable sort keeps read order for equal keys. For example, times 5, 3, 5 give the order
    // of indices 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&key](std::size_t a, std::size_t b) { return key(a) < key(b); });
    MyDoubleList ordered(positions.size());
    for (std::size_t i = 0; i < order.size(); ++i) ordered[i] = positions[order[i]];
    positions = std::move(ordered);
}
}  // namespace

bool TPositionSource::loadSourcePositions(const TSourceSpec& source, TPlatformLink* platform,
                                          MyDoubleList& positions, double& sourceDays,
                                          TRunFailure& failure, QString* warning) {
    // Cleared up front, so every false return leaves an empty list, and the None kind returns true
    // with an empty list.
    positions.clear();
    sourceDays = 0;
    if (warning) warning->clear();

    switch (source.kind) {
        case TSourceKind::TextFile: {
            static constexpr FileSource text{
                TRunFailure::Field::PositionsFile, "Text File field is empty",
                "Text File specified does not exist", "Error reading position text file"};
            TPositionsTextFile::ReadCounts counts;
            const bool ok = loadFile(source.fileName, text, positions, failure,
                                     [&counts](const QString& name, MyDoubleList& list) {
                                         return TPositionsTextFile::load(name, list, counts);
                                     });
            // The warning is built only after a successful load, from the counts the reader
            // filled, using the system decimal separator.
            if (ok && warning)
                *warning = TPositionsTextFile::skippedWarning(counts, TDecimalSeparator::system());
            return ok;
        }
        case TSourceKind::PerformanceFile: {
            static constexpr FileSource performance{
                TRunFailure::Field::PerformanceFile, "System Performance File field is empty",
                "System Performance File specified does not exist",
                "Error reading system performance file"};
            double days = 0;
            TClosedPositionExtractor::Failure why;
            std::vector<double> exitTimes;
            const bool ok =
                loadFile(source.fileName, performance, positions, failure,
                         [&days, &why, &exitTimes](const QString& name, MyDoubleList& list) {
                             return TClosedPositionExtractor::extractClosedPositions(
                                 name, list, days, why, &exitTimes);
                         });
            // Days and exit order are applied only on success; on failure sourceDays stays 0.
            if (ok) {
                sourceDays = days;
                orderByExit(positions, exitTimes);
            }
            // A temporary-file refusal replaces the whole failure with the extractor's reason and
            // no field. Any other reason becomes the detail only when loadFile set none, so a
            // folder or not-regular-file detail is kept.
            if (!ok && why.temporaryFile) {
                failure = TRunFailure{why.reason, TRunFailure::Field::None, false, {}};
            } else if (!ok && !why.reason.isEmpty() && failure.detail.isEmpty()) {
                failure.detail = why.reason;
            }
            return ok;
        }
        case TSourceKind::ChartSystem: {
            const QString chart = source.chart.trimmed();
            const QString system = source.system.trimmed();
            // Only two empty names are refused here; a single empty name is passed on to the
            // platform.
            if (chart.isEmpty() && system.isEmpty())
                return refuse(failure, "Chart and System name are empty",
                              TRunFailure::Field::Chart);
            // A null link and a platform that is not running get the same refusal, with no field.
            if (platform == nullptr || !platform->isCorvantisRunning())
                return refuse(failure, "Cannot obtain data when Corvantis is not running");
            MyDoubleList list;
            double days = 0;
            // The call fills a scratch list and days, so a failing call leaves positions empty and
            // sourceDays at 0.
            if (!platform->getChartSystemPositions(chart, system, list, days))
                return refuse(failure, "Error encountered while obtaining data from Corvantis");
            positions = std::move(list);
            sourceDays = days;
            return true;
        }
        case TSourceKind::StaticModel:
            return buildStaticModelPositions(source.model, positions, failure);
        case TSourceKind::None:
            break;
    }
    return true;
}

bool TPositionSource::buildStaticModelPositions(const TStaticModel& model, MyDoubleList& positions,
                                                TRunFailure& failure) {
    positions.clear();
    const qint32 winners = model.winnersPct;
    const qint32 losers = model.losersPct;
    // The fields are checked in this order, so only the first bad one is reported.
    if (winners < 0 || winners > 100)
        return refuse(failure, "Winning Percentage must be integer from 0 to 100");
    if (losers < 0 || losers > 100)
        return refuse(failure, "Losing Percentage must be integer from 0 to 100");
    // The negated test also refuses NaN. Both amounts must be strictly positive, and the losing
    // amount is negated below.
    if (!(model.winningAmount > 0)) return refuse(failure, "Winning Amount must be real number");
    if (!(model.losingAmount > 0)) return refuse(failure, "Losing Amount must be real number");
    // A sum of zero is refused under the same message. For example, 60 and 50 sum to 110 and are
    // refused.
    if (winners + losers > 100 || winners + losers == 0)
        return refuse(failure, "Sum of Winning and Losing Percentage cannot be greater than 100");

    // The list always holds exactly 100 entries. For example, W 40 and L 30 give 40 of +A, 30 of
    // -B and 30 zeros.
    positions.reserve(100);
    positions.insert(positions.end(), static_cast<std::size_t>(winners), model.winningAmount);
    positions.insert(positions.end(), static_cast<std::size_t>(losers), -model.losingAmount);
    positions.insert(positions.end(), static_cast<std::size_t>(100 - winners - losers), 0.0);
    return true;
}

// Unlike refuse, this sets the third flag to true.
TRunFailure TPositionSource::emptyListFailure() {
    return TRunFailure{
        QStringLiteral("Data source positions list is empty"), TRunFailure::Field::None, true, {}};
}
