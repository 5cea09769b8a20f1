/*
 * Shows the figures of each run drawn on the charts, one run at a time, picked in a combo box that
 * lists the newest first. addRun drops the outcome's equity curves and summarizes it once with
 * TRunStatistics. It then inserts the run at index 0 of m_runs in step with combo item 0, so a
 * combo index is also an m_runs index. showRun switches a two-page stack between an empty notice
 * and the run view, then refills the percentile and probability tables, the ratio label and the
 * dependence view. Copy, Save as CSV and Repeat act on the selected run; Repeat writes its seed
 * back into the settings form held by reference.
 */
#include "ui/window/RunSummaryPage.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "common/DecimalSeparator.h"
#include "common/SafeFile.h"
#include "settings/ControlNames.h"
#include "settings/DependenceText.h"
#include "settings/FormDefaults.h"
#include "settings/FormRules.h"
#include "settings/ResultColumnTable.h"
#include "settings/ResultText.h"
#include "settings/RunSummaryText.h"
#include "settings/SettingsForm.h"
#include "ui/commands/FilePickers.h"
#include "ui/support/DirectoryControl.h"
#include "ui/support/GeneralUtilities.h"
#include "ui/window/DependenceView.h"

// One stored run: the outcome without its curves, its summary computed once in addRun, and the
// settings line supplied by the caller.
struct TRunSummaryPage::Run {
    TRunOutcome outcome;
    TRunSummary summary;
    QString settings;
};

namespace {
// Figures in the user's regional notation (TResultText).
QString fixed(const std::optional<double>& value, int decimals) {
    return TResultText::fixed(value, decimals, TDecimalSeparator::system());
}

QString interval(const QString& low, const QString& high) {
    return TResultText::interval(low, high, TDecimalSeparator::system());
}

// share is a fraction: 0.1234 becomes "12.34 %" with the system decimal separator. An absent share
// gives TResultText::absent().
QString percent(const std::optional<double>& share) {
    return share ? fixed(100 * *share, 2) + QStringLiteral(" %") : TResultText::absent();
}

// QString::number uses its shortest form, so 97.5 gives "97.5 %" and 50 gives "50 %".
QString percentileLabel(double p) { return QString::number(p) + QStringLiteral(" %"); }

// The caption of the checked radio button of name's group; "" when none is checked.
QString checkedCaption(const TSettingsForm& form, QLatin1String name) {
    // Walks the radio group that contains name and returns the default caption of the first
    // checked radio. It returns the radio's own name when that radio has no default entry.
    for (const QString& radio : TFormRules::radioGroupOf(name)) {
        if (!form.isChecked(radio)) continue;
        const TControlDefault* d = TFormDefaults::find(radio);
        return d != nullptr ? QString::fromUtf8(d->text) : radio;
    }
    return {};
}

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// Cells can be selected for copying but not edited. Numbers align right and labels left.
QTableWidgetItem* cell(const QString& text, bool number) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(number ? (Qt::AlignRight | Qt::AlignVCenter)
                                  : (Qt::AlignLeft | Qt::AlignVCenter));
    return item;
}

// The scroll bars are off and the size is fixed because fitTable sizes each table to its whole
// content; the page's scroll area does the scrolling instead.
QTableWidget* makeTable(QLatin1String name, QWidget* parent) {
    auto* t = new QTableWidget(parent);
    t->setObjectName(name);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::ContiguousSelection);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setHighlightSections(false);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    t->setWordWrap(false);
    return t;
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
}  // namespace

