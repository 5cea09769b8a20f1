#pragma once
// The positions text file: one return per line, regional decimal separator.
// Neither function shows anything or throws; both report failure by returning false.
#include <QString>

#include "engine/MyDoubleList.h"

class TPositionsTextFile {
public:
    // Reads every readable line in file order; unreadable lines are skipped. False when the
    // file cannot be opened or read; positions is then left untouched.
    static bool load(const QString& fileName, MyDoubleList& positions);
    // Writes one value per line, CR LF ended, atomically: a failed write leaves any existing
    // file as it was.
    static bool save(const QString& fileName, const MyDoubleList& positions);

    // The writer's notation (15 significant digits) and the reader's, with the given separator.
    static QString formatValue(double value, QChar decimalSeparator);
    static bool parseValue(QStringView text, QChar decimalSeparator, double& value);
};
