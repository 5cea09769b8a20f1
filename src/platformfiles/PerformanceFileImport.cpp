/*
 * Runs the import by chaining the closed-position extractor and the positions text writer, turning
 * each failure into the import's message and detail. It also derives where the source open dialog
 * starts and what file name it shows from the edit's text.
 */
#include "PerformanceFileImport.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "ClosedPositionExtractor.h"
#include "PositionsTextFile.h"

namespace {

// Splits at the last "/" (or "\", which the platform's own paths use).
qsizetype lastSeparator(const QString& path) {
    // lastIndexOf gives -1 for a missing separator, so the result is -1 only when neither occurs.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

}  // namespace

TPerformanceFileImport::Result TPerformanceFileImport::run(const QString& sourceFile,
                                                           const QString& targetFile) {
    MyDoubleList positions;
    double days = 0;
    TClosedPositionExtractor::Failure failure;
    if (!TClosedPositionExtractor::extractClosedPositions(sourceFile, positions, days, failure)) {
        // A temporary-file failure shows the system's reason as the message itself, with no
        // detail.
        if (failure.temporaryFile) return {false, failure.reason, {}};
        return {false, QString::fromLatin1(ReadError), failure.reason};
    }
    // Reached only after a successful read, so a bad source never touches target.
    if (!TPositionsTextFile::save(targetFile, positions))
        return {false, QString::fromLatin1(WriteError), {}};
    return {};
}

QString TPerformanceFileImport::sourceDialogFolder(const QString& editText,
                                                   const QString& dataFolder,
                                                   const QString& programFolder) {
    const qsizetype cut = lastSeparator(editText);
    // Keeps the trailing separator: "C:\data\a.txt" gives "C:\data\".
    const QString folder = cut >= 0 ? editText.left(cut + 1) : QString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    if (!dataFolder.isEmpty() && QFileInfo(dataFolder).isDir()) return dataFolder;
    return programFolder;
}

QString TPerformanceFileImport::sourceDialogFileName(const QString& editText) {
    // With no separator, -1 + 1 = 0 returns the whole text.
    return editText.mid(lastSeparator(editText) + 1);
}
