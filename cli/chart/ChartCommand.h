#pragma once
// varsolo-cli chart SETTINGS [--set KEY=VALUE]... --chart NAME --out FILE [--size WxH]
// [--title] [--legend]: one press of Start, then one result chart drawn as the window draws it
// and written as "Save Chart As ..." writes it with the GIF entry selected (footer included).
// Needs no display: the charts are drawn on the offscreen platform. Runs in varsolo-chart,
// which varsolo-cli starts for this command (TChartLauncher).
#include <QStringList>
#include <ostream>

#include "ChartLauncher.h"

class TChartCommand {
  public:
    static int execute(const QStringList& args, std::ostream& out, std::ostream& err);
    static constexpr const char* Usage = TChartLauncher::Usage;
    static constexpr int DefaultWidth = 754;
    static constexpr int DefaultHeight = 426;
};
