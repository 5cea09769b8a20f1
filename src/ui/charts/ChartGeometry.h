#pragma once
// Pixel geometry the charts' hit tests share.
#include <QPointF>
#include <algorithm>
#include <cmath>

class TChartGeometry {
  public:
    // The distance, in pixels, from p to the segment from a to b.
    static double segmentDistance(const QPointF& p, const QPointF& a, const QPointF& b) {
        const QPointF ab = b - a;
        const double len2 = QPointF::dotProduct(ab, ab);
        double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const QPointF d = p - (a + t * ab);
        return std::hypot(d.x(), d.y());
    }
};
