// varsolo-cli: runs the simulator's Start press and its helpers from the command line.
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <iostream>
#include <optional>
#include <string_view>

#include "CliDispatcher.h"
#include "ConvertCommand.h"
#include "EstimateCommand.h"
#include "ImportCommand.h"
#include "PlatformCommand.h"
#include "PositionsCommand.h"
#include "RunCommand.h"
#include "SweepCommand.h"
#ifdef VARSOLO_CLI_CHART
#include "chart/ChartCommand.h"
#endif

int main(int argc, char** argv) {
    static const TCliCommand commands[] = {
        {"run", &TRunCommand::execute, TRunCommand::Usage},
        {"sweep", &TSweepCommand::execute, TSweepCommand::Usage},
#ifdef VARSOLO_CLI_CHART
        {"chart", &TChartCommand::execute, TChartCommand::Usage},
#endif
        {"positions", &TPositionsCommand::execute, TPositionsCommand::Usage},
        {"estimate", &TEstimateCommand::execute, TEstimateCommand::Usage},
        {"convert", &TConvertCommand::execute, TConvertCommand::Usage},
        {"platform", &TPlatformCommand::execute, TPlatformCommand::Usage},
        {"import", &TImportCommand::execute, TImportCommand::Usage},
    };
    // The running platform is reached over D-Bus, which needs the application object. The chart
    // command draws with widgets on the offscreen platform and makes its own, a widget one.
#ifdef VARSOLO_CLI_CHART
    const bool drawsCharts = argc > 1 && std::string_view(argv[1]) == "chart";
#else
    const bool drawsCharts = false;
#endif
    std::optional<QCoreApplication> app;
    if (!drawsCharts) app.emplace(argc, argv);
    QStringList args;
    for (int i = 1; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
    std::ios::sync_with_stdio(false);
    return TCliDispatcher::dispatch(commands, args, std::cout, std::cerr);
}
