/*
 * Draws a chart as vectors on one page of a paged device, either a named system printer or a PDF
 * kept in memory. Both paths set the device's resolution and page layout and then hand it to
 * drawOnPage, which maps the chart's own pixel coordinates onto the printable area with a window
 * and viewport. Errors come back as false with a message set through fail.
 */
#include "ui/charts/ChartPrinter.h"

#include <QBuffer>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "ui/charts/QCustomPlotInclude.h"

namespace {
// Fonts are sized for the device's resolution in the chart's own coordinates: at the screen's
// 96 dots per inch text keeps its proportion to the chart however far the page scales it.
constexpr int kChartResolution = 96;

// The page size follows the system locale: Letter for the US imperial system, A4 otherwise, always
// landscape with 10 mm margins.
QPageLayout chartPageLayout() {
    const bool inches = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(inches ? QPageSize::Letter : QPageSize::A4),
                       QPageLayout::Landscape, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

// Lets callers set the reason and return false in one statement; with a null error pointer it only
// returns false.
bool fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}
}  // namespace

bool TChartPrinter::drawOnPage(QCustomPlot& chart, QPagedPaintDevice& device) {
    const QSize size = chart.size();
    if (size.isEmpty()) return false;
    QCPPainter painter;
    if (!painter.begin(&device)) return false;
    // Each call adds one mode: vector output, no cached layer pixmaps, and pens that scale with
    // the page rather than staying one device pixel wide.
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    painter.setMode(QCPPainter::pmNonCosmetic);
    // The printable area in device units; the chart keeps its own pixel coordinates.
    const QRect page = painter.viewport();
    // Example: an 800 x 400 chart on a 1000 x 700 printable area fits as 1000 x 500 and is centred
    // with 100 units above and below.
    const QSize fitted = size.scaled(page.size(), Qt::KeepAspectRatio);
    const QRect target(page.x() + (page.width() - fitted.width()) / 2,
                       page.y() + (page.height() - fitted.height()) / 2, fitted.width(),
                       fitted.height());
    // The window is the chart's pixel size and the viewport is the fitted rectangle, so toPainter
    // draws in its usual coordinates and Qt scales them onto the page.
    painter.setViewport(target);
    painter.setWindow(QRect(QPoint(0, 0), size));
    chart.toPainter(&painter, size.width(), size.height());
    return painter.end();
}

bool TChartPrinter::toPrinter(QCustomPlot& chart, const QString& printerName, QString* error) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        return fail(error, QStringLiteral("printer \"%1\" not found").arg(printerName));
    QPrinter printer(info, QPrinter::HighResolution);
    // Replaces the resolution that HighResolution mode chose, so device units per inch match
    // kChartResolution.
    printer.setResolution(kChartResolution);
    printer.setDocName(chart.objectName());
    printer.setPageLayout(chartPageLayout());
    if (!drawOnPage(chart, printer))
        return fail(error, QStringLiteral("printer \"%1\" did not take the job").arg(printerName));
    return true;
}

bool TChartPrinter::toPdf(QCustomPlot& chart, QByteArray& out, QString* error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kChartResolution);
        writer.setTitle(chart.objectName());
        writer.setCreator(QStringLiteral("Varsolo"));
        writer.setPageLayout(chartPageLayout());
        if (!drawOnPage(chart, writer))
            return fail(error, QStringLiteral("cannot draw the PDF page"));
    }
    out = std::move(bytes);
    return true;
}
