/*
 * Turns a finished sweep into table rows of text. kColumns lists every column once, and header and
 * row walk it in the same order and skip the same columns for the page, so each row lines up with
 * the header. rows puts the header above one row per point; plainText aligns the command line's
 * rows under a title, tabText joins the copy's rows with tabs, and csv writes the CSV rows with
 * "." as the decimal separator. The form decides whether a share takes one cell or three and
 * whether numbers keep every digit.
 */
#include "SweepReportText.h"

#include "ResultText.h"

namespace {

using T = TResultText;
using Form = TSweepReportText::Form;

// Kind tells row how to fill a column and which pointer of TSweepColumn it calls: Number uses
// number, Share uses share, and Value, Ratio and Best read the point directly, so both of their
// pointers are null.
enum class Kind { Value, Number, Share, Ratio, Best };

// One column of the table; a share column shows its estimate in percent with the interval.
struct TSweepColumn {
    const char* caption;  // for a share, the caption without " %"
    Kind kind;
    double (*number)(const TSweepPoint&);
    const TEstimate& (*share)(const TSweepPoint&);
    // False drops the column from Form::Page in both header and row; only Best has it false.
    bool onPage;
};

// Adding or reordering an entry changes header and row together. A Share entry gives three cells
// in Copy and Csv and one cell otherwise.
const TSweepColumn kColumns[] = {
    {"Value", Kind::Value, nullptr, nullptr, true},
    {"Median profit $", Kind::Number, [](const TSweepPoint& p) { return p.medianProfit; }, nullptr,
     true},
    {"5th percentile profit $", Kind::Number, [](const TSweepPoint& p) { return p.profitP5; },
     nullptr, true},
    {"Median max DD %", Kind::Number, [](const TSweepPoint& p) { return p.medianMaxDrawdownPct; },
     nullptr, true},
    {"95th percentile max DD %", Kind::Number,
     [](const TSweepPoint& p) { return p.maxDrawdownPctP95; }, nullptr, true},
    {"P(ruin)", Kind::Share, nullptr,
     [](const TSweepPoint& p) -> const TEstimate& { return p.ruin; }, true},
    {"P(profit)", Kind::Share, nullptr,
     [](const TSweepPoint& p) -> const TEstimate& { return p.profit; }, true},
    {"Return to drawdown", Kind::Ratio, nullptr, nullptr, true},
    {"Best", Kind::Best, nullptr, nullptr, false},
};

// Copy and Csv put a share's value, low and high in three columns; Page and CommandLine put them
// in one cell.
bool splitsIntervals(Form form) { return form == Form::Copy || form == Form::Csv; }

// The copy and the CSV name the swept setting's key, which the page and the command line give
// in their titles.
QString valueCaption(const TSweepOutcome& sweep, Form form) {
    // For a sweep of models, Page, Copy and Csv caption the first column "Sizing model", while
    // CommandLine falls through to "Value". For any other key k, Copy and Csv give k and Page
    // gives "Value".
    if (form != Form::CommandLine && sweep.param == QLatin1String("model"))
        return QStringLiteral("Sizing model");
    return form == Form::Copy || form == Form::Csv ? sweep.param : QStringLiteral("Value");
}

QStringList header(const TSweepOutcome& sweep, Form form) {
    QStringList cells;
    for (const TSweepColumn& c : kColumns) {
        const QString caption = QLatin1String(c.caption);
        if (form == Form::Page && !c.onPage) continue;
        if (c.kind == Kind::Value)
            cells << valueCaption(sweep, form);
        else if (c.kind != Kind::Share)
            cells << caption;
        else if (splitsIntervals(form))
            cells << caption + QStringLiteral(" %") << caption + QStringLiteral(" low %")
                  << caption + QStringLiteral(" high %");
        else
            cells << caption + QStringLiteral(" % [95 % interval]");
    }
    return cells;
}

QStringList row(const TSweepOutcome& sweep, std::size_t i, Form form, QChar sep) {
    const TSweepPoint& p = sweep.points[i];
    const bool csv = form == Form::Csv;
    // Csv writes T::shortest, which keeps every digit; the other forms use T::fixed with two
    // decimals and sep. The plain double fields become optionals here, and an absent
    // returnToDrawdown is passed on as absent.
    const auto number = [&](const std::optional<double>& v) {
        return csv ? T::shortest(v) : T::fixed(v, 2, sep);
    };
    QStringList cells;
    for (const TSweepColumn& c : kColumns) {
        if (form == Form::Page && !c.onPage) continue;
        switch (c.kind) {
            case Kind::Value:
                // In Csv a numbered point writes its number in shortest form instead of the typed
                // text, which may carry the regional separator; a model point has no number and
                // keeps its caption.
                cells << (csv && p.number ? T::shortest(*p.number) : p.value);
                break;
            case Kind::Number:
                cells << number(c.number(p));
                break;
            case Kind::Share: {
                const TEstimate& e = c.share(p);
                if (splitsIntervals(form))
                    cells << number(100 * e.value) << number(T::percent(e.low))
                          << number(T::percent(e.high));
                else
                    cells << T::percentWithInterval(e, sep);
                break;
            }
            case Kind::Ratio:
                cells << number(p.returnToDrawdown);
                break;
            case Kind::Best:
                // best is an optional index, so when it is unset no row matches and every Best
                // cell stays empty. Page never reaches this case, because Best is left off the
                // page.
                if (sweep.best != i)
                    cells << QString();
                else
                    cells << (form == Form::CommandLine ? QStringLiteral("*")
                                                        : QStringLiteral("best"));
                break;
        }
    }
    return cells;
}

}  // namespace

QList<QStringList> TSweepReportText::rows(const TSweepOutcome& sweep, Form form, QChar sep) {
    // The header comes first, so point i is element i + 1.
    QList<QStringList> all{header(sweep, form)};
    for (std::size_t i = 0; i < sweep.points.size(); ++i) all << row(sweep, i, form, sep);
    return all;
}

QString TSweepReportText::plainText(const TSweepOutcome& sweep, QChar sep) {
    // The closing note changes with sweep.best: "* marks the highest." when a best point exists,
    // otherwise "no point has one.".
    return QStringLiteral("Sweep of %1, seed %2\n\n").arg(sweep.param).arg(sweep.seed) +
           T::aligned(rows(sweep, Form::CommandLine, sep)) +
           QStringLiteral(
               "\nReturn to drawdown: median terminal profit / median max drawdown $; ") +
           (sweep.best ? QStringLiteral("* marks the highest.")
                       : QStringLiteral("no point has one.")) +
           QLatin1Char('\n');
}

QString TSweepReportText::tabText(const TSweepOutcome& sweep, QChar sep) {
    QString text;
    // Cells are joined with tabs as they are, without quoting; sep still sets the decimal
    // separator of the two-decimal numbers.
    for (const QStringList& r : rows(sweep, Form::Copy, sep))
        text += r.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

QString TSweepReportText::csv(const TSweepOutcome& sweep) {
    QString text;
    // Csv always uses "." whatever the region, and T::csvRow formats each row.
    for (const QStringList& r : rows(sweep, Form::Csv, QLatin1Char('.'))) text += T::csvRow(r);
    return text;
}
