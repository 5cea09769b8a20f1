#pragma once
// One result chart of the main window: a QCustomPlot with a chart title that can be shown or
// hidden, a legend, and the four kinds of content a run draws (percentile curves, equity
// curves, the position histogram, equity bands). The chart owns its graphs and items. Nothing
// here replots: the caller replots once after a whole run has been drawn.
#include <QColor>
#include <QList>
#include <QString>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "common/MyDoubleList.h"
#include "engine/HistogramData.h"
#include "engine/RunOutcome.h"
#include "ui/charts/EquityCurveSet.h"
#include "ui/charts/QCustomPlotInclude.h"

class TResultChart : public QCustomPlot {
    Q_OBJECT
  public:
    enum class Kind {
        Percentile,    // bottom axis fixed 0 to 100, a tick every 5
        EquityCurves,  // automatic axes, one untitled curve per trial
        Histogram,     // automatic bottom axis, one untitled line replaced per run
        EquityBands    // positions 0 to P, one run's bands replaced per run; legend always shown
    };

    TResultChart(Kind kind, const QString& title, const QString& bottomTitle,
                 const QString& leftTitle, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    QString titleText() const;

    void setTitleShown(bool shown);
    bool isTitleShown() const { return m_titleShown; }
    void setLegendShown(bool shown);
    bool isLegendShown() const;
    // Percentile charts: a shown legend beside the plot area rather than over its upper left.
    void setLegendOutside(bool outside);
    bool isLegendOutside() const { return m_legendColumn != nullptr; }

    // Panel and back-wall colour.
    void setChartColor(const QColor& color);

    // One new curve: x = i / n * 100, y = sorted[i] + offset, titled for the legend; then
    // fits the value axis with both margins. An empty column adds nothing.
    void addPercentileSeries(const MyDoubleList& sorted, const QString& title, double offset);

    // Replaces the chart's content with the histogram line; the bottom-axis title becomes the
    // caption; the value axis is fitted with the margin above only.
    void plotHistogram(const THistogramData& histogram);

    // Adds one run's curves (curve i from points[start[i] .. start[i + 1]) at x = 0, 1, 2,
    // ...), kept once and shared, and then the run's median curve (of the curves that reach
    // each trade), drawn over every run's curves and shown with translucent curves only.
    // Both axes are then fitted to all curves.
    void addEquityCurves(std::shared_ptr<const TEquityCurveSet::Curves> curves,
                         const QString& runTitle = QString());
    // The same from a copy of points and start.
    void addEquityCurves(const std::vector<double>& points, const std::vector<std::size_t>& start,
                         const QString& runTitle = QString());
    // Equity curves: every run's curves, oldest run first, and how many curves they hold.
    QList<TEquityCurveSet*> curveSets() const;
    std::size_t curveCount() const;
    // Translucent: every run's curves in one see-through colour of the palette, its median
    // opaque on top; else each curve in the next palette colour, without medians.
    void setTranslucentCurves(bool translucent);
    bool translucentCurves() const { return m_translucent; }
    // The qualitative palette new series take their colours from, in order.
    static QColor paletteColor(int index);
    static constexpr int PaletteSize = 10;

    // Percentile charts: the dashed horizontal line "Original order" at value (in the chart's
    // units), its label placed on the side of the curve the line leaves free (rank: the value's
    // percentile rank, 0 to 100); nullopt removes it. Replaces the line of an earlier run; the
    // value axis is fitted to it with the curves.
    void setOriginalOrder(std::optional<double> value, double rank);
    std::optional<double> originalOrderValue() const;

    // Replaces the chart's content with one run's bands: the 5 to 95 and 25 to 75 percentile
    // areas, the median, and the original order's equity when given (k = 0 .. P values, as the
    // bands). The note above the chart names the run and, when the bands come from fewer
    // trials than it ran, how many. Both axes are fitted.
    void showEquityBands(const TEquityBands& bands, const std::vector<double>* originalEquity,
                         const QString& runTitle, int runTrials);
    QString noteText() const;

    // Removes and frees every graph, curve set and the original-order line; axis ranges and titles
    // stay as they are.
    void clearChart();

    // Sets the left axis to the value range of all graphs, widened by a fiftieth of its
    // span above and/or below; with neither margin the axis rescales itself.
    void fitValueAxis(bool marginAbove, bool marginBelow);

    // Series shown: equity curves count one per trial, other charts one per graph.
    int seriesCount() const;

  private:
    QColor nextSeriesColor() const;
    void removeOriginalOrder();
    void placeLegend();
    void styleCurves();

    Kind m_kind;
    QCPTextElement* m_title = nullptr;  // owned by the plot; in the layout only when shown
    bool m_titleShown = false;
    QCPTextElement* m_note = nullptr;  // equity bands only: which run, from how many trials
    // The original order's line and label, owned by the plot; null when none is shown.
    QCPItemStraightLine* m_originalLine = nullptr;
    QCPItemText* m_originalLabel = nullptr;
    double m_originalValue = 0;
    bool m_wantLegendOutside = false;
    QCPLayoutGrid* m_legendColumn = nullptr;  // holds the legend while it is outside
    bool m_translucent = true;
    int m_curveRuns = 0;  // equity-curve runs drawn since the last clear
};
