#pragma once
// How results become text, for the window's pages, their copies and files, and the command
// line. Readable figures have fixed decimals and the given decimal separator; an absent or
// non-finite figure is "-" and a negative zero is "0.00". Figures for files (CSV) are the
// shortest text that reads back to the same double, with "." for decimals; an absent or
// non-finite one is empty. Nothing here fails or looks at the locale itself.
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "engine/RunRequest.h"
#include "engine/RunStatistics.h"

class TResultText {
  public:
    // What stands for an absent figure in readable text.
    static QString absent();

    static QString fixed(double value, int decimals, QChar separator);
    static QString fixed(const std::optional<double>& value, int decimals, QChar separator);
    static QString shortest(double value);
    static QString shortest(const std::optional<double>& value);

    // A share from 0 to 1 in percent; absent stays absent.
    static std::optional<double> percent(const std::optional<double>& share);
    // "[low, high]"; where the decimal separator is a comma the bounds are split by "; ".
    static QString interval(const QString& low, const QString& high, QChar separator);
    // An estimate with its interval, "value [low, high]", each with the given decimals.
    static QString withInterval(const TEstimate& estimate, int decimals, QChar separator);
    // An estimated share as percent with its interval: "12.50 [8.10, 18.00]".
    static QString percentWithInterval(const TEstimate& share, QChar separator);

    // A CSV field, quoted (with doubled quotes) when it holds a comma, a quote or a line break.
    static QString csvField(const QString& field);
    // The fields as one CSV line ending with LF.
    static QString csvRow(const QStringList& fields);
    // Rows of cells as aligned lines ending with LF: the first column left-aligned, the others
    // right-aligned, two blanks between columns, no trailing blanks. An empty row is an empty
    // line.
    static QString aligned(const QList<QStringList>& rows);

    // The resampling mode as the setting file and the results name it: "Replacement",
    // "Shuffle" or "Blocks".
    static QString resamplingName(TResampling mode);
};
