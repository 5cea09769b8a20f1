/*
 * Slots for the Tool menu's imports. The conversion asks for a source file, starting from the text
 * of the performance edit, and then for a target under the data base's Positions folder. It then
 * runs TPerformanceFileImport on the two paths.
 */
#include "ImportCommands.h"

#include "DirectoryControl.h"
#include "FilePickers.h"
#include "GeneralUtilities.h"
#include "platformfiles/PerformanceFileImport.h"
#include "settings/ControlNames.h"
#include "settings/SettingsForm.h"

TImportCommands::TImportCommands(QWidget* window, const TSettingsForm& form, TFilePickers& pickers)
    : TWindowCommands(window), m_form(form), m_pickers(pickers) {}

// Starts where the performance edit points; the data source settings are left as they are
// and a successful import says nothing.
void TImportCommands::ConvertCorvantisSystemPerformanceFile1Click() {
    const QString editText = m_form.controlText(Ctl::Edit_SysPerformance);
    const TDirectoryControl& dirs = TDirectoryControl::Instance();
    const QString source = m_pickers.runFileDialog(
        QStringLiteral("Import System Performance File"),
        TPerformanceFileImport::sourceDialogFolder(editText, dirs.DataFolder(),
                                                   dirs.ProgramFolder()),
        TPerformanceFileImport::sourceDialogFileName(editText), QFileDialog::AnyFile);
    // An empty path means the dialog was cancelled, so nothing is imported.
    if (source.isEmpty()) return;
    const QString target = m_pickers.runSaveDialog(
        QStringLiteral("Save Position Data As"),
        dirs.BuildPath(TDirectoryControl::DataBase, {QStringLiteral("Positions")}), QString());
    if (target.isEmpty()) return;
    const TPerformanceFileImport::Result result = TPerformanceFileImport::run(source, target);
    // Only a failure is reported, with the import's own message.
    if (!result.ok) {
        AVMessageDlg(result.message, MessageKind::Information, MsgButton::Abort, owner());
    }
}

// Only calls the inherited notAvailableYet().
void TImportCommands::ImportCorvantisChartSystemPositionsData1Click() { notAvailableYet(); }
