/*
 * A QCustomPlot plottable for many equity curves, one per trial, stored in one shared flat array
 * of values with start offsets marking each curve. The constructor scans the values in parallel
 * for the value range. draw caches an image built by drawImage, where each thread rasterizes a
 * slice of the curves into its own Raster; the rasters are merged and then coloured either by
 * crossing count (translucent) or by the last curve to cross each pixel, using the palette. The
 * image is rebuilt only when the area, axis ranges, translucency, pen colour or scale change.
 * selectTest always declines; nearest serves hit testing, and median gives per-index medians
 * across curves.
 */
#include "ui/charts/EquityCurveSet.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "common/FanOut.h"
#include "ui/charts/ChartGeometry.h"
#include "ui/charts/ResultChart.h"

namespace {
// Threads worth starting for items, each taking at least perThread of them.
int threadsFor(std::size_t items, std::size_t perThread) {
    // hardware_concurrency may report 0, so it is clamped to 1 to 8 cores. Example: 3,000,000
    // items at 1 << 20 each gives 2 threads; fewer items than perThread gives 1.
    const std::size_t cores = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    return static_cast<int>(std::clamp<std::size_t>(items / perThread, 1, cores));
}

// A coordinate's pixel relative to the plot area's top left, in device pixels. Measured from
// the range's lower end, so that a range far narrower than its distance from 0 (deep zoom)
// keeps its precision.
struct AxisMap {
    const QCPAxis* axis = nullptr;
    double origin = 0;  // the area's left or top edge, widget pixels
    double ratio = 1;   // device pixels per widget pixel
    bool linear = true;
    double lower = 0;
    double atLower = 0;
    double scale = 0;

    // For a non-linear axis only origin and ratio are kept, and every call goes through
    // coordToPixel.
    AxisMap(const QCPAxis* a, double edge, double dpr)
        : axis(a), origin(edge), ratio(dpr), linear(a->scaleType() == QCPAxis::stLinear) {
        if (linear) {
            const QCPRange range = a->range();
            lower = range.lower;
            atLower = (a->coordToPixel(range.lower) - origin) * ratio;
            const double span = range.upper - range.lower;
            scale =
                span > 0 ? ((a->coordToPixel(range.upper) - origin) * ratio - atLower) / span : 0;
        }
    }
    double operator()(double coordinate) const {
        return linear ? atLower + scale * (coordinate - lower)
                      : (axis->coordToPixel(coordinate) - origin) * ratio;
    }
};

// Clips the segment to [0, w - 1] x [0, h - 1] (Liang-Barsky); false when nothing of it is in.
bool clip(double& x0, double& y0, double& x1, double& y1, double w, double h) {
    // Points on the segment are x0 + t * dx for t in [t0, t1]. Each edge either raises t0, where
    // the segment enters, or lowers t1, where it leaves.
    double t0 = 0;
    double t1 = 1;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0, w - 1 - x0, y0, h - 1 - y0};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to an edge is kept only if it lies on the inner side of that edge.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    // The new x1 and y1 are computed before x0 and y0 move, because both use the original start.
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 += t0 * dx;
    y0 += t0 * dy;
    return true;
}

// A pixel buffer the curves are drawn into: per pixel, how many segments of curves crossed it
// (a curve that doubles back over a pixel counts each time, as overlapping strokes would) or
// which curve (1-based) crossed it last.
class Raster {
  public:
    Raster(int w, int h, bool count)
        : m_w(w), m_h(h), m_count(count), m_cells(std::size_t(w) * std::size_t(h)) {}

