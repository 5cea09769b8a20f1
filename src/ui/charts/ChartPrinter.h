#pragma once
// Prints a chart on one page: centred in the printable area, scaled to fit it with its
// proportions kept, drawn as vectors and without footer; the job's title is the chart's object
// name. Landscape A4, or Letter where the locale measures in inches. Nothing is shown: failures
// come back as false with the reason.
#include <QByteArray>
#include <QString>

class QCustomPlot;
class QPagedPaintDevice;

class TChartPrinter {
  public:
    // On the system printer of that name.
    static bool toPrinter(QCustomPlot& chart, const QString& printerName, QString* error);
    // A PDF document of one page.
    static bool toPdf(QCustomPlot& chart, QByteArray& out, QString* error);
    // Draws on the device's current page; false when it cannot be painted on.
    static bool drawOnPage(QCustomPlot& chart, QPagedPaintDevice& device);
};
