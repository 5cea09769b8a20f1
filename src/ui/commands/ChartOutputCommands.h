#pragma once
// Output of the chart in front: print it on one page (menu and button), choose the printer
// ("Printer Setup ..."), copy it to the clipboard (menu and button) and save it as a BMP, PNG or
// GIF picture. Copies and pictures carry the footer "Chart created with Varsolo"; prints do
// not. Messages, questions and dialogs open over the window. A saved picture replaces an older
// file only once it is wholly written; a failed save says so and leaves the old file as it was.
#include <QString>
#include <QStringList>
#include <functional>

#include "ui/charts/ChartInteraction.h"
#include "ui/commands/WindowCommands.h"
#include "ui/dialogs/PrinterSetupDialog.h"

class QCustomPlot;
class TFilePickers;

class TChartOutputCommands : public TWindowCommands {
    Q_OBJECT
  public:
    struct SystemPrinters {
        QStringList names;
        QString defaultName;  // empty when the system has no default printer
    };
    using PrinterCatalog = std::function<SystemPrinters()>;
    // Runs the prepared set-up dialog; true when the user accepted it. Tests answer in place of
    // a person, as they do with the file pickers' runner.
    using PrinterSetupRunner = std::function<bool(TPrinterSetupDialog&)>;

    // pickers holds the window's shared save dialog; it must outlive the commands.
    TChartOutputCommands(QWidget* window, TFilePickers& pickers);

    // The first chart among page's own children, in the order they were made; nullptr for none.
    static QCustomPlot* FindChartOnPage(const QWidget* page);

    void PrintActiveChart();
    void CopyActiveChart();
    // Renders chart with footer and puts it on the clipboard; a chart with no area copies nothing.
    void CopyChartImage(QCustomPlot& chart, const QString& footer);
    // With ask, the save dialog chooses name and format and fileName is ignored; without, the
    // picture goes to fileName as if the GIF entry had been chosen. True when written.
    bool SaveChartImage(const QString& title, QCustomPlot& chart, const QString& fileName, bool ask,
                        const QString& footer);

    // The charts' context menu commands: these commands on the chart in front, and a CSV
    // export asked for with the shared save dialog, its failure shown as a message.
    TChartInteraction::Commands interactionCommands();

    const TPrinterSetupDialog::Choice& printerChoice() const { return m_printer; }
    void setPrinterCatalog(PrinterCatalog catalog);
    void setPrinterSetupRunner(PrinterSetupRunner runner);

  public Q_SLOTS:
    void Button_PrintClick();
    void PrinterSetup1Click();
    void Button_Copy2ClipboardClick();
    void SaveChartAs1Click();

  private:
    QWidget* activePage() const;
    void inform(const QString& text) const;
    void printToPdf(QCustomPlot& chart);

    TFilePickers& m_pickers;
    TPrinterSetupDialog::Choice m_printer;  // nothing chosen: the system's default printer
    PrinterCatalog m_catalog;
    PrinterSetupRunner m_setupRunner;
};