    // The segment's pixels (Bresenham); skipFirst leaves out its first pixel, which the
    // segment before it already marked.
    void segment(double x0, double y0, double x1, double y1, bool skipFirst, quint32 curve) {
        // Ends that are NaN or infinite drop this one segment; the curve's other segments are
        // still drawn.
        if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
            return;
        // Clipping runs only when an end is outside, so segments wholly inside keep their exact
        // ends.
        const bool firstInside = inside(x0, y0);
        if (!firstInside || !inside(x1, y1)) {
            if (!clip(x0, y0, x1, y1, m_w, m_h)) return;
        }
        // Clipping far-off ends leaves rounding errors of a few pixels: held to the buffer.
        int ax = column(x0);
        int ay = row(y0);
        const int bx = column(x1);
        const int by = row(y1);
        const int dx = std::abs(bx - ax);
        const int dy = -std::abs(by - ay);
        const int sx = ax < bx ? 1 : -1;
        const int sy = ay < by ? 1 : -1;
        int err = dx + dy;
        // The first pixel is skipped only when the start was inside. A clipped start lies on the
        // border, which the previous segment did not mark.
        bool skip = skipFirst && firstInside;
        for (;;) {
            if (!skip) mark(ax, ay, curve);
            skip = false;
            // Trace from (0,0) to (3,1): dx 3, dy -1 and err 2 mark (0,0), (1,0), (2,1) and (3,1),
            // four pixels with one step down.
            if (ax == bx && ay == by) return;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                ax += sx;
            }
            if (e2 <= dx) {
                err += dx;
                ay += sy;
            }
        }
    }
    void dot(double x, double y, quint32 curve) {
        // Rounds to the nearest pixel; used for a curve with a single visible point.
        if (inside(x, y)) mark(static_cast<int>(x + 0.5), static_cast<int>(y + 0.5), curve);
    }
    // Adds a raster of later curves: counts add up, a later curve covers an earlier one.
    void merge(const Raster& later) {
        // Both rasters must have the same size and mode. Because parts hold ascending slices of
        // curves and are merged in order, a higher curve number wins in id mode.
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            const quint32 v = later.m_cells[i];
            if (m_count) {
                m_cells[i] += v;
            } else if (v != 0) {
                m_cells[i] = v;
            }
        }
    }
    const std::vector<quint32>& cells() const { return m_cells; }

  private:
    bool inside(double x, double y) const {
        return x >= 0 && x <= m_w - 1 && y >= 0 && y <= m_h - 1;
    }
    int column(double x) const { return static_cast<int>(std::clamp(x, 0.0, m_w - 1.0) + 0.5); }
    int row(double y) const { return static_cast<int>(std::clamp(y, 0.0, m_h - 1.0) + 0.5); }
    void mark(int x, int y, quint32 curve) {
        quint32& cell = m_cells[std::size_t(y) * std::size_t(m_w) + std::size_t(x)];
        cell = m_count ? cell + 1 : curve;
    }
    int m_w;
    int m_h;
    bool m_count;
    std::vector<quint32> m_cells;
};

// The median of values, which it reorders.
double medianOf(double* first, double* last) {
    // For an even count, the lower middle is the largest value left of mid after nth_element.
    // Example: {4,1,3,2} gives mid 3 and left maximum 2, so 2.5. median calls it only with at
    // least one value, because the longest curve reaches every index.
    double* mid = first + (last - first) / 2;
    std::nth_element(first, mid, last);
    double m = *mid;
    if ((last - first) % 2 == 0) m = (m + *std::max_element(first, mid)) / 2;
    return m;
}
}  // namespace

TEquityCurveSet::TEquityCurveSet(QCPAxis* keyAxis, QCPAxis* valueAxis,
                                 std::shared_ptr<const Curves> curves, int firstColor)
    : QCPAbstractPlottable(keyAxis, valueAxis),
      m_curves(std::move(curves)),
      m_firstColor(firstColor) {
    // A null pointer becomes an empty set, so the rest of the class dereferences m_curves without
    // checks.
    if (!m_curves) m_curves = std::make_shared<const Curves>();
    const std::size_t n = curveCount();
    for (std::size_t c = 0; c < n; ++c) m_longest = std::max(m_longest, curve(c).size());
    const std::vector<double>::size_type count = m_curves->points.size();
    const int parts = threadsFor(count, std::size_t(1) << 20);
    std::vector<std::pair<double, double>> ranges(static_cast<std::size_t>(parts));
    TFanOut::run(parts, [&](int part) {
        const double* values = m_curves->points.data();
        double lo = std::numeric_limits<double>::infinity();
        double hi = -lo;
        // Part p scans [count*p/parts, count*(p+1)/parts). With 10 points and 3 parts that is 0-3,
        // 3-6 and 6-10, covering every point once.
        for (std::size_t i = count * std::size_t(part) / std::size_t(parts),
                         end = count * (std::size_t(part) + 1) / std::size_t(parts);
             i < end; ++i) {
            lo = values[i] < lo ? values[i] : lo;
            hi = values[i] > hi ? values[i] : hi;
        }
        ranges[std::size_t(part)] = {lo, hi};
    });
    m_lowest = std::numeric_limits<double>::infinity();
    m_highest = -m_lowest;
    // With no points every part reports (inf, -inf), so m_lowest > m_highest and getValueRange
    // reports no range.
    for (const auto& [lo, hi] : ranges) {
        m_lowest = std::min(m_lowest, lo);
        m_highest = std::max(m_highest, hi);
    }
    setSelectable(QCP::stNone);
}

