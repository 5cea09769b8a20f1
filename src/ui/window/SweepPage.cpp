/*
 * Shows one finished sweep as a chart above a table in a splitter, with a placeholder page on a
 * stack while there is none. showSweep keeps a copy of the outcome and its caption, and fillTable
 * and plot both read that copy; clearSweep resets it, and the constructor ends with it, so the
 * page starts empty with its buttons disabled. The four graphs are made in a fixed order that plot
 * reaches by index: median profit, 95th percentile drawdown, ruin probability and the best point.
 * Copy and Save as CSV turn the kept sweep into text through TSweepReportText.
 */
#include "ui/window/SweepPage.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSharedPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/DecimalSeparator.h"
#include "common/SafeFile.h"
#include "settings/ControlNames.h"
#include "settings/ResultText.h"
#include "settings/SweepReportText.h"
#include "ui/charts/QCustomPlotInclude.h"
#include "ui/commands/FilePickers.h"
#include "ui/support/DirectoryControl.h"
#include "ui/support/GeneralUtilities.h"

namespace {
const QColor kProfitColor(20, 60, 220);
const QColor kDrawdownColor(220, 20, 20);
const QColor kRuinColor(230, 120, 0);
const QColor kBestColor(0, 150, 0);
const QColor kBestRow(214, 240, 214);

// Cells are read-only but selectable; numbers align right and text aligns left.
QTableWidgetItem* cell(const QString& text, bool number) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(number ? (Qt::AlignRight | Qt::AlignVCenter)
                                  : (Qt::AlignLeft | Qt::AlignVCenter));
    return item;
}

// Each line graph is drawn 2 pixels wide; style sets solid or dashed.
QPen pen(const QColor& color, Qt::PenStyle style = Qt::SolidLine) {
    QPen p(color);
    p.setWidthF(2);
    p.setStyle(style);
    return p;
}
}  // namespace

