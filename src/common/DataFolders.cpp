/*
 * Looks up a shipped folder at two paths under the program folder, beside the executable first and
 * then under the installed sub-path, and returns the first that is an existing folder.
 */
#include "DataFolders.h"

#include <QDir>
#include <QFileInfo>

TDataFolders::TDataFolders(const QString& programFolder) : m_programFolder(programFolder) {}

QString TDataFolders::find(const QString& name) const {
    const QString beside = QDir::cleanPath(m_programFolder + QLatin1Char('/') + name);
    if (QFileInfo(beside).isDir()) return beside;
    const QString installed = QDir::cleanPath(m_programFolder + QLatin1Char('/') +
                                              installedSubPath() + QLatin1Char('/') + name);
    // The installed path wins only when it exists; otherwise the beside path is returned even
    // though it is missing.
    return QFileInfo(installed).isDir() ? installed : beside;
}