std::size_t TEquityCurveSet::curveCount() const {
    // start holds one more offset than there are curves: curve i spans start[i] to start[i+1].
    // Fewer than two offsets means no curves.
    return m_curves->start.size() < 2 ? 0 : m_curves->start.size() - 1;
}

std::span<const double> TEquityCurveSet::curve(std::size_t i) const {
    const TCurvePoints& points = m_curves->points;
    // Offsets are clamped to the array and to each other, so offsets past the end or decreasing
    // offsets yield short or empty spans.
    const std::size_t from = std::min(m_curves->start[i], points.size());
    const std::size_t to = std::clamp(m_curves->start[i + 1], from, points.size());
    return {points.data() + from, to - from};
}

void TEquityCurveSet::setTranslucent(bool translucent) { m_translucent = translucent; }

double TEquityCurveSet::selectTest(const QPointF&, bool, QVariant*) const { return -1; }

QCPRange TEquityCurveSet::getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const {
    // Keys are point indices 0 to m_longest - 1. For the positive domain the lower end is 1, the
    // first positive index. With m_longest 1, last is 0 and no positive range is found.
    const double last = m_longest > 0 ? double(m_longest - 1) : 0;
    foundRange = m_longest > 0 && inSignDomain != QCP::sdNegative &&
                 (inSignDomain != QCP::sdPositive || last > 0);
    return {inSignDomain == QCP::sdPositive ? std::min(1.0, last) : 0.0, last};
}

QCPRange TEquityCurveSet::getValueRange(bool& foundRange, QCP::SignDomain inSignDomain,
                                        const QCPRange&) const {
    // The full range comes from the constructor's scan; a sign-restricted domain rescans every
    // point.
    if (inSignDomain == QCP::sdBoth) {
        foundRange = m_lowest <= m_highest;
        return {m_lowest, m_highest};
    }
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const double v : m_curves->points) {
        if (inSignDomain == QCP::sdPositive ? v > 0 : v < 0) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    foundRange = lo <= hi;
    return {lo, hi};
}

std::optional<TEquityCurveSet::Point> TEquityCurveSet::nearest(const QPointF& pixel,
                                                               double tolerance) const {
    if (!mKeyAxis || !mValueAxis || m_longest == 0) return std::nullopt;
    // Origin 0 and ratio 1 give widget pixels, the same units as pixel.
    const AxisMap x(mKeyAxis, 0, 1);
    const AxisMap y(mValueAxis, 0, 1);
    const double key = mKeyAxis->pixelToCoord(pixel.x());
    // Only the segment starting at floor(key) is tested on each curve; a cursor at key 12.7 tests
    // points 12 and 13. Past a curve's end, both points clamp to its last point.
    const double near = std::isfinite(key) ? std::floor(key) : 0;
    std::optional<Point> best;
    for (std::size_t c = 0; c < curveCount(); ++c) {
        const std::span<const double> values = curve(c);
        if (values.empty()) continue;
        const double last = double(values.size() - 1);
        const std::size_t k0 = static_cast<std::size_t>(std::clamp(near, 0.0, last));
        const std::size_t k1 = std::min(k0 + 1, values.size() - 1);
        const QPointF a(x(double(k0)), y(values[k0]));
        const QPointF b(x(double(k1)), y(values[k1]));
        const double distance = TChartGeometry::segmentDistance(pixel, a, b);
        // The negated test also rejects a NaN distance. On equal distances the earlier curve is
        // kept.
        if (!(distance <= tolerance) || (best && distance >= best->distance)) continue;
        // Of the segment's two points, the one horizontally closer to the cursor is reported.
        const bool second = std::abs(b.x() - pixel.x()) < std::abs(a.x() - pixel.x());
        best = Point{c, second ? k1 : k0, distance};
    }
    return best;
}

