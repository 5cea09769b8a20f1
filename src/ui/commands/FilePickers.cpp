/*
 * Owns two Qt file dialogs, one for opening and one for saving, made on first use with the window
 * as parent and reused for every request. Each run method resets title, filter, folder and file
 * before running the dialog through run(), which hands it to an installed runner or executes it
 * modally. The two Browse slots split the edit's text into folder and name, fall back to a default
 * folder when that folder is missing, and write a picked path back into the edit.
 */
#include "ui/commands/FilePickers.h"

#include <QDir>

#include "settings/ControlNames.h"
#include "settings/SettingsForm.h"
#include "ui/support/DirectoryControl.h"

namespace {
// Splits "folder/name" at its last "/": the folder without trailing "/" (the root stays "/")
// and the name.
void splitPath(const QString& path, QString& folder, QString& name) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // No slash: "pos.txt" gives folder "" and name "pos.txt", which the Browse slots treat as a
    // missing folder.
    if (slash < 0) {
        folder.clear();
        name = path;
        return;
    }
    // "/a.txt" gives "/" and "a.txt"; "C:/data/x.txt" gives "C:/data" and "x.txt".
    folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    name = path.mid(slash + 1);
}
}  // namespace

TFilePickers::TFilePickers(QWidget* window, TSettingsForm& form)
    : TWindowCommands(window), m_form(form) {}

void TFilePickers::setFileDialogRunner(FileDialogRunner runner) {
    m_fileDialogRunner = std::move(runner);
}

QString TFilePickers::run(QFileDialog& dialog) {
    // The dialog is fully prepared before the runner gets it, so a runner sees the title, folder
    // and filters a person would.
    if (m_fileDialogRunner) return m_fileDialogRunner(dialog);
    if (dialog.exec() != QDialog::Accepted) return {};
    // value(0) gives "" when nothing was selected.
    return dialog.selectedFiles().value(0);
}

QString TFilePickers::runFileDialog(const QString& title, const QString& folder,
                                    const QString& fileName, QFileDialog::FileMode mode) {
    // Made once and reused, so each setting carries over to the next use unless reset below.
    if (m_openDialog == nullptr) {
        m_openDialog = new QFileDialog(owner());
        m_openDialog->setObjectName(Ctl::OpenDialog1);
        m_openDialog->setAcceptMode(QFileDialog::AcceptOpen);
    }
    QFileDialog& dlg = *m_openDialog;
    dlg.setFileMode(mode);
    dlg.setWindowTitle(title);
    // Clears any filter left from an earlier use.
    dlg.setNameFilter(QString());
    dlg.setDirectory(folder);
    dlg.selectFile(fileName);
    return run(dlg);
}

QFileDialog& TFilePickers::saveDialog() {
    if (m_saveDialog == nullptr) {
        m_saveDialog = new QFileDialog(owner());
        m_saveDialog->setObjectName(Ctl::SaveDialog1);
        m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
        m_saveDialog->setFileMode(QFileDialog::AnyFile);
        // No overwrite question here; the chart output commands ask through ConfirmFileWrite after
        // the dialog instead.
        m_saveDialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    }
    return *m_saveDialog;
}

QString TFilePickers::runSaveDialog(const QString& title, const QString& folder,
                                    const QString& fileName) {
    QFileDialog& dlg = saveDialog();
    dlg.setWindowTitle(title);
    dlg.setNameFilter(QString());
    // Without a default suffix names come back as typed; callers add extensions themselves.
    dlg.setDefaultSuffix(QString());
    dlg.setDirectory(folder);
    dlg.selectFile(fileName);
    return run(dlg);
}

QString TFilePickers::runFilteredSaveDialog(const QString& title, const QStringList& filters,
                                            int& entry) {
    QFileDialog& dlg = saveDialog();
    dlg.setWindowTitle(title);
    dlg.setNameFilters(filters);
    dlg.setDefaultSuffix(QString());
    // An entry outside the list gives an empty string, which selects no filter.
    dlg.selectNameFilter(filters.value(entry));
    const QString chosen = run(dlg);
    // Read also after a cancel; -1 when the selected filter is not in the list.
    entry = static_cast<int>(filters.indexOf(dlg.selectedNameFilter()));
    return chosen;
}

void TFilePickers::Button_BrowseFileClick() {
    QString folder;
    QString name;
    splitPath(m_form.controlText(Ctl::Edit_PosFile), folder, name);
    // The Positions folder under the data base is used when the edit has no folder or its folder
    // no longer exists.
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = TDirectoryControl::Instance().BuildPath(TDirectoryControl::DataBase,
                                                         {QStringLiteral("Positions")});
    }
    const QString picked = runFileDialog(QStringLiteral("Open Position Text File"), folder, name);
    if (!picked.isEmpty()) m_form.setControlText(Ctl::Edit_PosFile, picked);
}

void TFilePickers::Button_BrowsePerformanceClick() {
    QString folder;
    QString name;
    splitPath(m_form.controlText(Ctl::Edit_SysPerformance), folder, name);
    if (folder.isEmpty() || !QDir(folder).exists()) {
        const TDirectoryControl& dirs = TDirectoryControl::Instance();
        const QString data = dirs.DataFolder();
        // The program folder is the fallback when the data folder is unset or missing.
        folder = !data.isEmpty() && QDir(data).exists() ? data : dirs.ProgramFolder();
    }
    const QString picked =
        runFileDialog(QStringLiteral("Open System Performance File"), folder, name);
    if (!picked.isEmpty()) m_form.setControlText(Ctl::Edit_SysPerformance, picked);
}
