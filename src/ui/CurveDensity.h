#pragma once
// Draws many translucent curves of a chart at once as a density image: for each run it counts
// the curves crossing each pixel of the plot area and colours the counts in one pass, as that
// many overlapping lines of the run's see-through pen would look. The curves themselves stay
// graphs of the chart (their data, readouts and exports), on a layer that is not drawn. Owned
// by the plot; drawing allocates one count buffer the size of the plot area.
#include "QCustomPlotInclude.h"

class TCurveDensity : public QCPLayerable {
    Q_OBJECT
  public:
    // Graphs with the property runProperty set and curveProperty set are drawn, grouped by run.
    TCurveDensity(QCustomPlot* plot, const char* runProperty, const char* curveProperty);

  protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;

  private:
    const char* m_runProperty;
    const char* m_curveProperty;
};