std::vector<double> TEquityCurveSet::median() const {
    const std::size_t n = curveCount();
    if (n == 0 || m_longest == 0) return {};
    // Entry k is the median over the curves long enough to have a point k, so later entries can
    // rest on fewer curves.
    std::vector<double> result(m_longest);
    // Trades in blocks, so that each curve is read a stretch at a time into the block's columns.
    constexpr std::size_t kBlock = 64;
    const std::size_t blocks = (m_longest + kBlock - 1) / kBlock;
    // Threads take 64-index blocks round robin (part, part + parts, ...), and never exceed the
    // number of blocks.
    const int parts =
        std::min<int>(threadsFor(m_longest * n, std::size_t(1) << 18), static_cast<int>(blocks));
    // Each thread gathers a block of trades of every curve; without the memory for that, no
    // median.
    const std::size_t width = std::min(kBlock, m_longest);
    // Each thread's scratch holds width columns of n values; column j gathers index first + j from
    // every curve that reaches it.
    std::vector<std::vector<double>> scratch(static_cast<std::size_t>(parts));
    try {
        for (std::vector<double>& s : scratch) s.resize(width * n);
    } catch (const std::bad_alloc&) {
        return {};
    }
    TFanOut::run(parts, [&](int part) {
        std::vector<double>& columns = scratch[static_cast<std::size_t>(part)];
        std::size_t filled[kBlock];
        for (std::size_t b = std::size_t(part); b < blocks; b += std::size_t(parts)) {
            const std::size_t first = b * kBlock;
            const std::size_t trades = std::min(kBlock, m_longest - first);
            std::fill(filled, filled + trades, 0);
            for (std::size_t c = 0; c < n; ++c) {
                const std::span<const double> values = curve(c);
                const std::size_t end = std::min(values.size(), first + trades);
                for (std::size_t k = first; k < end; ++k) {
                    const std::size_t j = k - first;
                    // filled[j] counts the curves found so far at index first + j, so shorter
                    // curves simply leave the column shorter.
                    columns[j * n + filled[j]++] = values[k];
                }
            }
            for (std::size_t j = 0; j < trades; ++j) {
                double* column = columns.data() + j * n;
                // medianOf reorders the column in place, which does no harm because the next block
                // refills it.
                result[first + j] = medianOf(column, column + filled[j]);
            }
        }
    });
    return result;
}

// Every input to the picture is part of the key, so a change in any of them leads draw to rebuild
// the image.
TEquityCurveSet::ImageKey TEquityCurveSet::currentKey(const QRect& area, qreal scale) const {
    return {area,          mKeyAxis->range(),   mValueAxis->range(),
            m_translucent, mPen.color().rgba(), scale};
}

