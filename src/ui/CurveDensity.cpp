/*
 * Draws the graphs flagged with the curve property as one density image per run. draw groups the
 * visible flagged graphs by their run property and draws each graph's points as line segments,
 * which clip and addSegment turn into per-pixel counts in a buffer the size of the plot area. Each
 * count is then mapped through a shade table built from the run's pen alpha, and the images are
 * drawn in ascending run order.
 */
#include "CurveDensity.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {
// Clips the segment to [0, w) x [0, h) (Liang-Barsky); false when nothing of it is inside.
bool clip(double& x0, double& y0, double& x1, double& y1, double w, double h) {
    double t0 = 0;
    double t1 = 1;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    // The upper bounds are w - 1 and h - 1, so clipped end points round to valid pixel indices;
    // for example, w = 100 limits x to [0, 99].
    const double q[4] = {x0, w - 1 - x0, y0, h - 1 - y0};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this edge lies wholly outside when q < 0; otherwise this edge does
        // not limit it.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // When p < 0 the segment enters through this edge, which raises t0; when p > 0 it leaves
        // through it, which lowers t1.
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    // The end is moved first because it is computed from the start as it was before clipping.
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 += t0 * dx;
    y0 += t0 * dy;
    return true;
}

// Adds 1 to every pixel the segment crosses; skipFirst leaves out its first pixel, which the
// segment before it already counted.
void addSegment(std::vector<quint16>& counts, int w, int h, double x0, double y0, double x1,
                double y1, bool skipFirst) {
    // Tested before clipping. When the start lay outside, the segment before it did not count this
    // entry pixel, so it must not be skipped.
    const bool unclipped = x0 >= 0 && x0 <= w - 1 && y0 >= 0 && y0 <= h - 1;
    if (!clip(x0, y0, x1, y1, w, h)) return;
    const int ax = static_cast<int>(std::lround(x0));
    const int ay = static_cast<int>(std::lround(y0));
    const int bx = static_cast<int>(std::lround(x1));
    const int by = static_cast<int>(std::lround(y1));
    // steps is the larger pixel distance, and each step counts one pixel. For (0,0) to (4,2),
    // steps is 4 and integer division gives y = 0, 0, 1, 1, 2.
    const int steps = std::max(std::abs(bx - ax), std::abs(by - ay));
    // When both ends round to one pixel, steps is 0 and that pixel is counted even when skipFirst
    // is set.
    const int first = skipFirst && unclipped && steps > 0 ? 1 : 0;
    for (int i = first; i <= steps; ++i) {
        const int x = steps == 0 ? ax : ax + (bx - ax) * i / steps;
        const int y = steps == 0 ? ay : ay + (by - ay) * i / steps;
        quint16& c = counts[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                            static_cast<std::size_t>(x)];
        // Counts saturate at 65535 instead of wrapping to 0.
        if (c < 0xffff) ++c;
    }
}
}  // namespace

// The property names are kept as the given pointers, so those strings must outlive the layerable.
TCurveDensity::TCurveDensity(QCustomPlot* plot, const char* runProperty, const char* curveProperty)
    : QCPLayerable(plot), m_runProperty(runProperty), m_curveProperty(curveProperty) {}

void TCurveDensity::applyDefaultAntialiasingHint(QCPPainter* painter) const {
    painter->setAntialiasing(false);
}

void TCurveDensity::draw(QCPPainter* painter) {
    QCustomPlot* plot = parentPlot();
    const QRect area = plot->axisRect()->rect();
    const int w = area.width();
    const int h = area.height();
    // An empty plot area draws nothing.
    if (w <= 0 || h <= 0) return;

    // std::map orders the runs by number, so a higher run's image is drawn over a lower one's.
    std::map<int, std::vector<QCPGraph*>> runs;
    for (int i = 0; i < plot->graphCount(); ++i) {
        QCPGraph* g = plot->graph(i);
        // A graph without the run property converts to 0 through toInt and so joins run 0.
        if (g->visible() && g->property(m_curveProperty).isValid())
            runs[g->property(m_runProperty).toInt()].push_back(g);
    }
    // One buffer serves every run and is zeroed again at the start of each run.
    std::vector<quint16> counts(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (const auto& [run, graphs] : runs) {
        std::fill(counts.begin(), counts.end(), 0);
        quint16 most = 0;
        for (const QCPGraph* g : graphs) {
            const QCPAxis* keyAxis = g->keyAxis();
            const QCPAxis* valueAxis = g->valueAxis();
            const auto data = g->data();
            // With expandedRange set to true, one point beyond each end of the visible key range
            // is included, so lines running into the view are still drawn.
            auto it = data->findBegin(keyAxis->range().lower, true);
            const auto end = data->findEnd(keyAxis->range().upper, true);
            bool started = false;
            double px = 0;
            double py = 0;
            for (; it != end; ++it) {
                const double x = keyAxis->coordToPixel(it->key) - area.left();
                const double y = valueAxis->coordToPixel(it->value) - area.top();
                // Each point after the first closes a segment from the previous point, and
                // skipFirst keeps their shared pixel from being counted twice. started is reset
                // for each graph, so separate curves are never joined.
                if (started) addSegment(counts, w, h, px, py, x, y, true);
                started = true;
                px = x;
                py = y;
            }
        }
        for (quint16 c : counts) most = std::max(most, c);
        // A run that hits no pixel draws nothing.
        if (most == 0) continue;
        // n lines of opacity a over each other cover 1 - (1 - a)^n.
        const QColor pen = graphs.front()->pen().color();
        const double a = pen.alphaF();
        std::vector<QRgb> shade(static_cast<std::size_t>(most) + 1);
        for (std::size_t n = 0; n < shade.size(); ++n) {
            // For example, a = 0.2 and n = 3 give 1 - 0.8^3 = 0.488, which becomes alpha 124. Zero
            // curves give alpha 0, which is transparent.
            const double cover = 1.0 - std::pow(1.0 - a, static_cast<double>(n));
            const int alpha = static_cast<int>(std::lround(cover * 255));
            // The shades are premultiplied to match the image's ARGB32_Premultiplied format.
            shade[n] = qPremultiply(qRgba(pen.red(), pen.green(), pen.blue(), alpha));
        }
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            const quint16* row =
                counts.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
            // shade has most + 1 entries, so every count is a valid index.
            for (int x = 0; x < w; ++x) line[x] = shade[row[x]];
        }
        // The image is placed at the top-left corner of the plot area, the same offset subtracted
        // from the pixel coordinates when counting.
        painter->drawImage(area.topLeft(), image);
    }
}
