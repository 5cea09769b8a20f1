// varsolo-cli: runs the simulator's Start press and its helpers from the command line.
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <iostream>

#include "CliDispatcher.h"
#include "ConvertCommand.h"
#include "ImportCommand.h"
#include "PlatformCommand.h"
#include "PositionsCommand.h"
#include "RunCommand.h"

int main(int argc, char** argv) {
    static const TCliCommand commands[] = {
        {"run", &TRunCommand::execute, TRunCommand::Usage},
        {"positions", &TPositionsCommand::execute, TPositionsCommand::Usage},
        {"convert", &TConvertCommand::execute, TConvertCommand::Usage},
        {"platform", &TPlatformCommand::execute, TPlatformCommand::Usage},
        {"import", &TImportCommand::execute, TImportCommand::Usage},
    };
    // The running platform is reached over D-Bus, which needs the application object.
    QCoreApplication app(argc, argv);
    QStringList args;
    for (int i = 1; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
    std::ios::sync_with_stdio(false);
    return TCliDispatcher::dispatch(commands, args, std::cout, std::cerr);
}
