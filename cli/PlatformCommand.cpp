/*
 * Answers --help, refuses any argument, stops when the platform does not run, and lists each chart
 * with its systems in the "[i] name" form from systemText. A failing answer does not stop the
 * listing: complete records it, and the error line and Refused status come after everything that
 * could be printed.
 */
#include "PlatformCommand.h"

#include "CliCommand.h"
#include "CliPlatform.h"
#include "platformlink/ChartSystemImport.h"
#include "platformlink/DBusPlatformLink.h"

int TPlatformCommand::execute(const QStringList& args, std::ostream& out, std::ostream& err) {
    if (args.contains(QStringLiteral("--help"))) {
        out << "Usage: varsolo-cli platform\n"
               "Lists the charts open in the running platform and, under each, its systems as\n"
               "\"[i] name\", the system texts a setting file's DataSource_Corvantis_System "
               "takes.\n";
        return CliExit::Done;
    }
    if (!args.isEmpty()) {
        err << "varsolo-cli platform: takes no arguments\nUsage: varsolo-cli platform\n";
        return CliExit::UsageOrIo;
    }
    TDBusPlatformLink& platform = TCliPlatform::link();
    if (!platform.isCorvantisRunning()) {
        err << TChartSystemImport::NotRunning << '\n';
        return CliExit::Refused;
    }
    QStringList charts;
    bool complete = platform.chartNames(charts);
    for (const QString& chart : charts) {
        out << chart.toLocal8Bit().constData() << '\n';
        QStringList systems;
        // systemNames is called before the && so it still runs for later charts after an earlier
        // failure.
        complete = platform.systemNames(chart, systems) && complete;
        for (int i = 0; i < systems.size(); ++i) {
            out << "  " << TDBusPlatformLink::systemText(i, systems[i]).toLocal8Bit().constData()
                << '\n';
        }
    }
    out.flush();
    if (!complete) {
        err << "Error encountered while obtaining data from Corvantis\n";
        return CliExit::Refused;
    }
    // out is tested after its flush, so a failed write to stdout gives UsageOrIo.
    return out ? CliExit::Done : CliExit::UsageOrIo;
}
