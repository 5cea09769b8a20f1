#pragma once
// varsolo-cli estimate SETTINGS [--set KEY=VALUE]... [--days D] [--duration X --unit
// year|month|day]: the positions-per-trial estimator without the window. Counts the data
// source's positions as a run loads them and prints the count, the days of trading (the
// source's, or D), and the positions per year and for the duration, "N/A" where no estimate
// can be made. A refusing or empty source ends with its message (exit 2).
#include <QStringList>
#include <ostream>

class TEstimateCommand {
  public:
    static int execute(const QStringList& args, std::ostream& out, std::ostream& err);
    static constexpr const char* Usage =
        "SETTINGS [--set KEY=VALUE]... [--days D] [--duration X --unit year|month|day]";
};
