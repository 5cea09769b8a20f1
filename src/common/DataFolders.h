#pragma once
// Finds the folders shipped with the programs: "Positions" (the sample files) and "Help" (the
// compiled user guide). Each is taken from beside the executable when it is there (a build
// tree, an unpacked copy), else from ../share/varsolo (an installed prefix: bin/varsolo finds
// share/varsolo/Help). A folder found in neither place gives the path beside the executable,
// so that callers report it missing as before. Only looks; creates nothing.
#include <QString>

class TDataFolders {
  public:
    // programFolder: the folder of the running executable (QCoreApplication::applicationDirPath).
    explicit TDataFolders(const QString& programFolder);

    // The shipped folder of that name, found as above; paths are cleaned ("bin/../share" gives
    // "share") and use "/".
    QString find(const QString& name) const;
    QString positionsFolder() const { return find(QStringLiteral("Positions")); }
    QString helpFolder() const { return find(QStringLiteral("Help")); }

    // Where an installed prefix keeps the shipped folders, relative to its executables' folder.
    static QString installedSubPath() { return QStringLiteral("../share/varsolo"); }

  private:
    QString m_programFolder;
};
