#pragma once
// The positions text file: one return per line, regional decimal separator.
// Neither function shows anything or throws; both report failure by returning false.
#include <QString>

#include "common/MyDoubleList.h"

class TPositionsTextFile {
  public:
    // Reads every readable line in file order; unreadable lines are skipped. False when the
    // file cannot be opened or read; positions is then left untouched.
    static bool load(const QString& fileName, MyDoubleList& positions);
    // Writes one value per line, CR LF ended, atomically: a failed write leaves any existing
    // file as it was. An empty list writes a zero-byte file.
    static bool save(const QString& fileName, const MyDoubleList& positions);

    // The same with a given decimal separator instead of the regional one.
    static bool load(const QString& fileName, MyDoubleList& positions, QChar decimalSeparator);
    static bool save(const QString& fileName, const MyDoubleList& positions,
                     QChar decimalSeparator);

    // The whole file text as save writes it (CR LF ended lines, 8-bit local encoding).
    static QByteArray toText(const MyDoubleList& positions, QChar decimalSeparator);

    // The writer's notation (15 significant digits) and the reader's, with the given separator.
    // parseValue trims codes <= 32 first; false for anything that is not one number.
    static QString formatValue(double value, QChar decimalSeparator);
    static bool parseValue(QStringView text, QChar decimalSeparator, double& value);
};
