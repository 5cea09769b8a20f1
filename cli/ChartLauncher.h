#pragma once
// varsolo-cli chart: the chart is drawn by a separate program, varsolo-chart, linked with the
// window's libraries so that the other commands start on Qt Core alone. execute() replaces this
// process by that program with the same arguments (its output, exit status and signals are the
// command's own) and returns only when it cannot: the usage-or-file-error status, with the
// reason on err. The program is looked for beside the running executable (a build tree), else
// in the installed prefix's helper folder (bin/varsolo-cli runs libexec/varsolo/varsolo-chart).
#include <QString>
#include <QStringList>
#include <ostream>

class TChartLauncher {
  public:
    static int execute(const QStringList& args, std::ostream& out, std::ostream& err);
    // The chart program for an executable in programFolder (cleaned, "/"), or "" when it is in
    // neither place.
    static QString findProgram(const QString& programFolder);
    // The places findProgram() looks, in order.
    static QStringList candidates(const QString& programFolder);

    static constexpr const char* Usage =
        "SETTINGS [--set KEY=VALUE]... --chart NAME --out FILE [--size WxH] [--title] [--legend]";
};
