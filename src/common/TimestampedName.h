#pragma once
// File names stamped with a local time and a counter: folder/prefix_yyMMdd_HHmmss_NN[.ext]
// with NN from 01 to 99. Touches no file itself: the caller's claim decides whether a name is
// free (and may create the file to take it).
#include <QDateTime>
#include <QString>
#include <functional>

class TTimestampedName {
  public:
    static constexpr int MaxCounter = 99;

    // The first name, counting from 01, that claim accepts; empty when it refuses all of them.
    // folder may end in "/" or not; an empty extension adds no dot.
    static QString firstClaimed(const QString& folder, const QString& prefix,
                                const QString& extension, const QDateTime& when,
                                const std::function<bool(const QString&)>& claim);
};
