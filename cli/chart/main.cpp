// varsolo-chart: the chart command of varsolo-cli, in a program of its own because it links the
// window's libraries; varsolo-cli runs it as "varsolo-chart chart ARGS...". It makes its own
// widget application (offscreen), so none is made here.
#include <QString>
#include <QStringList>
#include <iostream>

#include "ChartCommand.h"
#include "CliDispatcher.h"

int main(int argc, char** argv) {
    static const TCliCommand commands[] = {
        {"chart", &TChartCommand::execute, TChartCommand::Usage},
    };
    QStringList args;
    for (int i = 1; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
    std::ios::sync_with_stdio(false);
    return TCliDispatcher::dispatch(commands, args, std::cout, std::cerr);
}
