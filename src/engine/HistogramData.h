#pragma once
// The "Position Data" chart's content as plain data: the points of the histogram line and
// the caption of its bottom axis.
#include <QPointF>
#include <QString>
#include <vector>

struct THistogramData {
    std::vector<QPointF> points;
    QString caption;
};
