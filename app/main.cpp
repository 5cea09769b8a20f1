// The Varsolo window program: sets up the data folder, installs the sample positions at the
// first start and runs the main window until it closes.
#include <QApplication>
#include <QtGlobal>
#include <exception>

#include "ui/AVMessageDlgForm.h"
#include "ui/DirectoryControl.h"
#include "ui/MonteCarloForm.h"
#include "ui/SamplePositions.h"

int main(int argc, char* argv[]) {
    // The icons live in the user-interface library; a static library's resources must be
    // registered by name.
    Q_INIT_RESOURCE(varsolo);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varsolo"));
    try {
        TDirectoryControl& dirs = TDirectoryControl::Instance();
        dirs.SetDataSubPath(QStringLiteral("Ardenvale/Varsolo"));
        InstallSamplePositions(dirs);

        TMonteCarloForm form;
        AVMessageDlgForm();
        form.show();
        return QApplication::exec();
    } catch (const std::exception&) {
        return 1;
    } catch (...) {
        return 1;
    }
}
