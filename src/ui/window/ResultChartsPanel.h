#pragma once
// The window's page control: the settings page in front, the summary page when given, then the
// ten result chart pages it builds (the Position Data page with the source's dependence
// diagnostics under its histogram). It owns its pages and charts; a run is drawn onto the
// charts with one replot per chart, and nothing here fails.
#include <QHash>
#include <QList>
#include <QString>
#include <QTabWidget>

#include "engine/RunOutcome.h"
#include "ui/charts/ChartInteraction.h"

class TDependenceView;
class TResultChart;

class TResultChartsPanel : public QTabWidget {
    Q_OBJECT
  public:
    // Takes ownership of settingsPage, shown as the first page, "Settings", and of summaryPage
    // (may be null), shown after it as "Summary".
    explicit TResultChartsPanel(QWidget* settingsPage, QWidget* summaryPage = nullptr,
                                QWidget* parent = nullptr);

    // Draws a finished run, one replot per chart it changed: a curve on each percentile chart
    // with the original order's line (removed for a run without one), its bands when it has
    // them, its equity curves when it has them, and its histogram. The equity curves move from
    // the outcome to their chart (the outcome keeps none); the rest is only read.
    void PublishRun(TRunOutcome& outcome);
    void PublishRun(TRunOutcome&& outcome) { PublishRun(outcome); }
    void ClearAllCharts();
    void ApplyChartTitles(bool shown);
    void ApplyChartLegends(bool shown);  // on the percentile charts, the only ones with legends
    // Panel and back wall of every chart: white when the platform style is themed, else the
    // window colour of the panel that holds the pages (the button face).
    void ApplyChartColors(bool themesInUse);

    // Every chart on a page, those of pages added later too, answers the mouse (see
    // TChartInteraction) and offers these commands in its context menu.
    void setChartCommands(const TChartInteraction::Commands& commands);
    // Percentile charts: the legend beside the plot area instead of inside it.
    void ApplyLegendOutside(bool outside);
    // Equity curves: one see-through colour per run with its median, or the palette's colours.
    void ApplyTranslucentCurves(bool translucent);

    TResultChart* chart(const QString& name) const;                  // nullptr for an unknown name
    const QList<TResultChart*>& charts() const { return m_charts; }  // in page order
    TResultChart* activeChart() const;  // the chart of the page in front, or nullptr
    TDependenceView* dependenceView() const { return m_dependence; }  // on Position Data

  protected:
    void tabInserted(int index) override;

  private:
    void buildChartPages();
    void attachInteraction(QWidget* page);

    QList<TResultChart*> m_charts;
    QHash<QString, TResultChart*> m_chartsByName;
    TDependenceView* m_dependence = nullptr;
    TChartInteraction::Commands m_commands;
};
