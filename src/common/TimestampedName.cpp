/*
 * Builds each candidate from one stem (folder, prefix, local time) plus a two-digit counter and
 * offers the candidates in order to the caller's claim. It returns the first one accepted, or an
 * empty string after MaxCounter refusals; no file is touched here.
 */
#include "TimestampedName.h"

namespace {

QString stem(const QString& folder, const QString& prefix, const QDateTime& when) {
    QString text = folder;
    if (!text.endsWith(QLatin1Char('/'))) text += QLatin1Char('/');
    return text + prefix + QLatin1Char('_') + when.toString(QStringLiteral("yyMMdd_HHmmss")) +
           QLatin1Char('_');
}

QString name(const QString& stem, const QString& extension, int counter) {
    // Counter 7 is padded to "07", so with extension "csv" the name ends in "_07.csv".
    QString text = stem + QStringLiteral("%1").arg(counter, 2, 10, QLatin1Char('0'));
    if (!extension.isEmpty()) text += QLatin1Char('.') + extension;
    return text;
}

}  // namespace

QString TTimestampedName::firstClaimed(const QString& folder, const QString& prefix,
                                       const QString& extension, const QDateTime& when,
                                       const std::function<bool(const QString&)>& claim) {
    const QString common = stem(folder, prefix, when);
    for (int counter = 1; counter <= MaxCounter; ++counter) {
        QString candidate = name(common, extension, counter);
        if (claim(candidate)) return candidate;
    }
    return QString();
}