TSweepPage::TSweepPage(TFilePickers& pickers, QWidget* parent)
    : QWidget(parent), m_pickers(pickers) {
    setObjectName(Ctl::TabSheet_Sweep);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 4);
    layout->setSpacing(4);

    auto* bar = new QHBoxLayout;
    m_title = new QLabel(this);
    m_title->setObjectName(Ctl::Label_SweepTitle);
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bar->addWidget(m_title, 1);
    m_copy = new QPushButton(QStringLiteral("Copy"), this);
    m_copy->setObjectName(Ctl::Button_CopySweep);
    m_copy->setToolTip(QStringLiteral("Copies the table to the clipboard as tab-separated text"));
    bar->addWidget(m_copy);
    m_saveCsv = new QPushButton(QStringLiteral("Save as CSV ..."), this);
    m_saveCsv->setObjectName(Ctl::Button_SaveSweepCsv);
    m_saveCsv->setToolTip(QStringLiteral("Saves the table as comma-separated values"));
    bar->addWidget(m_saveCsv);
    layout->addLayout(bar);

    // Stack page 0 is the placeholder and page 1 the splitter; showSweep and clearSweep switch
    // between them.
    m_stack = new QStackedWidget(this);
    auto* empty = new QLabel(QStringLiteral("No sweep yet. Simulation > Sweep ... runs the "
                                            "simulation for a range of one setting's values."),
                             m_stack);
    empty->setAlignment(Qt::AlignCenter);
    empty->setWordWrap(true);
    m_stack->addWidget(empty);

    auto* split = new QSplitter(Qt::Vertical, m_stack);
    split->setChildrenCollapsible(false);
    m_chart = new QCustomPlot(split);
    m_chart->setObjectName(Ctl::Chart_Sweep);
    m_chart->setMinimumHeight(160);
    m_chart->yAxis->setLabel(QStringLiteral("Median profit ($)"));
    // Profit in dollars is read against the left axis, drawdown and ruin in percent against the
    // right one.
    m_chart->yAxis2->setVisible(true);
    m_chart->yAxis2->setLabel(QStringLiteral("Max DD, P(ruin) (%)"));
    m_chart->yAxis->setLabelColor(kProfitColor);
    m_chart->yAxis->setTickLabelColor(kProfitColor);

    auto addGraph = [this](QCPAxis* valueAxis, const QString& name, const QPen& p,
                           QCPScatterStyle::ScatterShape shape, double size) {
        QCPGraph* g = m_chart->addGraph(m_chart->xAxis, valueAxis);
        g->setName(name);
        g->setPen(p);
        g->setScatterStyle(QCPScatterStyle(shape, p.color(), size));
        return g;
    };
    // Graph indices 0 to 3 follow the order of these four calls, which plot and clearSweep rely
    // on.
    addGraph(m_chart->yAxis, QStringLiteral("Median profit $"), pen(kProfitColor),
             QCPScatterStyle::ssDisc, 5);
    addGraph(m_chart->yAxis2, QStringLiteral("95th percentile max drawdown %"), pen(kDrawdownColor),
             QCPScatterStyle::ssDisc, 5);
    addGraph(m_chart->yAxis2, QStringLiteral("P(ruin) %"), pen(kRuinColor, Qt::DashLine),
             QCPScatterStyle::ssTriangle, 6);
    QCPGraph* best = addGraph(m_chart->yAxis, QStringLiteral("Best return to drawdown"),
                              QPen(kBestColor), QCPScatterStyle::ssStar, 16);
    // The best point is one ring with no line: lsNone and a hollow 16-pixel circle replace the
    // star given to addGraph.
    best->setLineStyle(QCPGraph::lsNone);
    best->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(kBestColor, 2.5), QBrush(Qt::NoBrush), 16));

    // The key in one row under the plot, where it hides no point.
    m_chart->axisRect()->insetLayout()->take(m_chart->legend);
    m_chart->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true);
    m_chart->legend->setBorderPen(Qt::NoPen);
    m_chart->legend->setFont(QFont(font().family(), 8));
    m_chart->legend->setVisible(true);
    auto* keyRow = new QCPLayoutGrid;
    m_chart->plotLayout()->addElement(1, 0, keyRow);
    // Empty elements with stretch 1 on either side of the legend, which has 0.001, centre it in
    // the row.
    keyRow->addElement(0, 0, new QCPLayoutElement(m_chart));
    keyRow->addElement(0, 1, m_chart->legend);
    keyRow->addElement(0, 2, new QCPLayoutElement(m_chart));
    keyRow->setColumnStretchFactors({1, 0.001, 1});
    // The tiny stretch keeps the key row at its minimum height, leaving the rest to the plot.
    m_chart->plotLayout()->setRowStretchFactor(1, 0.001);

    m_table = new QTableWidget(split);
    m_table->setObjectName(Ctl::Grid_SweepPoints);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);
    m_table->setMinimumHeight(80);
    split->addWidget(m_chart);
    split->addWidget(m_table);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 1);
    // The chart takes two thirds from the start, not the table's size hint.
    split->setSizes({400, 200});
    m_stack->addWidget(split);
    layout->addWidget(m_stack, 1);

    connect(m_copy, &QPushButton::clicked, this, &TSweepPage::Button_CopySweepClick);
    connect(m_saveCsv, &QPushButton::clicked, this, &TSweepPage::Button_SaveSweepCsvClick);
    // The page starts in its empty state.
    clearSweep();
}

void TSweepPage::showSweep(const TSweepOutcome& sweep, const QString& caption) {
    // A failed sweep is ignored and whatever was shown before stays.
    if (!sweep.ok) return;
    m_sweep = sweep;
    m_caption = caption;
    // One point reads "1 point"; for example, twelve read "12 points".
    const QString count = m_sweep.points.size() == 1
                              ? QStringLiteral("1 point")
                              : QStringLiteral("%1 points").arg(m_sweep.points.size());
    // With the caption Trials, twelve points and seed 42, this reads "Sweep of Trials: 12 points,
    // seed 42".
    m_title->setText(QStringLiteral("Sweep of %1: %2, seed %3")
                         .arg(caption, count, QString::number(m_sweep.seed)));
    for (QPushButton* b : {m_copy, m_saveCsv}) b->setEnabled(true);
    m_stack->setCurrentIndex(1);
    fillTable();
    plot();
}

