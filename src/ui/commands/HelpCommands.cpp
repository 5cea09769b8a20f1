/*
 * Opens a Qt help collection in a help window kept between calls and rebuilt only when a different
 * help folder is asked for. Both the collection and the compressed help file must exist before a
 * window is made. The collection is opened from the user's copy when THelpWindow can make one,
 * else from the help folder itself.
 */
#include "ui/commands/HelpCommands.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "common/DataFolders.h"
#include "ui/dialogs/HelpWindow.h"
#include "ui/dialogs/MonteCarloAboutForm.h"
#include "ui/support/DirectoryControl.h"
#include "ui/support/GeneralUtilities.h"

THelpCommands::THelpCommands(QWidget* window) : TWindowCommands(window) {}

THelpCommands::~THelpCommands() = default;

QString THelpCommands::ProgramHelpFolder() {
    return TDataFolders(TDirectoryControl::Instance().ProgramFolder()).helpFolder();
}

QString THelpCommands::UserHelpFolder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Without a writable cache location the result is empty and ShowHelp passes an empty work
    // folder to UserCollection.
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/Help");
}

void THelpCommands::ShowHelp(const QString& helpFolder, const QString& workFolder) {
    const QString collection = helpFolder + QStringLiteral("/help.qhc");
    if (!QFileInfo(collection).isFile() ||
        !QFileInfo(helpFolder + QStringLiteral("/help.qch")).isFile()) {
        AVMessageDlg(QStringLiteral("Help file not found"), MessageKind::Error, MsgButton::Abort,
                     owner());
        return;
    }
    if (!m_window || m_windowFolder != helpFolder) {
        // The old window is dropped before the new one is made, so after a failed open the next
        // call tries again.
        m_window.reset();
        const QString copy = THelpWindow::UserCollection(helpFolder, workFolder);
        // An empty copy path falls back to the installed collection.
        auto window = std::make_unique<THelpWindow>(copy.isEmpty() ? collection : copy);
        if (!window->isReady()) {
            AVMessageDlg(QStringLiteral("Help file cannot be opened"), MessageKind::Error,
                         MsgButton::Abort, owner());
            return;
        }
        m_window = std::move(window);
        m_windowFolder = helpFolder;
    }
    // Each call shows the start topic, also when the window was already open; raise and
    // activateWindow bring it in front.
    m_window->ShowTopic(THelpWindow::StartContext);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void THelpCommands::Content1Click() { ShowHelp(ProgramHelpFolder(), UserHelpFolder()); }

void THelpCommands::ArdenvaleHomePage1Click() { TMonteCarloAboutForm::OpenHomePage(); }

void THelpCommands::About1Click() { MonteCarloAboutForm().ShowAbout(owner()); }
