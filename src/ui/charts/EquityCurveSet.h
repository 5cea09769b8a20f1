#pragma once
// One run's equity curves on the Equity Curves chart, as one plottable: curve i holds the
// values points[start[i] .. start[i + 1]) at x = 0, 1, 2, ... The points are kept once, 8 bytes
// each, and shared with whoever handed them in. All curves are drawn together into an image
// that is kept until the plot area, an axis range or the style changes, so a replot for other
// reasons (a legend click, another run's curves) copies the image instead of drawing thousands
// of lines again; printouts and larger saved pictures get an image at their own resolution.
// Nothing here fails: curves are clipped to the plot area, and without the memory for the
// picture (or for the median) that is left out.
#include <QImage>
#include <QRgb>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/CurvePoints.h"
#include "ui/charts/QCustomPlotInclude.h"

class TEquityCurveSet : public QCPAbstractPlottable {
    Q_OBJECT
  public:
    struct Curves {
        TCurvePoints points;             // dollars
        std::vector<std::size_t> start;  // curves + 1 offsets into points
    };

    // curves must not change afterwards. firstColor is the palette index of curve 0 when each
    // curve takes its own colour. The plottable belongs to the key axis' plot.
    TEquityCurveSet(QCPAxis* keyAxis, QCPAxis* valueAxis, std::shared_ptr<const Curves> curves,
                    int firstColor);

    std::size_t curveCount() const;
    std::span<const double> curve(std::size_t i) const;
    std::size_t longestCurve() const { return m_longest; }
    const std::shared_ptr<const Curves>& curves() const { return m_curves; }

    // Translucent: every curve in the pen's see-through colour, as that many overlapping lines
    // of it look (a density image); else curve i opaque in palette colour firstColor + i, later
    // curves over earlier ones.
    void setTranslucent(bool translucent);
    bool translucent() const { return m_translucent; }

    // The point nearest in x to pixel (widget coordinates) of the curve passing nearest to it,
    // when that curve comes within tolerance pixels.
    struct Point {
        std::size_t curve = 0;
        std::size_t index = 0;
        double distance = 0;  // pixels
    };
    std::optional<Point> nearest(const QPointF& pixel, double tolerance) const;

    // At each trade, the median of the curves that reach it (of an even count, the mean of the
    // two middle values).
    std::vector<double> median() const;

    double selectTest(const QPointF& pos, bool onlySelectable,
                      QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& foundRange,
                         QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    // The range of every point, whatever inKeyRange says.
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;

  protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

  private:
    struct ImageKey {
        QRect area;
        QCPRange keys;
        QCPRange values;
        bool translucent = true;
        QRgb color = 0;
        qreal scale = 1;  // device pixels per plot pixel
        bool operator==(const ImageKey&) const = default;
    };
    ImageKey currentKey(const QRect& area, qreal scale) const;
    // The curves' picture for key; a null image when there is no memory for it. Throws
    // std::bad_alloc when the pixel buffers cannot be had.
    QImage drawImage(const ImageKey& key) const;

    std::shared_ptr<const Curves> m_curves;
    int m_firstColor;
    bool m_translucent = true;
    std::size_t m_longest = 0;
    double m_lowest = 0;
    double m_highest = 0;
    QImage m_image;
    ImageKey m_imageKey;
};
