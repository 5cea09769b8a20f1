/*
 * Prints the positions-per-trial figures for a setting file. TCliStartup::start fills the form,
 * and the --days, --duration and --unit values are checked.
 * TRunSettingsReader::readSourcePositionCount then counts the source's positions and its days, and
 * TPositionsPerTrialEstimator turns count and days into the per-year and per-duration estimates.
 * Every option check ends the command before the source is read, so a usage error never loads
 * data. A warning from the reader reaches err whether or not the count succeeds.
 */
#include "EstimateCommand.h"

#include "CliCommand.h"
#include "CliPlatform.h"
#include "CliStartup.h"
#include "RunOutcomeReporter.h"
#include "SettingsArguments.h"
#include "common/DecimalSeparator.h"
#include "common/NumberConversion.h"
#include "engine/PositionsPerTrialEstimator.h"
#include "platformlink/DBusPlatformLink.h"
#include "settings/MapSettingsForm.h"
#include "settings/RunSettingsReader.h"

namespace {
// Zero or less prints as "N/A": 0 gives "N/A", 1250 gives "1250".
std::string countText(qint32 value) {
    return value > 0 ? std::to_string(value) : std::string("N/A");
}

// Matched without regard to case, so "Month" and "DAY" are accepted; any other name gives None,
// which the caller treats as an unknown unit.
TDurationUnit unitNamed(const QString& name) {
    const QString lower = name.toLower();
    if (lower == QLatin1String("year")) return TDurationUnit::Year;
    if (lower == QLatin1String("month")) return TDurationUnit::Month;
    if (lower == QLatin1String("day")) return TDurationUnit::Day;
    return TDurationUnit::None;
}
}  // namespace

int TEstimateCommand::execute(const QStringList& args, std::ostream& out, std::ostream& err) {
    static constexpr TCliCommandText command{
        "estimate", Usage,
        "Counts the data source's positions as a run loads them (before pre-processing) and\n"
        "estimates the positions per trial: per year, and with --duration and --unit for that\n"
        "many years (365 days), months (30) or days. The days of trading are the source's own\n"
        "(a system performance file tells them) or --days D; numbers take your regional\n"
        "decimal separator. Estimates round to the nearest whole number, a half to even.\n"};
    // These are the value options of the start call below, so each takes the argument after it as
    // its value.
    const QString daysOption = QStringLiteral("--days");
    const QString durationOption = QStringLiteral("--duration");
    const QString unitOption = QStringLiteral("--unit");
    TSettingsArguments arguments;
    TMapSettingsForm form;
    if (const auto exit = TCliStartup::start(
            command, args, {daysOption, durationOption, unitOption}, out, err, arguments, form))
        return *exit;

    bool daysGiven = false;
    const QString daysArg = arguments.option(daysOption, &daysGiven);
    double typedDays = 0;
    // typedDays is only read when --days was given; a text that does not parse is a usage failure.
    if (daysGiven && !TNumberConversion::strToReal(daysArg, typedDays))
        return TCliStartup::fail(
            command, QStringLiteral("--days needs a number of days, not \"%1\"").arg(daysArg), err);
    bool durationGiven = false;
    bool unitGiven = false;
    const QString durationArg = arguments.option(durationOption, &durationGiven);
    const QString unitArg = arguments.option(unitOption, &unitGiven);
    // The two options are accepted only together: --duration 2 without --unit is refused, as is
    // --unit year alone.
    if (durationGiven != unitGiven)
        return TCliStartup::fail(command, QStringLiteral("--duration and --unit go together"), err);
    double duration = 0;
    if (durationGiven && !TNumberConversion::strToReal(durationArg, duration))
        return TCliStartup::fail(
            command, QStringLiteral("--duration needs a number, not \"%1\"").arg(durationArg), err);
    // None only reaches the check below when --unit was given, so it serves as the mark of an
    // unknown name.
    const TDurationUnit unit = unitGiven ? unitNamed(unitArg) : TDurationUnit::None;
    if (unitGiven && unit == TDurationUnit::None)
        return TCliStartup::fail(
            command, QStringLiteral("--unit takes year, month or day, not \"%1\"").arg(unitArg),
            err);

    qint32 count = 0;
    double sourceDays = 0;
    QString message;
    QString warning;
    const bool counted = TRunSettingsReader::readSourcePositionCount(
        form, &TCliPlatform::link(), count, sourceDays, &message, &warning);
    if (!warning.isEmpty()) err << warning.toLocal8Bit().constData() << '\n';
    // The reader's message is wrapped in a refused TRunOutcome so the refusal is worded and given
    // its exit status the same way as a refused run or positions command.
    if (!counted) {
        TRunOutcome refused;
        refused.status = TRunOutcome::Status::Refused;
        refused.message = message;
        return TRunOutcomeReporter::reportFailure(refused, form, err);
    }

    // --days wins over the source's own days even when the source gives some.
    const double days = daysGiven ? typedDays : sourceDays;
    const QString daysShown =
        TPositionsPerTrialEstimator::daysText(days, TDecimalSeparator::system());
    const qint32 perYear = TPositionsPerTrialEstimator::estimatePerYear(count, days);
    // Without --duration no estimate is asked for and forDuration holds NotAvailable.
    const qint32 forDuration = durationGiven ? TPositionsPerTrialEstimator::estimateForDuration(
                                                   count, days, duration, unit)
                                             : TPositionsPerTrialEstimator::NotAvailable;
    out << "positions: " << count << '\n'
        << "days: "
        << (daysShown.isEmpty() ? QByteArray("N/A") : daysShown.toLocal8Bit()).constData() << '\n'
        << "per year: " << countText(perYear) << '\n'
        << "for duration: " << countText(forDuration) << '\n';
    // The stream is tested after the flush so a failed write to stdout ends with UsageOrIo instead
    // of Done.
    out.flush();
    return out ? CliExit::Done : CliExit::UsageOrIo;
}
