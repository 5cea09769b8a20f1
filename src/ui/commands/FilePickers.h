#pragma once
// The window's file pickers: the Browse buttons of the data source page, and the shared open
// and save dialogs other commands ask for a path with. The dialogs are made on first use and
// belong to the window. A cancelled dialog gives "" and changes nothing.
#include <QFileDialog>
#include <QString>
#include <functional>

#include "ui/commands/WindowCommands.h"

class TSettingsForm;

class TFilePickers : public TWindowCommands {
    Q_OBJECT
  public:
    // Runs a prepared file dialog and returns the chosen path, or "" when cancelled.
    // Tests put their own in place so that no dialog waits for a person.
    using FileDialogRunner = std::function<QString(QFileDialog&)>;

    // form holds the edits the Browse buttons fill in; it must outlive the pickers.
    TFilePickers(QWidget* window, TSettingsForm& form);

    void setFileDialogRunner(FileDialogRunner runner);

    // The open dialog ("OpenDialog1") started in folder with fileName selected.
    QString runFileDialog(const QString& title, const QString& folder, const QString& fileName,
                          QFileDialog::FileMode mode = QFileDialog::ExistingFile);
    // The save dialog ("SaveDialog1"); it does not ask before replacing a file.
    QString runSaveDialog(const QString& title, const QString& folder, const QString& fileName);
    // The save dialog with a filter: entry (0-based) selected first, and on return the entry
    // selected when the user confirmed. Folder and file name stay as the last use left them.
    QString runFilteredSaveDialog(const QString& title, const QStringList& filters, int& entry);

  public Q_SLOTS:
    void Button_BrowseFileClick();
    void Button_BrowsePerformanceClick();

  private:
    QString run(QFileDialog& dialog);
    QFileDialog& saveDialog();  // made on first use

    TSettingsForm& m_form;
    QFileDialog* m_openDialog = nullptr;
    QFileDialog* m_saveDialog = nullptr;
    FileDialogRunner m_fileDialogRunner;
};
