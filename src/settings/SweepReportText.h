#pragma once
// A finished sweep as text, the same columns for the window's Sweep page, its copy and CSV
// file and the command line's table: the swept value, median and 5th percentile profit $,
// median and 95th percentile maximum drawdown %, P(ruin) % and P(profit) % with their 95 %
// intervals, the return-to-drawdown ratio and the best point. Readable forms round to two
// decimals with the given separator; the CSV keeps every digit (see TResultText).
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include "SweepOutcome.h"

class TSweepReportText {
  public:
    enum class Form {
        Page,         // intervals beside their values, no best column (the page marks the row)
        Copy,         // intervals in columns of their own, "best" marks the best row
        Csv,          // as Copy, with every digit and "." for decimals
        CommandLine,  // as Page with the best column marked "*"
    };
    // The first column is "Value", in the copy and the CSV the setting's key, and "Sizing
    // model" for a sweep of the models except on the command line.

    // The header row, then one row per point.
    static QList<QStringList> rows(const TSweepOutcome& sweep, Form form, QChar separator);
    // The command line's text: a title line with the seed, the aligned table and a note on the
    // ratio, each line ending with LF.
    static QString plainText(const TSweepOutcome& sweep, QChar separator);
    // Copy's rows as tab-separated lines.
    static QString tabText(const TSweepOutcome& sweep, QChar separator);
    // Csv's rows as comma-separated lines (LF), fields quoted where needed.
    static QString csv(const TSweepOutcome& sweep);
};
