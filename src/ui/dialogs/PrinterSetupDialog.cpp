/*
 * Offers the system's printers in a combo box, marking the default with a suffix, and adds a final
 * "Print to PDF file" entry whose index equals the printer count. The constructor selects an entry
 * from the given choice. choice() maps the selected index back through the stored list of names
 * rather than the displayed text, so the default suffix never reaches the result.
 */
#include "ui/dialogs/PrinterSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "settings/ControlNames.h"

namespace {
constexpr const char* kDefaultSuffix = "  (default)";
}

QString TPrinterSetupDialog::pdfEntryText() { return QStringLiteral("Print to PDF file"); }

TPrinterSetupDialog::TPrinterSetupDialog(const QStringList& printers, const QString& defaultPrinter,
                                         const Choice& current, QWidget* parent)
    : QDialog(parent), m_printers(printers) {
    setObjectName(Ctl::PrinterSetupDialog1);
    setWindowTitle(QStringLiteral("Printer Setup"));

    m_list = new QComboBox(this);
    for (const QString& p : printers)
        m_list->addItem(p == defaultPrinter ? p + QLatin1String(kDefaultSuffix) : p);
    m_list->addItem(pdfEntryText());

    // Tried in order: PDF when the current choice is PDF, then the current printer if it is still
    // listed, then the default, then index 0. With printers {A,B}, default B and a current printer
    // "C" that is gone, index 1 is chosen. With no printers, index 0 is the PDF entry.
    int selected = 0;
    if (current.pdfFile) {
        selected = static_cast<int>(printers.size());
    } else if (!current.printer.isEmpty() && printers.contains(current.printer)) {
        selected = static_cast<int>(printers.indexOf(current.printer));
    } else if (printers.contains(defaultPrinter)) {
        selected = static_cast<int>(printers.indexOf(defaultPrinter));
    }
    m_list->setCurrentIndex(selected);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Printer:"), m_list);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // The note appears only when the list holds nothing but the PDF entry.
    if (printers.isEmpty()) {
        auto* note = new QLabel(
            QStringLiteral("No printer is installed on this system; charts can be printed to a "
                           "PDF file."),
            this);
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

TPrinterSetupDialog::Choice TPrinterSetupDialog::choice() const {
    const int index = m_list->currentIndex();
    // -1 only when the combo is empty; this returns an unset Choice.
    if (index < 0) return {};
    // Any index at or past the printer count is the PDF entry.
    if (index >= m_printers.size()) return {true, QString()};
    return {false, m_printers[index]};
}