// Builds the run bar, then a two-page stack holding the empty notice and the run view. It connects
// the controls and ends with showRun(-1), so the page starts on the notice with its buttons
// disabled.
TRunSummaryPage::TRunSummaryPage(TSettingsForm& form, TFilePickers& pickers, QWidget* parent)
    : QWidget(parent), m_form(form), m_pickers(pickers) {
    setObjectName(Ctl::TabSheet_Summary);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->setSpacing(4);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Run"), this));
    m_selector = new QComboBox(this);
    m_selector->setObjectName(Ctl::Combo_SummaryRun);
    m_selector->setMinimumContentsLength(16);
    m_selector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_selector->setToolTip(QStringLiteral("The runs on the charts, the newest first"));
    bar->addWidget(m_selector);
    bar->addStretch(1);
    m_copy = new QPushButton(QStringLiteral("Copy"), this);
    m_copy->setObjectName(Ctl::Button_CopySummary);
    m_copy->setToolTip(QStringLiteral("Copies the run's figures to the clipboard as text"));
    bar->addWidget(m_copy);
    m_saveCsv = new QPushButton(QStringLiteral("Save as CSV ..."), this);
    m_saveCsv->setObjectName(Ctl::Button_SaveSummaryCsv);
    m_saveCsv->setToolTip(QStringLiteral("Saves the run's figures as comma-separated values"));
    bar->addWidget(m_saveCsv);
    layout->addLayout(bar);

    m_stack = new QStackedWidget(this);
    auto* empty = new QLabel(
        QStringLiteral("No run on the charts. After Start, the figures of each run are here."),
        m_stack);
    empty->setAlignment(Qt::AlignCenter);
    // The stack must hold the notice at index 0 and the run view at index 1, because showRun picks
    // its page by those indices.
    m_stack->addWidget(empty);

    // The run's description stays in view; the tables scroll beneath it.
    auto* shown = new QWidget(m_stack);
    auto* shownLayout = new QVBoxLayout(shown);
    shownLayout->setContentsMargins(0, 0, 0, 0);
    shownLayout->setSpacing(4);
    m_settings = new QLabel(shown);
    m_settings->setObjectName(Ctl::Label_SummarySettings);
    m_settings->setWordWrap(true);
    m_settings->setTextInteractionFlags(Qt::TextSelectableByMouse);
    shownLayout->addWidget(m_settings);

    auto* seedRow = new QHBoxLayout;
    m_seed = new QLabel(shown);
    m_seed->setObjectName(Ctl::Label_SummarySeed);
    m_seed->setTextInteractionFlags(Qt::TextSelectableByMouse);
    seedRow->addWidget(m_seed);
    m_repeat = new QPushButton(QStringLiteral("Repeat this run"), shown);
    m_repeat->setObjectName(Ctl::Button_RepeatRun);
    m_repeat->setToolTip(
        QStringLiteral("Checks \"Fixed Random Sequence\" and types this run's seed into \"Seed "
                       "Value\": Start then repeats the run, given the same settings"));
    seedRow->addWidget(m_repeat);
    seedRow->addStretch(1);
    shownLayout->addLayout(seedRow);

    auto* scroll = new QScrollArea(shown);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 6);
    body->setSpacing(4);

    body->addWidget(caption(
        QStringLiteral("Percentiles of the trials' results, each with its 95 % interval below it"),
        content));
    m_percentiles = makeTable(Ctl::Grid_SummaryPercentiles, content);
    body->addWidget(m_percentiles);

    body->addSpacing(4);
    body->addWidget(caption(QStringLiteral("Probabilities, with their 95 % intervals"), content));
    auto* lower = new QHBoxLayout;
    m_probabilities = makeTable(Ctl::Grid_SummaryProbabilities, content);
    lower->addWidget(m_probabilities, 0, Qt::AlignTop);
    lower->addSpacing(16);
    m_ratio = new QLabel(content);
    m_ratio->setObjectName(Ctl::Label_SummaryRatio);
    m_ratio->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lower->addWidget(m_ratio, 0, Qt::AlignTop);
    lower->addStretch(1);
    body->addLayout(lower);

    body->addSpacing(4);
    body->addWidget(caption(QStringLiteral("Order of the trades and resampling"), content));
    m_dependence = new TDependenceView(content);
    m_dependence->setObjectName(Ctl::Label_SummaryDependence);
    body->addWidget(m_dependence);
    body->addStretch(1);

    scroll->setWidget(content);
    shownLayout->addWidget(scroll, 1);
    m_stack->addWidget(shown);
    layout->addWidget(m_stack, 1);

    // The combo's index goes straight to showRun as a run index. That works only because m_runs
    // and the combo items are kept in the same order.
    connect(m_selector, &QComboBox::currentIndexChanged, this, &TRunSummaryPage::showRun);
    connect(m_copy, &QPushButton::clicked, this, &TRunSummaryPage::Button_CopySummaryClick);
    connect(m_saveCsv, &QPushButton::clicked, this, &TRunSummaryPage::Button_SaveSummaryCsvClick);
    connect(m_repeat, &QPushButton::clicked, this, &TRunSummaryPage::Button_RepeatRunClick);
    showRun(-1);
}

TRunSummaryPage::~TRunSummaryPage() = default;

