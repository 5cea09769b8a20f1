#pragma once
// What the mouse does on a chart: a crosshair with a readout of the point under the cursor, wheel
// zoom and drag pan on both axes, double-click restoring the range the program set, a legend
// click hiding or showing a run, and a context menu (copy, save or print the chart, copy or
// export its data). One instance per chart, a child of the QCustomPlot it serves; attaching
// twice gives the same instance. The crosshair draws on a layer of its own, so hovering never
// redraws the curves. Failures of an export are reported through Commands::report.
#include <QObject>
#include <QPointF>
#include <QString>
#include <functional>
#include <memory>

#include "ui/charts/QCustomPlotInclude.h"

class QMenu;
class TEquityCurveSet;

class TChartInteraction : public QObject {
    Q_OBJECT
  public:
    // Window commands the context menu offers; an empty one leaves its item out. askCsvPath
    // returns "" when the user cancelled.
    struct Commands {
        std::function<void()> copyChart;
        std::function<void()> saveChart;
        std::function<void()> printChart;
        std::function<QString()> askCsvPath;
        std::function<void(const QString&)> report;
    };

    // A graph property naming a series in readouts and data in place of its legend name.
    static constexpr const char* SeriesTitleProperty = "varsoloSeriesTitle";
    // A graph property grouping graphs of one run: a legend click hides or shows them together.
    static constexpr const char* RunProperty = "varsoloRun";

    static TChartInteraction* attach(QCustomPlot* plot);
    static TChartInteraction* of(const QCustomPlot* plot);  // nullptr when not attached

    void setCommands(const Commands& commands) { m_commands = commands; }

    // A point of a graph, or of one curve of a run's equity curves.
    struct Hit {
        QCPGraph* graph = nullptr;
        TEquityCurveSet* curves = nullptr;
        int curve = -1;  // with curves: the trial's curve, from 0
        int index = -1;
        double key = 0;
        double value = 0;
        bool found() const { return graph != nullptr || curves != nullptr; }
    };
    // The point of a visible graph or curve nearest to pixel (widget coordinates), when a curve
    // passes within a few pixels; the histogram answers with the bin under the cursor's column.
    Hit hitAt(const QPointF& pixel) const;
    QString readout(const Hit& hit) const;  // "" for no hit
    QString lastReadout() const { return m_lastReadout; }

    // Moves the crosshair and readout to pixel, as a hover does; returns the readout.
    QString hover(const QPointF& pixel);
    void zoomAt(const QPointF& pixel, double factor);  // factor < 1 zooms in
    void restoreRange();
    bool isZoomed() const { return m_zoomed; }

    // Hides or shows the plottable with the graphs of its run (or the band it fills to).
    void toggleSeries(QCPAbstractPlottable* plottable);

    // The visible series (only the hit's, when given) as rows of series, key and value, with a
    // header of the axis titles; separator tab or comma (fields quoted as CSV needs).
    QString dataText(const Hit* only, QChar separator) const;
    bool exportCsv(const QString& path, const Hit* only, QString* error) const;

    // The context menu for a right click at pixel; the caller runs and frees it.
    std::unique_ptr<QMenu> contextMenu(const QPointF& pixel);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit TChartInteraction(QCustomPlot* plot);
    enum class Style { Percentile, EquityCurves, Histogram, Bands, Other };
    void rememberHome();
    void hideCrosshair();
    void onRangeChanged();
    QString seriesTitle(const QCPAbstractPlottable* p) const;
    QString curveTitle(const TEquityCurveSet* set, int curve) const;  // "Run 1, trial 3"
    // dataText's rows handed to write a part at a time; false when write failed.
    bool writeData(const Hit* only, QChar separator,
                   const std::function<bool(const QString&)>& write) const;

    QCustomPlot* m_plot;
    Style m_style = Style::Other;
    QCPLayer* m_layer = nullptr;
    QCPItemStraightLine* m_vertical = nullptr;
    QCPItemStraightLine* m_horizontal = nullptr;
    QCPItemTracer* m_marker = nullptr;
    QString m_lastReadout;
    Commands m_commands;
    QCPRange m_homeX;
    QCPRange m_homeY;
    bool m_zoomed = false;
    bool m_userChange = false;  // while the user's own zoom or drag moves the ranges
};