QImage TEquityCurveSet::drawImage(const ImageKey& key) const {
    // Sizes are in device pixels: an area 500 wide at scale 1.5 gives 750.
    const int w = static_cast<int>(std::ceil(key.area.width() * key.scale));
    const int h = static_cast<int>(std::ceil(key.area.height() * key.scale));
    const AxisMap x(mKeyAxis, key.area.left(), key.scale);
    const AxisMap y(mValueAxis, key.area.top(), key.scale);
    const std::size_t n = curveCount();
    const int parts = threadsFor(n, 256);
    std::vector<Raster> rasters;
    rasters.reserve(std::size_t(parts));
    // Each thread draws into its own raster, so they need no locking. Memory is parts x w x h x 4
    // bytes.
    for (int p = 0; p < parts; ++p) rasters.emplace_back(w, h, key.translucent);
    const QCPRange keys = key.keys;
    TFanOut::run(parts, [&](int part) {
        Raster& raster = rasters[std::size_t(part)];
        const std::size_t from = n * std::size_t(part) / std::size_t(parts);
        const std::size_t to = n * (std::size_t(part) + 1) / std::size_t(parts);
        for (std::size_t c = from; c < to; ++c) {
            const std::span<const double> values = curve(c);
            if (values.empty()) continue;
            const double last = double(values.size() - 1);
            // Curves lying wholly outside the visible key range are skipped.
            if (keys.lower > last || keys.upper < 0) continue;
            // Drawing from the floor of the lower end to the ceiling of the upper end includes the
            // segments that cross the area's edges, which clipping then trims. A range of 2.5-7.2
            // draws points 2 to 8.
            const auto k0 = static_cast<std::size_t>(std::clamp(std::floor(keys.lower), 0.0, last));
            const auto k1 = static_cast<std::size_t>(std::clamp(std::ceil(keys.upper), 0.0, last));
            const auto id = static_cast<quint32>(c + 1);
            double px = x(double(k0));
            double py = y(values[k0]);
            if (k0 == k1) raster.dot(px, py, id);
            for (std::size_t k = k0 + 1; k <= k1; ++k) {
                const double qx = x(double(k));
                const double qy = y(values[k]);
                // Every segment after the first skips its shared start pixel, so a count rises
                // once per point joint.
                raster.segment(px, py, qx, qy, k > k0 + 1, id);
                px = qx;
                py = qy;
            }
        }
    });
    for (std::size_t p = 1; p < rasters.size(); ++p) rasters[0].merge(rasters[p]);
    const std::vector<quint32>& cells = rasters[0].cells();

    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    if (key.translucent) {
        // n lines of opacity a over each other cover 1 - (1 - a)^n.
        const quint32 most = cells.empty() ? 0 : *std::max_element(cells.begin(), cells.end());
        const QColor pen = QColor::fromRgba(key.color);
        const double a = pen.alphaF();
        std::vector<QRgb> shade(std::size_t(most) + 1);
        for (std::size_t k = 0; k < shade.size(); ++k) {
            const double cover = 1.0 - std::pow(1.0 - a, static_cast<double>(k));
            const int alpha = static_cast<int>(std::lround(cover * 255));
            // Premultiplied to match the image's format.
            shade[k] = qPremultiply(qRgba(pen.red(), pen.green(), pen.blue(), alpha));
        }
        for (int row = 0; row < h; ++row) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
            const quint32* counts = cells.data() + std::size_t(row) * std::size_t(w);
            for (int col = 0; col < w; ++col) line[col] = shade[counts[col]];
        }
    } else {
        QRgb palette[TResultChart::PaletteSize];
        for (int i = 0; i < TResultChart::PaletteSize; ++i)
            palette[i] = TResultChart::paletteColor(m_firstColor + i).rgba();
        for (int row = 0; row < h; ++row) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
            const quint32* ids = cells.data() + std::size_t(row) * std::size_t(w);
            for (int col = 0; col < w; ++col)
                line[col] = ids[col] == 0 ? 0 : palette[(ids[col] - 1) % TResultChart::PaletteSize];
        }
    }
    // With the ratio set, drawing at area.topLeft covers the area's logical size however many
    // device pixels the image has.
    image.setDevicePixelRatio(key.scale);
    return image;
}

void TEquityCurveSet::draw(QCPPainter* painter) {
    if (!mKeyAxis || !mValueAxis) return;
    const QRect area = clipRect();
    if (area.isEmpty() || curveCount() == 0) return;
    // Device pixels per plot pixel: the screen's ratio times the scale a printout or a larger
    // saved picture is drawn with, so that the curves are as sharp there as on the screen.
    qreal scale = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
    const QTransform& t = painter->transform();
    // A printout scaled 3 times on a device with ratio 1 gives scale 3. The clamp to 1-8 bounds
    // the image's memory.
    scale *= std::max(std::abs(t.m11()), std::abs(t.m22()));
    scale = std::clamp<qreal>(scale, 1, 8);
    const ImageKey key = currentKey(area, scale);
    // A null image also triggers a rebuild, so an allocation that failed is tried again on the
    // next draw.
    if (m_image.isNull() || !(key == m_imageKey)) {
        m_image = QImage();  // the old image's memory goes before the new one's is taken
        m_imageKey = key;
        try {
            m_image = drawImage(key);
        } catch (const std::bad_alloc&) {
            // Without the memory for the picture the curves are left out; the data stays.
            m_image = QImage();
        }
    }
    if (!m_image.isNull()) painter->drawImage(area.topLeft(), m_image);
}

void TEquityCurveSet::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
    painter->setPen(mPen);
    const double y = rect.center().y();
    // The legend shows a single horizontal line in the pen through the middle of the icon.
    painter->drawLine(QLineF(rect.left(), y, rect.right(), y));
}
