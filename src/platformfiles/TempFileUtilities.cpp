#include "TempFileUtilities.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/TimestampedName.h"

QString TTempFileUtilities::getTempFolder() {
    QString folder = QDir::tempPath();  // empty when the folder does not exist
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

bool TTempFileUtilities::createTempFileName(QString& name) {
    return createTimestampedFile(getTempFolder(), QStringLiteral("Corvantis_tmp"), QString(), name);
}

bool TTempFileUtilities::createTimestampedFile(const QString& folder, const QString& prefix,
                                               const QString& extension, QString& name) {
    name.clear();
    if (folder.isEmpty()) return false;
    name = TTimestampedName::firstClaimed(
        folder, prefix, extension, QDateTime::currentDateTime(), [](const QString& candidate) {
            if (QFileInfo::exists(candidate)) return false;
            QFile file(candidate);
            return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        });
    return !name.isEmpty();
}
