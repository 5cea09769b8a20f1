// varsolo-cli: runs the simulator's Start press and its helpers from the command line.
#include <QString>
#include <QStringList>
#include <iostream>

#include "CliDispatcher.h"
#include "ConvertCommand.h"
#include "EstimateCommand.h"
#include "PositionsCommand.h"
#include "RunCommand.h"
#ifdef VARSOLO_CLI_CHART
#include "chart/ChartCommand.h"
#endif

int main(int argc, char** argv) {
    static const TCliCommand commands[] = {
        {"run", &TRunCommand::execute, TRunCommand::Usage},
#ifdef VARSOLO_CLI_CHART
        {"chart", &TChartCommand::execute, TChartCommand::Usage},
#endif
        {"positions", &TPositionsCommand::execute, TPositionsCommand::Usage},
        {"estimate", &TEstimateCommand::execute, TEstimateCommand::Usage},
        {"convert", &TConvertCommand::execute, TConvertCommand::Usage},
    };
    QStringList args;
    for (int i = 1; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
    std::ios::sync_with_stdio(false);
    return TCliDispatcher::dispatch(commands, args, std::cout, std::cerr);
}
