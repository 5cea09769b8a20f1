#pragma once
// varsolo-cli chart SETTINGS [--set KEY=VALUE]... --chart NAME --out FILE [--size WxH]
// [--title] [--legend]: one press of Start, then one result chart drawn as the window draws it
// and written as "Save Chart As ..." writes it with the GIF entry selected (footer included).
// Needs no display: the charts are drawn on the offscreen platform.
#include <QStringList>
#include <ostream>

class TChartCommand {
  public:
    static int execute(const QStringList& args, std::ostream& out, std::ostream& err);
    static constexpr const char* Usage =
        "SETTINGS [--set KEY=VALUE]... --chart NAME --out FILE [--size WxH] [--title] [--legend]";
    static constexpr int DefaultWidth = 754;
    static constexpr int DefaultHeight = 426;
};
