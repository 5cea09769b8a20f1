#include "SweepCommand.h"

#include <charconv>
#include <cmath>

#include "CliCommand.h"
#include "CliInterrupt.h"
#include "CliPlatform.h"
#include "CliStartup.h"
#include "OutputTarget.h"
#include "SweepReport.h"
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

}  // namespace

int TSweepCommand::execute(const QStringList& args, std::ostream& out, std::ostream& err) {
    const QString paramOption = QStringLiteral("--param");
    const QString fromOption = QStringLiteral("--from");
    const QString toOption = QStringLiteral("--to");
    const QString stepOption = QStringLiteral("--step");
    const QString jsonOption = QStringLiteral("--json");
    const QString threadsOption = QStringLiteral("--threads");
    const QStringList valueOptions = {paramOption, fromOption, toOption,
                                      stepOption,  jsonOption, threadsOption};

    // --models takes no value; the shared parser sees everything else.
    QStringList flags;
    const QStringList rest =
        TCliStartup::takeFlags(args, valueOptions, {QStringLiteral("--models")}, flags);
    const bool models = !flags.isEmpty();
    TSettingsArguments arguments;
    TMapSettingsForm form;
    if (const auto exit =
            TCliStartup::start(kCommand, rest, valueOptions, out, err, arguments, form))
        return *exit;

    TSweepSpec spec;
    spec.models = models;
    bool paramGiven = false;
    spec.param = arguments.option(paramOption, &paramGiven);
    const QString rangeOptions[] = {fromOption, toOption, stepOption};
    double* const rangeValues[] = {&spec.from, &spec.to, &spec.step};
    bool anyRange = false;
    for (const QString& option : rangeOptions) {
        bool given = false;
        arguments.option(option, &given);
        anyRange = anyRange || given;
    }
    if (models == paramGiven)
        return TCliStartup::fail(kCommand,
                                 QStringLiteral("give either --param KEY with --from, --to and "
                                                "--step, or --models"),
                                 err);
    if (models && anyRange)
        return TCliStartup::fail(kCommand,
                                 QStringLiteral("--models takes no --from, --to or --step"), err);
    if (paramGiven) {
        if (!TSettingsSweep::isSweepable(spec.param))
            return TCliStartup::fail(
                kCommand,
                QStringLiteral("--param needs the key of a numeric setting, not \"%1\"")
                    .arg(spec.param),
                err);
        for (std::size_t i = 0; i < std::size(rangeOptions); ++i) {
            bool given = false;
            const QString text = arguments.option(rangeOptions[i], &given);
            if (!given)
                return TCliStartup::fail(
                    kCommand, QStringLiteral("--param needs --from, --to and --step"), err);
            if (!commandLineNumber(text, *rangeValues[i]))
                return TCliStartup::fail(
                    kCommand,
                    QStringLiteral("%1 needs a number with \".\" for decimals, not \"%2\"")
                        .arg(rangeOptions[i], text),
                    err);
        }
        QStringList values;
        QString message;
        if (!TSettingsSweep::values(spec, values, message))
            return TCliStartup::fail(kCommand, message, err);
    }
    unsigned threads = 0;
    bool threadsGiven = false;
    const QString threadsText = arguments.option(threadsOption, &threadsGiven);
    if (threadsGiven) {
        bool ok = false;
        const uint n = threadsText.toUInt(&ok);
        if (!ok || n < 1 || n > TSettingsSweep::MaxPoints)
            return TCliStartup::fail(
                kCommand,
                QStringLiteral("--threads needs a whole number from 1 to 1000, not \"%1\"")
                    .arg(threadsText),
                err);
        threads = n;
    }

    bool toJson = false;
    const QString jsonFile = arguments.option(jsonOption, &toJson);
    // Open the output before the sweep so that an unwritable file costs no simulation time.
    TOutputTarget target(jsonFile, out);
    if (toJson && !target.open()) return TCliStartup::fail(kCommand, target.error(), err);

    const TCliInterrupt interrupt;
    if (interrupt.installed()) form.setStopFlag(&TCliInterrupt::flag());
    const TSweepOutcome sweep = TSettingsSweep::run(form, spec, &TCliPlatform::link(), threads);
    if (!sweep.ok) {
        err << sweep.message.toLocal8Bit().constData() << '\n';
        return sweep.cancelled ? CliExit::Silent : CliExit::Refused;
    }
    if (!toJson) {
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
