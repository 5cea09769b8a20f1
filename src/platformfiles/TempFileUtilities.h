#pragma once
// The temporary folder and the names of the temporary files that inflated containers go to.
#include <QString>

class QFile;

class TTempFileUtilities {
  public:
    // The system's temporary folder, ending in "/"; empty when it does not exist.
    static QString getTempFolder();

    // Picks "<temp folder>/Corvantis_tmp_yymmdd_hhnnss_NN" with the first free counter NN
    // from 01 to 99 and claims it by creating it empty and exclusively, so that two loads
    // running at the same moment never share a file. The caller deletes it. False, with an
    // empty name, when all 99 names are taken or the folder cannot be written.
    static bool createTempFileName(QString& name);

    // Opens file, read and write, on a new temporary file that has no name in the temporary
    // folder (or loses it before this returns where the file system cannot make unnamed
    // files), so that the system deletes it when it is closed or the process ends, however it
    // ends. False, with the folder and the system's reason in error, when it cannot be made.
    static bool openUnnamedTempFile(QFile& file, QString& error);

    // The same in any folder, with the given prefix and extension (empty: none).
    static bool createTimestampedFile(const QString& folder, const QString& prefix,
                                      const QString& extension, QString& name);
};