void TRunSummaryPage::addRun(TRunOutcome outcome, const QString& settings) {
    // The curves can be far larger than everything else and the page shows none of them.
    outcome.hasEquityCurves = false;
    outcome.curvePoints = {};
    outcome.curveStart = {};
    auto run = std::make_unique<Run>();
    run->summary = TRunStatistics::summarize(outcome);
    run->outcome = std::move(outcome);
    run->settings = settings;
    // The title is taken before the run is moved into m_runs, so it can name the new combo item.
    const QString title = run->outcome.title;
    m_runs.insert(m_runs.begin(), std::move(run));
    {
        // Signals are blocked so that inserting and selecting does not call showRun in the middle
        // of the update. showRun(0) below draws the new run once.
        const QSignalBlocker quiet(m_selector);
        m_selector->insertItem(0, title);
        m_selector->setCurrentIndex(0);
    }
    showRun(0);
}

// The combo is emptied with its signals blocked, then the runs are dropped. showRun(-1) then shows
// the notice and disables the selector and the buttons.
void TRunSummaryPage::clearRuns() {
    {
        const QSignalBlocker quiet(m_selector);
        m_selector->clear();
    }
    m_runs.clear();
    showRun(-1);
}

// Returns nullptr when nothing is selected or the index falls outside m_runs.
const TRunOutcome* TRunSummaryPage::shownRun() const {
    const int i = m_selector->currentIndex();
    return i >= 0 && i < runCount() ? &m_runs[std::size_t(i)]->outcome : nullptr;
}

void TRunSummaryPage::showRun(int index) {
    // The selector stays enabled whenever any run exists, but Copy, Save and Repeat need a valid
    // index.
    const bool any = index >= 0 && index < runCount();
    m_selector->setEnabled(runCount() > 0);
    for (QPushButton* b : {m_copy, m_saveCsv, m_repeat}) b->setEnabled(any);
    m_stack->setCurrentIndex(any ? 1 : 0);
    if (!any) return;
    const Run& run = *m_runs[std::size_t(index)];
    m_settings->setText(run.settings);
    m_seed->setText(QStringLiteral("Seed: ") + QString::number(run.outcome.seed));
    fillPercentiles(run);
    fillProbabilities(run);
    const std::optional<double>& ratio = run.summary.returnToDrawdown;
    m_ratio->setText(QStringLiteral("Return to drawdown: %1\n(median terminal profit / median "
                                    "maximum drawdown $)")
                         .arg(fixed(ratio, 2)));
    m_dependence->showDependence(
        run.outcome.dependence,
        TDependenceText::explainedResampling(run.outcome.resampling, run.outcome.blockLength,
                                             TDecimalSeparator::system()));
}

// Each percentile in TRunSummary::Percentiles takes two rows: its value, then its 95 % interval in
// smaller grey text. After them come the original-order rows. There is one column per result
// column plus the label column. For example, with 3 percentiles, rows 0 to 5 hold them and row 6
// holds the original order, plus row 7 when there is a replay.
void TRunSummaryPage::fillPercentiles(const Run& run) {
    const auto columns = TResultColumnTable::rows();
    const auto& ps = TRunSummary::Percentiles;
    const std::optional<TOriginalOrderReplay>& original = run.outcome.originalOrder;
    const int firstOriginalRow = static_cast<int>(ps.size()) * 2;
    QTableWidget* t = m_percentiles;
    // clear() drops the earlier run's items and headers. clearSpans() removes the span left by an
    // earlier run that had no original order.
    t->clear();
    t->clearSpans();
    t->setColumnCount(static_cast<int>(columns.size()) + 1);
    t->setRowCount(firstOriginalRow + (original ? 2 : 1));

    QStringList headers{QStringLiteral("Percentile")};
    for (const TResultColumnInfo& c : columns) headers << QString::fromUtf8(c.summaryLabel);
    t->setHorizontalHeaderLabels(headers);

    QFont small = t->font();
    // Interval text is one point smaller than the table font but never below 6 points.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1));
    QColor grey = palette().color(QPalette::Text);
    grey.setAlphaF(0.6);
    const QColor shade = palette().color(QPalette::AlternateBase);
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const int row = static_cast<int>(i) * 2;
        t->setItem(row, 0, cell(percentileLabel(ps[i]), false));
        auto* label = cell(QStringLiteral("95 % interval"), false);
        label->setFont(small);
        label->setForeground(grey);
        t->setItem(row + 1, 0, label);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const TEstimate& e = run.summary.percentiles[std::size_t(columns[c].column)][i];
            const int decimals = columns[c].decimals;
            const int col = static_cast<int>(c) + 1;
            t->setItem(row, col, cell(fixed(e.value, decimals), true));
            auto* bounds = cell(interval(fixed(e.low, decimals), fixed(e.high, decimals)), true);
            bounds->setFont(small);
            bounds->setForeground(grey);
            t->setItem(row + 1, col, bounds);
        }
        // Every second percentile pair is shaded; with i = 1, rows 2 and 3 get AlternateBase. This
        // relies on every cell of those rows holding an item, which the loop above guarantees.
        if (i % 2 == 1) {
            for (int col = 0; col < t->columnCount(); ++col) {
                t->item(row, col)->setBackground(shade);
                t->item(row + 1, col)->setBackground(shade);
            }
        }
    }

    QFont bold = t->font();
    bold.setBold(true);
    auto* originalLabel = cell(QStringLiteral("Original order"), false);
    originalLabel->setFont(bold);
    originalLabel->setToolTip(
        QStringLiteral("The source's positions taken once in their own order, sized as a trial"));
    t->setItem(firstOriginalRow, 0, originalLabel);
    // Without a replay, one row holds a note spanning all the result columns. With one, a second
    // row gives the percentile rank of each original value, with two decimals.
    if (!original) {
        t->setSpan(firstOriginalRow, 1, 1, static_cast<int>(columns.size()));
        t->setItem(firstOriginalRow, 1, cell(QStringLiteral("no original order"), false));
    } else {
        t->setItem(firstOriginalRow + 1, 0, cell(QStringLiteral("Percentile rank"), false));
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const int col = static_cast<int>(c) + 1;
            t->setItem(firstOriginalRow, col,
                       cell(fixed(original->value(columns[c].column), columns[c].decimals), true));
            t->setItem(
                firstOriginalRow + 1, col,
                cell(fixed(original->rank(columns[c].column), 2) + QStringLiteral(" %"), true));
        }
    }
    fitTable(t);
}

