// The Varsolo window program: sets up the data folder, installs the sample positions at the
// first start and runs the main window until it closes.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QtGlobal>
#include <cstdio>
#include <exception>

#include "lookandfeel/asXPThemeSupportTool.h"
#include "ui/dialogs/AVMessageDlgForm.h"
#include "ui/dialogs/MonteCarloAboutForm.h"
#include "ui/support/DirectoryControl.h"
#include "ui/support/GeneralUtilities.h"
#include "ui/support/SamplePositions.h"
#include "ui/window/MonteCarloForm.h"

namespace {
// Anything thrown out of the window ends the program with a message, on screen and on stderr,
// never silently.
int startFailed(const QString& reason) {
    const QString text =
        QStringLiteral("Varsolo stopped because of an unexpected error: %1").arg(reason);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    QMessageBox::critical(nullptr, QStringLiteral("Varsolo"), text);
    return 1;
}
}  // namespace

int main(int argc, char* argv[]) {
    // The icons live in the user-interface library; a static library's resources must be
    // registered by name.
    Q_INIT_RESOURCE(varsolo);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varsolo"));
    // The desktop entry's id; the installed icon theme's icon of that name, else the built-in one.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.varsolo.Varsolo"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.varsolo.Varsolo"),
                                                 LoadIconResource(QStringLiteral("ICON_VARSOLO"))));
    try {
        TasXPThemeSupportTool::Instance().StartTheming();
        TDirectoryControl& dirs = TDirectoryControl::Instance();
        dirs.SetDataSubPath(QStringLiteral("Ardenvale/Varsolo"));
        InstallSamplePositions(dirs);

        TMonteCarloForm form;
        AVMessageDlgForm();
        MonteCarloAboutForm();
        form.show();
        return QApplication::exec();
    } catch (const std::exception& e) {
        return startFailed(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return startFailed(QStringLiteral("unknown error"));
    }
}
