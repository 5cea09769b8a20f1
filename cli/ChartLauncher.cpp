/*
 * Finds the separate chart program and replaces the current process with it, passing "chart" and
 * the command's own arguments. candidates() gives the two places to look, beside the running
 * executable and then in the installed helper folder. findProgram() returns the first of these
 * that is an executable file. execute() builds a null-terminated argv, flushes every output stream
 * and calls execv, so it returns only when the program is missing or cannot start, with a message
 * on err and status 1.
 */
#include "ChartLauncher.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "CliStartup.h"

// Both come from the build (cmake/VarsoloInstall.cmake), where the program is built and
// installed under these names.
#ifndef VARSOLO_CHART_PROGRAM
#error "VARSOLO_CHART_PROGRAM (the chart program's file name) is not defined"
#endif
#ifndef VARSOLO_CHART_INSTALLED_FOLDER
#error "VARSOLO_CHART_INSTALLED_FOLDER (its folder relative to bin) is not defined"
#endif

namespace {
// The command's name and usage for the messages of TCliStartup::fail; its help text is empty.
constexpr TCliCommandText kCommand{"chart", TChartLauncher::Usage, ""};
}

QStringList TChartLauncher::candidates(const QString& programFolder) {
    const QString name = QStringLiteral(VARSOLO_CHART_PROGRAM);
    return {QDir::cleanPath(programFolder + QLatin1Char('/') + name),
            QDir::cleanPath(programFolder + QStringLiteral("/" VARSOLO_CHART_INSTALLED_FOLDER "/") +
                            name)};
}

QString TChartLauncher::findProgram(const QString& programFolder) {
    for (const QString& path : candidates(programFolder)) {
        const QFileInfo info(path);
        if (info.isFile() && info.isExecutable()) return path;
    }
    return {};
}

int TChartLauncher::execute(const QStringList& args, std::ostream& out, std::ostream& err) {
    const QString folder = QCoreApplication::applicationDirPath();
    const QString program = findProgram(folder);
    if (program.isEmpty()) {
        const QStringList places = candidates(folder);
        // Both places are named in the message, in the order findProgram() checked them.
        return TCliStartup::fail(
            kCommand,
            QStringLiteral("the chart program is not installed: neither \"%1\" nor \"%2\" is "
                           "there (it is built and installed with the window program)")
                .arg(places.at(0), places.at(1)),
            err);
    }

    // The program's own command line: "chart" and the arguments as given.
    std::vector<QByteArray> words;
    // The words are the program path, "chart", then every argument, so there are args.size() + 2
    // of them.
    words.reserve(static_cast<std::size_t>(args.size()) + 2);
    words.push_back(QFile::encodeName(program));
    words.push_back(QByteArrayLiteral("chart"));
    for (const QString& a : args) words.push_back(a.toLocal8Bit());
    // These pointers point into words, which must stay alive and unmoved until execv; the final
    // null ends the list as execv requires.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (QByteArray& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    // Output still in buffers would be lost when the process image is replaced, so both streams
    // and every C stream are flushed first.
    out.flush();
    err.flush();
    std::fflush(nullptr);
    ::execv(argv.front(), argv.data());
    // errno is saved at once, before building the message can change it.
    const int reason = errno;
    return TCliStartup::fail(kCommand,
                             QStringLiteral("cannot start the chart program \"%1\": %2")
                                 .arg(program, QString::fromLocal8Bit(std::strerror(reason))),
                             err);
}