void TSweepPage::clearSweep() {
    m_sweep = TSweepOutcome{};
    m_caption.clear();
    m_title->setText(QString());
    for (QPushButton* b : {m_copy, m_saveCsv}) b->setEnabled(false);
    m_stack->setCurrentIndex(0);
    // Only the data is cleared; the four graphs stay for plot to reuse by index.
    for (int i = 0; i < m_chart->graphCount(); ++i) m_chart->graph(i)->data()->clear();
    m_chart->clearItems();
    m_table->clear();
    m_table->setRowCount(0);
    m_table->setColumnCount(0);
}

void TSweepPage::fillTable() {
    // In a model sweep the first column holds model names, so it stays left-aligned; otherwise
    // every column is a number.
    const bool models = m_sweep.param == QLatin1String("model");
    // The first row is the header, and row i + 1 belongs to point i.
    const QList<QStringList> rows =
        TSweepReportText::rows(m_sweep, TSweepReportText::Form::Page, TDecimalSeparator::system());
    QTableWidget* t = m_table;
    t->clear();
    t->setColumnCount(static_cast<int>(rows.front().size()));
    t->setRowCount(static_cast<int>(m_sweep.points.size()));
    t->setHorizontalHeaderLabels(rows.front());
    QFont bold = t->font();
    bold.setBold(true);
    for (std::size_t i = 0; i < m_sweep.points.size(); ++i) {
        const int row = static_cast<int>(i);
        const QStringList& texts = rows[row + 1];
        for (int c = 0; c < texts.size(); ++c) {
            QTableWidgetItem* item = cell(texts[c], c > 0 || !models);
            // best is an optional index; the row is marked only when it holds i.
            if (m_sweep.best == i) {
                item->setBackground(kBestRow);
                item->setFont(bold);
                item->setToolTip(QStringLiteral("The best return to drawdown of the sweep"));
            }
            t->setItem(row, c, item);
        }
    }
    t->resizeColumnsToContents();
    t->resizeRowsToContents();
    // Adds 6 pixels to each fitted column width.
    for (int c = 0; c < t->columnCount(); ++c) t->setColumnWidth(c, t->columnWidth(c) + 6);
    // Scrolls so the best row is in view.
    if (m_sweep.best) t->scrollToItem(t->item(static_cast<int>(*m_sweep.best), 0));
}

