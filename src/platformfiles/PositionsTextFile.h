#pragma once
// The positions text file: one return per line, regional decimal separator.
// Neither function shows anything or throws; both report failure by returning false.
#include <QString>
#include <cstddef>

#include "common/MyDoubleList.h"

class TPositionsTextFile {
  public:
    // What a load met: lines that are not blank, and those of them skipped as not numbers.
    struct ReadCounts {
        std::size_t lines = 0;
        std::size_t skipped = 0;
    };

    // Reads every readable line in file order; unreadable lines are skipped. False when the
    // file cannot be opened or read; positions is then left untouched. A UTF-8 byte-order
    // mark at the start is skipped.
    static bool load(const QString& fileName, MyDoubleList& positions);
    // The same, telling what it met in counts (set on success only).
    static bool load(const QString& fileName, MyDoubleList& positions, ReadCounts& counts);
    // Writes one value per line, CR LF ended, atomically: a failed write leaves any existing
    // file as it was. An empty list writes a zero-byte file.
    static bool save(const QString& fileName, const MyDoubleList& positions);

    // The same with a given decimal separator instead of the regional one.
    static bool load(const QString& fileName, MyDoubleList& positions, QChar decimalSeparator,
                     ReadCounts* counts = nullptr);
    static bool save(const QString& fileName, const MyDoubleList& positions,
                     QChar decimalSeparator);

    // The warning to give when more than half of the lines were skipped, a sign that the file
    // was written with another decimal separator; empty otherwise.
    static QString skippedWarning(const ReadCounts& counts, QChar decimalSeparator);

    // The whole file text as save writes it (CR LF ended lines, 8-bit local encoding).
    static QByteArray toText(const MyDoubleList& positions, QChar decimalSeparator);

    // The writer's notation (15 significant digits) and the reader's, with the given separator.
    // parseValue trims codes <= 32 first; false for anything that is not one number.
    static QString formatValue(double value, QChar decimalSeparator);
    static bool parseValue(QStringView text, QChar decimalSeparator, double& value);
};
