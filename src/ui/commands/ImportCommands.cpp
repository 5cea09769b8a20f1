/*
 * Two import commands: converting a platform performance file into a position file on the calling
 * thread, and importing a chart's system positions from the running trading platform on a worker
 * thread. The platform import is watched through m_import; importDone runs when it finishes,
 * clears m_importing and emits importFinished. A second platform import is refused while one runs,
 * and the destructor waits for a running one.
 */
#include "ui/commands/ImportCommands.h"

#include <QtConcurrent/QtConcurrentRun>

#include "engine/PlatformLink.h"
#include "platformfiles/PerformanceFileImport.h"
#include "settings/ControlNames.h"
#include "settings/SettingsForm.h"
#include "ui/commands/FilePickers.h"
#include "ui/dialogs/ChartIndicatorSelectorForm.h"
#include "ui/support/DirectoryControl.h"
#include "ui/support/GeneralUtilities.h"

TImportCommands::TImportCommands(QWidget* window, const TSettingsForm& form, TFilePickers& pickers,
                                 TPlatformLink& platform, TChartIndicatorSelectorForm& selector)
    : TWindowCommands(window),
      m_form(form),
      m_pickers(pickers),
      m_platform(platform),
      m_selector(selector) {
    // Connected once; each later import reuses the same watcher through setFuture.
    connect(&m_import, &QFutureWatcher<TChartSystemImport::Result>::finished, this,
            &TImportCommands::importDone);
}

TImportCommands::~TImportCommands() { waitForImport(); }

void TImportCommands::waitForImport() {
    // Disconnecting first keeps a finishing import from calling importDone and showing a message
    // while the object is destroyed.
    m_import.disconnect(this);
    // Blocks until the worker returns, because its lambda holds a reference to the platform link.
    m_import.waitForFinished();
}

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
    if (source.isEmpty()) return;
    const QString target = m_pickers.runSaveDialog(
        QStringLiteral("Save Position Data As"),
        dirs.BuildPath(TDirectoryControl::DataBase, {QStringLiteral("Positions")}), QString());
    if (target.isEmpty()) return;
    // Runs to the end before the command returns.
    const TPerformanceFileImport::Result result = TPerformanceFileImport::run(source, target);
    if (!result.ok) {
        // Failures are shown as information; success shows nothing.
        AVMessageDlg(result.message, MessageKind::Information, MsgButton::Abort, owner());
    }
}

// The selector starts from the data source's chart and system, which the import leaves as they
// are. The save dialog does not ask before replacing a file.
void TImportCommands::ImportCorvantisChartSystemPositionsData1Click() {
    // A click while an import runs is ignored without a message.
    if (importing()) return;
    if (!m_platform.isCorvantisRunning()) {
        AVMessageDlg(QLatin1String(TChartSystemImport::NotRunning), MessageKind::Information,
                     MsgButton::Cancel, owner());
        return;
    }
    m_selector.SetChart(m_form.controlText(Ctl::Edit_Chart));
    m_selector.SetSystem(m_form.controlText(Ctl::Edit_System));
    m_selector.setReportNotRunning(true);
    if (m_selector.ShowSelector(owner()) == MsgResult::Cancel) return;
    // Copied into locals so the worker gets its own values and never reads the selector.
    const QString chart = m_selector.SelectedChart();
    const QString system = m_selector.SelectedSystem();

    const QString target =
        m_pickers.runSaveDialog(QStringLiteral("Save Position Data As"),
                                TDirectoryControl::Instance().BuildPath(
                                    TDirectoryControl::DataBase, {QStringLiteral("Positions")}),
                                QString());
    if (target.isEmpty()) return;
    // Only the platform is captured by reference; chart, system and target are copied into the
    // lambda.
    TPlatformLink& platform = m_platform;
    // Set before the future starts, so importing() is already true when control returns to the
    // event loop.
    m_importing = true;
    m_import.setFuture(QtConcurrent::run([&platform, chart, system, target] {
        return TChartSystemImport::run(platform, chart, system, target);
    }));
}

void TImportCommands::importDone() {
    // The result is ready here because the watcher has signalled finished.
    const TChartSystemImport::Result result = m_import.result();
    m_importing = false;
    if (!result.ok)
        AVMessageDlg(result.message, MessageKind::Information, MsgButton::Abort, owner());
    // Emitted after failures too, once the message has closed.
    Q_EMIT importFinished();
}
