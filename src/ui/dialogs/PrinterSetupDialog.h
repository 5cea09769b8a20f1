#pragma once
// The "Printer Setup" dialog: picks the printer later prints go to, among the system's printers
// and "Print to PDF file". It shows the choice it is given and changes nothing itself; the
// caller reads choice() after the dialog is accepted.
#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;

class TPrinterSetupDialog : public QDialog {
    Q_OBJECT
  public:
    struct Choice {
        bool pdfFile = false;
        QString printer;  // a system printer's name when pdfFile is false
        bool isSet() const { return pdfFile || !printer.isEmpty(); }
    };

    static QString pdfEntryText();  // "Print to PDF file"

    // printers in the system's order; defaultPrinter marks one of them (may be empty). Without a
    // current choice the default printer, else the first entry, is shown selected.
    TPrinterSetupDialog(const QStringList& printers, const QString& defaultPrinter,
                        const Choice& current, QWidget* parent = nullptr);

    Choice choice() const;
    QComboBox* printerList() const { return m_list; }

  private:
    QComboBox* m_list = nullptr;
    QStringList m_printers;
};
