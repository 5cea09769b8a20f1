#include "SweepCommand.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "CliCommand.h"
#include "CliInterrupt.h"
#include "CliPlatform.h"
#include "CliStartup.h"
#include "OutputTarget.h"
#include "SweepReport.h"
#include "ThreadsOption.h"
#include "common/DecimalSeparator.h"
#include "platformlink/DBusPlatformLink.h"
#include "settings/MapSettingsForm.h"
#include "settings/SettingsSweep.h"

namespace {

constexpr TCliCommandText kCommand{
    "sweep", TSweepCommand::Usage,
    "Runs the simulation once per value of one numeric setting, KEY as in a setting file\n"
    "(--param KEY from A to B by S, at most 1,000 values), or once per sizing model with\n"
    "its values (--models), every run with the same seed: the fixed seed, or one taken from\n"
    "the clock for the whole sweep. A, B and S are numbers with \".\" for decimals. Prints\n"
    "per value the median and 5th percentile terminal profit, the median and 95th percentile\n"
    "max drawdown %, P(ruin) and P(profit) with 95 % intervals and the return-to-drawdown\n"
    "ratio, marking the highest, or with --json writes them as JSON to FILE or to stdout\n"
    "(-). The values run side by side on all cores, or on N threads with --threads.\n"
    "Ctrl+C stops the sweep: \"Sweep cancelled\", exit status 3, the --json file as it was.\n"};

// A number as typed on a command line: the whole text, "." for decimals, finite.
bool commandLineNumber(const QString& text, double& value) {
    const QByteArray bytes = text.toLatin1();
    if (bytes.isEmpty() || text.size() > 100) return false;
    const char* end = bytes.constData() + bytes.size();
    const auto res = std::from_chars(bytes.constData(), end, value);
    return res.ec == std::errc() && res.ptr == end && std::isfinite(value) &&
           QString::fromLatin1(bytes) == text;
}

// What the command line asks for.
struct TSweepRequest {
    TSweepSpec sweep;
    unsigned threads = 0;  // 0: every core
    bool toJson = false;
    QString jsonFile;
};

constexpr QLatin1String kParamOption("--param");

// The options of a --param sweep's range, in the order of TSweepSpec's from, to and step.
QStringList rangeOptions() {
    return {QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--step")};
}

// --from, --to and --step into sweep; the message for the first that is missing or not a
// number, or for a range with no points or too many.
std::optional<QString> parseRange(const TSettingsArguments& arguments, TSweepSpec& sweep) {
    const QStringList options = rangeOptions();
    double* const values[] = {&sweep.from, &sweep.to, &sweep.step};
    for (qsizetype i = 0; i < options.size(); ++i) {
        bool given = false;
        const QString text = arguments.option(options[i], &given);
        if (!given) return QStringLiteral("--param needs --from, --to and --step");
        if (!commandLineNumber(text, *values[std::size_t(i)]))
            return QStringLiteral("%1 needs a number with \".\" for decimals, not \"%2\"")
                .arg(options[i], text);
    }
    QStringList texts;
    QString message;
    if (!TSettingsSweep::values(sweep, texts, message)) return message;
    return std::nullopt;
}

// --param KEY with its range, or --models, into sweep; the message when they do not fit.
std::optional<QString> parseSweep(const TSettingsArguments& arguments, bool models,
                                  TSweepSpec& sweep) {
    sweep.models = models;
    bool paramGiven = false;
    sweep.param = arguments.option(kParamOption, &paramGiven);
    bool anyRange = false;
    for (const QString& option : rangeOptions()) {
        bool given = false;
        arguments.option(option, &given);
        anyRange = anyRange || given;
    }
    if (models == paramGiven)
        return QStringLiteral("give either --param KEY with --from, --to and --step, or --models");
    if (models && anyRange) return QStringLiteral("--models takes no --from, --to or --step");
    if (!paramGiven) return std::nullopt;
    if (!TSettingsSweep::isSweepable(sweep.param))
        return QStringLiteral("--param needs the key of a numeric setting, not \"%1\"")
            .arg(sweep.param);
    return parseRange(arguments, sweep);
}

// The arguments into form and request: the exit status to end with, or nothing when both
// are ready.
std::optional<int> parse(const QStringList& args, std::ostream& out, std::ostream& err,
                         TMapSettingsForm& form, TSweepRequest& request) {
    const QString jsonOption = QStringLiteral("--json");
    const QStringList valueOptions = QStringList{kParamOption} + rangeOptions() +
                                     QStringList{jsonOption, TThreadsOption::name()};
    // --models takes no value; the shared parser sees everything else.
    QStringList flags;
    const QStringList rest =
        TCliStartup::takeFlags(args, valueOptions, {QStringLiteral("--models")}, flags);
    TSettingsArguments arguments;
    if (const auto exit =
            TCliStartup::start(kCommand, rest, valueOptions, out, err, arguments, form))
        return *exit;
    if (const std::optional<QString> message =
            parseSweep(arguments, !flags.isEmpty(), request.sweep))
        return TCliStartup::fail(kCommand, *message, err);
    const std::optional<int> threads =
        TThreadsOption::read(arguments, 1, static_cast<int>(TSettingsSweep::MaxPoints), 0);
    if (!threads)
        return TCliStartup::fail(
            kCommand,
            QStringLiteral("--threads needs a whole number from 1 to 1000, not \"%1\"")
                .arg(arguments.option(TThreadsOption::name())),
            err);
    request.threads = static_cast<unsigned>(*threads);
    request.jsonFile = arguments.option(jsonOption, &request.toJson);
    return std::nullopt;
}

// The sweep's table on out or its JSON document into target; the exit status.
int report(const TSweepOutcome& sweep, const TSweepRequest& request, TOutputTarget& target,
           std::ostream& out, std::ostream& err) {
    if (!sweep.ok) {
        err << sweep.message.toLocal8Bit().constData() << '\n';
        return sweep.cancelled ? CliExit::Silent : CliExit::Refused;
    }
    if (!request.toJson) {
        TSweepReport::writeTable(sweep, TDecimalSeparator::system(), out);
        out.flush();
        return out ? CliExit::Done : CliExit::UsageOrIo;
    }
    TSweepReport::writeJson(sweep, target);
    // Ctrl+C while the document was written: the file stays as it was.
    if (TCliInterrupt::flag().load()) {
        err << "Sweep cancelled\n";
        return CliExit::Silent;
    }
    if (!target.finish()) return TCliStartup::fail(kCommand, target.error(), err);
    return CliExit::Done;
}

}  // namespace

int TSweepCommand::execute(const QStringList& args, std::ostream& out, std::ostream& err) {
    TMapSettingsForm form;
    TSweepRequest request;
    if (const auto exit = parse(args, out, err, form, request)) return *exit;
    // Open the output before the sweep so that an unwritable file costs no simulation time.
    TOutputTarget target(request.jsonFile, out);
    if (request.toJson && !target.open()) return TCliStartup::fail(kCommand, target.error(), err);

    // Ctrl+C stops the sweep, and later the writing of the report.
    const TCliInterrupt interrupt;
    if (interrupt.installed()) form.setStopFlag(&TCliInterrupt::flag());
    const TSweepOutcome sweep =
        TSettingsSweep::run(form, request.sweep, &TCliPlatform::link(), request.threads);
    return report(sweep, request, target, out, err);
}
