#pragma once
// Knows the program's folder and the per-user data folder and joins paths under them. Paths use
// "/" and carry no trailing "/" (except the root "/").
#include <QString>
#include <QStringList>

class TDirectoryControl {
  public:
    enum Base { ProgramBase = 0, DataBase = 1 };

    // Reads the folder of the running program and the user's documents folder (a QApplication
    // or QCoreApplication must exist).
    TDirectoryControl();
    TDirectoryControl(const QString& programFolder, const QString& documentsFolder);

    // The program's single instance, created on first use.
    static TDirectoryControl& Instance();

    const QString& ProgramFolder() const { return m_programFolder; }
    const QString& DocumentsFolder() const { return m_documentsFolder; }
    const QString& DataFolder() const { return m_dataFolder; }

    // DataFolder becomes DocumentsFolder/relativePath unless relativePath is blank. With no
    // documents folder the home folder stands in for it.
    void SetDataSubPath(const QString& relativePath);

    // Lets tests point the documents folder elsewhere; DataFolder follows on the next
    // SetDataSubPath (or now, when a sub-path was already set).
    void SetDocumentsFolder(const QString& documentsFolder);

    // The base folder (ProgramBase, DataBase; any other value gives "") followed by each part,
    // joined with "/" unless the path so far already ends in one.
    QString BuildPath(int base, const QStringList& parts = {}) const;

  private:
    QString m_programFolder;
    QString m_documentsFolder;
    QString m_dataSubPath;
    QString m_dataFolder;
};