void TSweepPage::plot() {
    const bool models = m_sweep.param == QLatin1String("model");
    QVector<double> xs;
    QVector<double> profit;
    QVector<double> drawdown;
    QVector<double> ruin;
    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    for (std::size_t i = 0; i < m_sweep.points.size(); ++i) {
        const TSweepPoint& p = m_sweep.points[i];
        // Model sweeps, and points without a number, plot at their 1-based position, and other
        // points at their value; three models sit at x = 1, 2, 3, with their names as tick labels.
        const double x = models || !p.number ? double(i + 1) : *p.number;
        if (models) ticker->addTick(x, p.value);
        xs << x;
        profit << p.medianProfit;
        drawdown << p.maxDrawdownPctP95;
        // The ruin probability is multiplied by 100 to be read against the percent axis.
        ruin << 100 * p.ruin.value;
    }
    m_chart->graph(0)->setData(xs, profit, true);
    m_chart->graph(1)->setData(xs, drawdown, true);
    m_chart->graph(2)->setData(xs, ruin, true);
    // Removes the previous sweep's dotted line before a new one is added.
    m_chart->clearItems();
    if (m_sweep.best) {
        const std::size_t b = *m_sweep.best;
        // The best graph gets one point at the best x and its median profit; its legend name
        // carries the return to drawdown with two decimals and the point's value.
        m_chart->graph(3)->setData({xs[qsizetype(b)]}, {profit[qsizetype(b)]}, true);
        m_chart->graph(3)->setName(QStringLiteral("Best return to drawdown (%1 at %2)")
                                       .arg(TResultText::fixed(m_sweep.points[b].returnToDrawdown,
                                                               2, TDecimalSeparator::system()),
                                            m_sweep.points[b].value));
        // Both points share the best x, so the straight line, which runs through them without end,
        // is vertical.
        auto* line = new QCPItemStraightLine(m_chart);
        line->setPen(QPen(kBestColor, 1, Qt::DotLine));
        line->point1->setCoords(xs[qsizetype(b)], 0);
        line->point2->setCoords(xs[qsizetype(b)], 1);
    } else {
        m_chart->graph(3)->data()->clear();
        m_chart->graph(3)->setName(QStringLiteral("Best return to drawdown (none)"));
    }

    if (models) {
        m_chart->xAxis->setTicker(ticker);
        m_chart->xAxis->setLabel(QStringLiteral("Sizing model"));
        // Half a unit on each side keeps the first and last model inside the axis.
        m_chart->xAxis->setRange(0.5, double(xs.size()) + 0.5);
    } else {
        m_chart->xAxis->setTicker(QSharedPointer<QCPAxisTicker>::create());
        m_chart->xAxis->setLabel(m_caption);
        const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
        const double span = *hi - *lo;
        // The padding is 4 % of the span; a single x value pads by 10 % of its size but at least
        // 1. For example, x from 10 to 60 gives a range of 8 to 62, and a lone 50 gives 45 to 55.
        const double pad = span > 0 ? span * 0.04 : std::max(1.0, std::fabs(*lo) * 0.1);
        m_chart->xAxis->setRange(*lo - pad, *hi + pad);
    }
    const auto [pLo, pHi] = std::minmax_element(profit.begin(), profit.end());
    // The span is at least 1 and at least 5 % of the top profit, so a flat line still gets a
    // range; then 8 % is added at each end. With every profit at 1000 the span is 50, and the axis
    // runs from 996 to 1004.
    const double pSpan = std::max(*pHi - *pLo, std::max(1.0, std::fabs(*pHi) * 0.05));
    m_chart->yAxis->setRange(*pLo - pSpan * 0.08, *pHi + pSpan * 0.08);
    // The right axis runs from 0 to the larger of drawdown and ruin, at least 1 and capped at 100,
    // plus 8 %; a peak of 40 gives 43.2, and anything over 100 gives 108.
    double top = 1;
    for (double v : drawdown) top = std::max(top, v);
    for (double v : ruin) top = std::max(top, v);
    m_chart->yAxis2->setRange(0, std::min(100.0, top) * 1.08);
    m_chart->replot();
}

void TSweepPage::Button_CopySweepClick() {
    if (!hasSweep()) return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(TSweepReportText::tabText(m_sweep, TDecimalSeparator::system()));
}

void TSweepPage::Button_SaveSweepCsvClick() {
    if (!hasSweep()) return;
    // The first save starts in the data folder, and later ones in the folder of the last file
    // confirmed.
    if (m_csvFolder.isEmpty()) m_csvFolder = TDirectoryControl::Instance().DataFolder();
    QString path = m_pickers.runSaveDialog(QStringLiteral("Save Sweep as CSV"), m_csvFolder,
                                           QStringLiteral("Sweep.csv"));
    if (path.isEmpty()) return;
    // A name with no extension gets ".csv"; any other extension is kept, so "Sweep" becomes
    // "Sweep.csv" and "Sweep.txt" stays.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    // Nothing is written unless ConfirmFileWrite returns true.
    if (!ConfirmFileWrite(path, true, window())) return;
    // The folder is remembered even if the write below fails.
    m_csvFolder = QFileInfo(path).absolutePath();
    QString error;
    // The CSV is written as UTF-8; on failure the error text from writeAll is shown in an error
    // dialog.
    if (!TSafeFile::writeAll(path, TSweepReportText::csv(m_sweep).toUtf8(), &error)) {
        AVMessageDlg(QStringLiteral("Sweep not saved: ") + error, MessageKind::Error,
                     MsgButton::Abort, window());
    }
}
