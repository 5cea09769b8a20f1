/*
 * Finds the chart on the current tab of the results page and sends it to a printer, a PDF file,
 * the clipboard or a picture file, reporting each refusal or failure in a message over the window.
 * The printer chosen in the set-up dialog is kept in m_printer and read by each later print. The
 * printer list comes from a replaceable catalog and the set-up dialog from a replaceable runner.
 * Save and PDF paths come from the shared save dialog of TFilePickers and are confirmed before the
 * bytes, built wholly in memory, are handed to TSafeFile. interactionCommands wraps the same
 * actions as callbacks for the chart's context menu.
 */
#include "ui/commands/ChartOutputCommands.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinterInfo>
#include <QTabWidget>

#include "common/SafeFile.h"
#include "settings/ControlNames.h"
#include "ui/charts/ChartPicture.h"
#include "ui/charts/ChartPrinter.h"
#include "ui/charts/QCustomPlotInclude.h"
#include "ui/commands/FilePickers.h"
#include "ui/support/GeneralUtilities.h"

namespace {
// The default catalog asks Qt for the printer names and the default printer on each call, so
// printers added while the program runs are seen.
TChartOutputCommands::SystemPrinters systemPrinters() {
    return {QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
}
}  // namespace

TChartOutputCommands::TChartOutputCommands(QWidget* window, TFilePickers& pickers)
    : TWindowCommands(window), m_pickers(pickers), m_catalog(systemPrinters) {}

void TChartOutputCommands::setPrinterCatalog(PrinterCatalog catalog) {
    // Calling an empty std::function throws std::bad_function_call, so an empty catalog restores
    // the system one instead of being stored.
    m_catalog = catalog ? std::move(catalog) : PrinterCatalog(systemPrinters);
}

void TChartOutputCommands::setPrinterSetupRunner(PrinterSetupRunner runner) {
    // An empty runner is allowed; PrinterSetup1Click then runs the dialog modally itself.
    m_setupRunner = std::move(runner);
}

// Only direct children are searched, so a chart placed inside another widget of the page is not
// found.
QCustomPlot* TChartOutputCommands::FindChartOnPage(const QWidget* page) {
    if (page == nullptr) return nullptr;
    for (QObject* child : page->children()) {
        if (auto* chart = qobject_cast<QCustomPlot*>(child)) return chart;
    }
    return nullptr;
}

QWidget* TChartOutputCommands::activePage() const {
    // The results tab widget is looked up by object name each time; without it the page is nullptr
    // and callers report that there is no chart.
    const auto* pages = owner()->findChild<QTabWidget*>(Ctl::PC_SimResults);
    return pages != nullptr ? pages->currentWidget() : nullptr;
}

void TChartOutputCommands::inform(const QString& text) const {
    AVMessageDlg(text, MessageKind::Information, MsgButton::Abort, owner());
}

// ---------------------------------------------------------------------------------------------
// Printing

void TChartOutputCommands::PrinterSetup1Click() {
    // The catalog is asked when the dialog opens, so the dialog lists the printers present now
    // together with the earlier choice.
    const SystemPrinters printers = m_catalog();
    TPrinterSetupDialog dialog(printers.names, printers.defaultName, m_printer, owner());
    const bool accepted =
        m_setupRunner ? m_setupRunner(dialog) : dialog.exec() == QDialog::Accepted;
    // A cancelled dialog keeps the earlier choice.
    if (accepted) m_printer = dialog.choice();
}

void TChartOutputCommands::Button_PrintClick() { PrintActiveChart(); }

void TChartOutputCommands::PrintActiveChart() {
    const QWidget* page = activePage();
    // The setup page gets its own message before any chart is searched for.
    if (page != nullptr && page->objectName() == Ctl::TabSheet_Setup) {
        inform(QStringLiteral("No chart on setting page"));
        return;
    }
    QCustomPlot* chart = FindChartOnPage(page);
    if (chart == nullptr) {
        inform(QStringLiteral("No chart on active page"));
        return;
    }
    // A PDF choice skips the printer list entirely.
    if (m_printer.pdfFile) {
        printToPdf(*chart);
        return;
    }
    const SystemPrinters printers = m_catalog();
    // Without a stored choice the system default is used; an empty name or a printer no longer in
    // the catalog stops the print. Example: choice "Office" while the catalog lists only "Lab"
    // gives "Please select a printer first".
    const QString printer = m_printer.isSet() ? m_printer.printer : printers.defaultName;
    if (printer.isEmpty() || !printers.names.contains(printer)) {
        inform(QStringLiteral("Please select a printer first"));
        return;
    }
    QString error;
    if (!TChartPrinter::toPrinter(*chart, printer, &error))
        AVMessageDlg(QStringLiteral("Chart not printed: ") + error, MessageKind::Error,
                     MsgButton::Abort, owner());
}

void TChartOutputCommands::printToPdf(QCustomPlot& chart) {
    int entry = 0;
    QString path = m_pickers.runFilteredSaveDialog(QStringLiteral("Print to PDF file"),
                                                   {QStringLiteral("PDF files (*.pdf)")}, entry);
    if (path.isEmpty()) return;
    // A name without suffix gets one: "report" becomes "report.pdf", and "report." becomes
    // "report.pdf" without a doubled dot.
    if (QFileInfo(path).suffix().isEmpty())
        path += path.endsWith(QLatin1Char('.')) ? QStringLiteral("pdf") : QStringLiteral(".pdf");
    // Confirmation is asked for the final name, after the suffix is added.
    if (!ConfirmFileWrite(path, true, owner())) return;
    QByteArray pdf;
    QString error;
    // If rendering fails, the write is skipped; the message carries the error text of whichever
    // step failed.
    if (!TChartPrinter::toPdf(chart, pdf, &error) || !TSafeFile::writeAll(path, pdf, &error))
        AVMessageDlg(QStringLiteral("Chart not printed: ") + error, MessageKind::Error,
                     MsgButton::Abort, owner());
}

// ---------------------------------------------------------------------------------------------
// Copying and saving

void TChartOutputCommands::Button_Copy2ClipboardClick() { CopyActiveChart(); }

void TChartOutputCommands::CopyActiveChart() {
    QCustomPlot* chart = FindChartOnPage(activePage());
    if (chart == nullptr) {
        inform(QStringLiteral("No chart on active page"));
        return;
    }
    CopyChartImage(*chart, TChartPicture::footerText());
}

void TChartOutputCommands::CopyChartImage(QCustomPlot& chart, const QString& footer) {
    const QImage picture = TChartPicture::RenderChartBitmap(chart, footer);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A null picture or a missing clipboard leaves the clipboard as it was.
    if (picture.isNull() || clipboard == nullptr) return;
    clipboard->setImage(picture);
}

void TChartOutputCommands::SaveChartAs1Click() {
    QCustomPlot* chart = FindChartOnPage(activePage());
    if (chart == nullptr) {
        inform(QStringLiteral("No chart on active page"));
        return;
    }
    SaveChartImage(QStringLiteral("Save Chart As"), *chart, QString(), true,
                   TChartPicture::footerText());
}

bool TChartOutputCommands::SaveChartImage(const QString& title, QCustomPlot& chart,
                                          const QString& fileName, bool ask,
                                          const QString& footer) {
    QString chosen = fileName;
    // The dialog's 0-based filter index and entry differ by one: entry - 1 preselects the GIF
    // filter, and selected + 1 turns the user's pick back into entry for resolveTarget.
    int entry = static_cast<int>(TChartPicture::Format::Gif);
    if (ask) {
        static const QStringList filters = {QStringLiteral("Bitmap files (*.bmp)"),
                                            QStringLiteral("PNG files (*.PNG)"),
                                            QStringLiteral("GIF files (*.GIF)")};
        int selected = entry - 1;
        chosen = m_pickers.runFilteredSaveDialog(title, filters, selected);
        if (chosen.isEmpty()) return false;
        // A filter not found in the list gives selected -1, so entry becomes 0.
        entry = selected + 1;
    }
    // Reached without the dialog when fileName is empty: nothing is saved.
    if (chosen.isEmpty()) return false;
    // resolveTarget gives the final path and format; confirmation is asked for that path, not for
    // the name as typed.
    const TChartPicture::Target target = TChartPicture::resolveTarget(chosen, entry);
    if (!ConfirmFileWrite(target.path, true, owner())) return false;

    // The picture is complete in memory before the file is touched, and it replaces an older
    // file only once it is wholly written beside it.
    QByteArray bytes;
    // Used as is when rendering gives a null picture, since RenderChartBitmap reports no error
    // text.
    QString error = QStringLiteral("the chart cannot be drawn");
    const QImage picture = TChartPicture::RenderChartBitmap(chart, footer);
    if (picture.isNull() || !TChartPicture::encode(picture, target.format, bytes, &error) ||
        !TSafeFile::writeAll(target.path, bytes, &error)) {
        AVMessageDlg(QStringLiteral("Chart not saved: ") + error, MessageKind::Error,
                     MsgButton::Abort, owner());
        return false;
    }
    return true;
}

TChartInteraction::Commands TChartOutputCommands::interactionCommands() {
    // Each callback captures this, so these commands must outlive whatever holds the callbacks.
    TChartInteraction::Commands c;
    c.copyChart = [this] { CopyActiveChart(); };
    c.saveChart = [this] { SaveChartAs1Click(); };
    c.printChart = [this] { PrintActiveChart(); };
    c.askCsvPath = [this]() -> QString {
        int entry = 0;
        QString path = m_pickers.runFilteredSaveDialog(
            QStringLiteral("Export data as CSV"), {QStringLiteral("CSV files (*.csv)")}, entry);
        if (path.isEmpty()) return {};
        // A name without suffix gets ".csv": "data" becomes "data.csv".
        if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
        // A refused overwrite returns an empty path, the same answer as a cancelled dialog.
        return ConfirmFileWrite(path, true, owner()) ? path : QString();
    };
    c.report = [this](const QString& text) {
        AVMessageDlg(text, MessageKind::Error, MsgButton::Abort, owner());
    };
    return c;
}
