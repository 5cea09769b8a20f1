/*
 * Holds the program folder and the documents folder given at construction, derives the data folder
 * from the documents folder and a sub-path, and joins parts onto either base; Instance shares one
 * object built from the running program's folders.
 */
#include "ui/support/DirectoryControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

TDirectoryControl::TDirectoryControl()
    : TDirectoryControl(QCoreApplication::applicationDirPath(),
                        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) {}

TDirectoryControl::TDirectoryControl(const QString& programFolder, const QString& documentsFolder)
    : m_programFolder(programFolder), m_documentsFolder(documentsFolder) {}

TDirectoryControl& TDirectoryControl::Instance() {
    static TDirectoryControl instance;
    return instance;
}

void TDirectoryControl::SetDataSubPath(const QString& relativePath) {
    m_dataSubPath = relativePath;
    m_dataSubPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A blank sub-path is still stored but leaves the data folder as it was, so the data folder
    // stays empty when no sub-path was ever set.
    if (m_dataSubPath.trimmed().isEmpty()) return;
    // Without a documents folder the home folder holds the data; the root is not writable.
    QString base = m_documentsFolder.isEmpty() ? QDir::homePath() : m_documentsFolder;
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    // For example, documents "/home/u/Documents" and sub-path "A\B" give "/home/u/Documents/A/B".
    m_dataFolder = base + m_dataSubPath;
}

void TDirectoryControl::SetDocumentsFolder(const QString& documentsFolder) {
    m_documentsFolder = documentsFolder;
    // The data folder is derived again only while a non-blank sub-path is held.
    if (!m_dataSubPath.trimmed().isEmpty()) SetDataSubPath(m_dataSubPath);
}

QString TDirectoryControl::BuildPath(int base, const QStringList& parts) const {
    QString path;
    if (base == ProgramBase)
        path = m_programFolder;
    else if (base == DataBase)
        path = m_dataFolder;
    for (const QString& part : parts) {
        if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
        path += part;
    }
    return path;
}
