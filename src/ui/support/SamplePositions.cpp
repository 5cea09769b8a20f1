/*
 * Copies the shipped positions folder into the data folder once, when the data folder has none
 * yet.
 */
#include "ui/support/SamplePositions.h"

#include <QDir>
#include <QFileInfo>

#include "common/DataFolders.h"
#include "ui/support/DirectoryControl.h"
#include "ui/support/GeneralUtilities.h"

bool InstallSamplePositions(const TDirectoryControl& dirs) {
    const QString target =
        dirs.BuildPath(TDirectoryControl::DataBase, {QStringLiteral("Positions")});
    const QString source = TDataFolders(dirs.ProgramFolder()).positionsFolder();
    // The empty data folder is tested first because BuildPath would then give "/Positions" and
    // look at the root.
    if (dirs.DataFolder().isEmpty() || QFileInfo::exists(target)) return false;
    if (!QFileInfo(source).isDir()) return false;
    bool overwriteAll = true;
    bool skipAll = false;
    bool stop = false;
    CopyFolder(source, target, overwriteAll, skipAll, stop, nullptr, nullptr, nullptr);
    return true;
}