// Two fixed rows, Ruin and Profit, then one row per drawdown level. The estimate pointers point
// into run.summary, which outlives this method.
void TRunSummaryPage::fillProbabilities(const Run& run) {
    struct Row {
        QString label;
        QString tip;
        const TEstimate* estimate;
    };
    const TRunSummary& s = run.summary;
    std::vector<Row> rows = {
        {QStringLiteral("Ruin"),
         QStringLiteral("Trials that ended at or below the minimum capital"), &s.ruin},
        {QStringLiteral("Profit"), QStringLiteral("Trials that ended above the starting capital"),
         &s.profit},
    };
    for (std::size_t i = 0; i < TRunSummary::DrawdownLevels.size(); ++i) {
        const QString level = QString::number(TRunSummary::DrawdownLevels[i]);
        rows.push_back(
            {QStringLiteral("Max drawdown at least %1 %").arg(level),
             QStringLiteral("Trials whose maximum drawdown reached %1 % or more").arg(level),
             &s.maxDrawdownPctAtLeast[i]});
    }
    QTableWidget* t = m_probabilities;
    t->clear();
    t->setColumnCount(3);
    t->setRowCount(static_cast<int>(rows.size()));
    t->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("Probability"), QStringLiteral("95 % interval")});
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r);
        auto* label = cell(rows[r].label, false);
        label->setToolTip(rows[r].tip);
        t->setItem(row, 0, label);
        // Probabilities are fractions shown as percentages, for example 0.035 as "3.50 %", with
        // the interval built from both bounds.
        t->setItem(row, 1, cell(percent(rows[r].estimate->value), true));
        t->setItem(
            row, 2,
            cell(interval(percent(rows[r].estimate->low), percent(rows[r].estimate->high)), true));
    }
    fitTable(t);
}

// Sizes columns and rows to their contents, adds 6 px to each column, then fixes the widget to the
// sum plus frame and header. For example, columns of 60, 80 and 100 become 66, 86 and 106, giving
// a width of 258 plus twice the frame width.
void TRunSummaryPage::fitTable(QTableWidget* t) {
    t->resizeColumnsToContents();
    t->resizeRowsToContents();
    for (int c = 0; c < t->columnCount(); ++c) t->setColumnWidth(c, t->columnWidth(c) + 6);
    int width = 2 * t->frameWidth();
    for (int c = 0; c < t->columnCount(); ++c) width += t->columnWidth(c);
    int height = 2 * t->frameWidth() + t->horizontalHeader()->sizeHint().height();
    for (int r = 0; r < t->rowCount(); ++r) height += t->rowHeight(r);
    t->setFixedSize(width, height);
}

