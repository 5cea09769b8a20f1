// varsolo-cli: runs the simulator's Start press and its helpers from the command line.
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <iostream>

#include "ChartLauncher.h"
#include "CliDispatcher.h"
#include "ConvertCommand.h"
#include "EstimateCommand.h"
#include "ImportCommand.h"
#include "PlatformCommand.h"
#include "PositionsCommand.h"
#include "RunCommand.h"
#include "SweepCommand.h"

int main(int argc, char** argv) {
    static const TCliCommand commands[] = {
        {"run", &TRunCommand::execute, TRunCommand::Usage},
        {"sweep", &TSweepCommand::execute, TSweepCommand::Usage},
#ifdef VARSOLO_CLI_CHART
        {"chart", &TChartLauncher::execute, TChartLauncher::Usage},
#endif
        {"positions", &TPositionsCommand::execute, TPositionsCommand::Usage},
        {"estimate", &TEstimateCommand::execute, TEstimateCommand::Usage},
        {"convert", &TConvertCommand::execute, TConvertCommand::Usage},
        {"platform", &TPlatformCommand::execute, TPlatformCommand::Usage},
        {"import", &TImportCommand::execute, TImportCommand::Usage},
    };
    // The running platform is reached over D-Bus, which needs the application object; the chart
    // command finds its program beside this one through it.
    QCoreApplication app(argc, argv);
    QStringList args;
    for (int i = 1; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
    std::ios::sync_with_stdio(false);
    return TCliDispatcher::dispatch(commands, args, std::cout, std::cerr);
}
