#include "TempFileUtilities.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd_HHmmss"));
    const QString tail = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    QString base = folder;
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    for (int counter = 1; counter <= 99; ++counter) {
        const QString candidate = base + prefix + QLatin1Char('_') + stamp + QLatin1Char('_') +
                                  QStringLiteral("%1").arg(counter, 2, 10, QLatin1Char('0')) + tail;
        if (QFileInfo::exists(candidate)) continue;
        QFile file(candidate);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            name = candidate;
            return true;
        }
    }
    return false;
}