// Describes the run's settings from the form's checked radios and fields. The source caption comes
// from the group of the static-model radio. Which extra detail follows depends on which source
// radio is checked; file sources show only the file name, in quotes.
QString TRunSummaryPage::settingsLine(const TSettingsForm& form, const TRunOutcome& o) {
    QString source = checkedCaption(form, Ctl::RB_Position_StaticModel);
    if (form.isChecked(Ctl::RB_Position_StaticModel)) {
        source += QStringLiteral(" (%1 % winners of %2, %3 % losers of %4)")
                      .arg(form.controlText(Ctl::Edit_Winners).trimmed(),
                           form.controlText(Ctl::Edit_WinningAmount).trimmed(),
                           form.controlText(Ctl::Edit_Losers).trimmed(),
                           form.controlText(Ctl::Edit_LosingAmount).trimmed());
    } else if (form.isChecked(Ctl::RB_Position_File)) {
        source += QLatin1Char(' ') +
                  quoted(QFileInfo(form.controlText(Ctl::Edit_PosFile).trimmed()).fileName());
    } else if (form.isChecked(Ctl::RB_Position_SysPerformanceFile)) {
        source +=
            QLatin1Char(' ') +
            quoted(QFileInfo(form.controlText(Ctl::Edit_SysPerformance).trimmed()).fileName());
    } else if (form.isChecked(Ctl::RB_CorvantisChartSystem)) {
        source += QLatin1Char(' ') + quoted(form.controlText(Ctl::Edit_Chart).trimmed()) +
                  QStringLiteral(" / ") + quoted(form.controlText(Ctl::Edit_System).trimmed());
    }
    // The first two arg calls fill %1 and %2 with the counts. The multi-argument arg then fills %3
    // to %6 in order, with capital figures to two decimals.
    return QStringLiteral(
               "%1 trials x %2 positions per trial, starting capital %3 $, minimum capital "
               "%4 $, sizing: %5, source: %6")
        .arg(o.trials)
        .arg(o.positionsPerTrial)
        .arg(fixed(o.startingCapital, 2), fixed(o.minimumCapital, 2),
             checkedCaption(form, Ctl::RB_Sizing_Fixed), source);
}

// ---------------------------------------------------------------------------------------------
// Commands

void TRunSummaryPage::Button_CopySummaryClick() {
    // Does nothing without a selected run or when there is no clipboard.
    const int i = m_selector->currentIndex();
    if (i < 0 || i >= runCount()) return;
    const Run& run = *m_runs[std::size_t(i)];
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard != nullptr)
        clipboard->setText(TRunSummaryText::plainText(run.outcome, run.summary));
}

void TRunSummaryPage::Button_SaveSummaryCsvClick() {
    const int i = m_selector->currentIndex();
    if (i < 0 || i >= runCount()) return;
    const Run& run = *m_runs[std::size_t(i)];
    // The folder is remembered between saves and starts at the data folder.
    if (m_csvFolder.isEmpty()) m_csvFolder = TDirectoryControl::Instance().DataFolder();
    QString path = m_pickers.runSaveDialog(QStringLiteral("Save Summary as CSV"), m_csvFolder,
                                           QStringLiteral("Summary.csv"));
    if (path.isEmpty()) return;
    // A name without a suffix gets ".csv", so "Summary" becomes "Summary.csv".
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    // Stops when ConfirmFileWrite returns false. The folder is remembered only after that point.
    if (!ConfirmFileWrite(path, true, window())) return;
    m_csvFolder = QFileInfo(path).absolutePath();
    QString error;
    // The CSV text is written as UTF-8. On failure the returned error text is shown in the
    // message.
    if (!TSafeFile::writeAll(path, TRunSummaryText::csv(run.outcome, run.summary).toUtf8(),
                             &error)) {
        AVMessageDlg(QStringLiteral("Summary not saved: ") + error, MessageKind::Error,
                     MsgButton::Abort, window());
    }
}

// Only sets the fixed-sequence flag and the seed field; the user still has to press Start to
// repeat the run.
void TRunSummaryPage::Button_RepeatRunClick() {
    const TRunOutcome* run = shownRun();
    if (run == nullptr) return;
    TFormRules::setFlag(m_form, Ctl::CB_UseRandomSeed, true);
    m_form.setControlText(Ctl::Edit_SeedValue, QString::number(run->seed));
}
