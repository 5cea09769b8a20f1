// The sweep in the window, headless: the dialog drives a sweep and the Sweep page shows its
// points with the best one marked, a refused value leaves the page and the charts as they
// were, so does a cancelled sweep, Copy and Save as CSV give the table, a models sweep names the
// five models, and the dependence diagnostics of a source in a known order on the Position Data
// and Summary pages.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>
#include <vector>

#include "WindowTestFixture.h"
#include "common/DecimalSeparator.h"
#include "engine/RunOutcome.h"
#include "settings/ControlNames.h"
#include "settings/FormRules.h"
#include "support/RunWait.h"
#include "ui/charts/QCustomPlotInclude.h"
#include "ui/charts/ResultChart.h"
#include "ui/commands/FilePickers.h"
#include "ui/dialogs/AVMessageDlgForm.h"
#include "ui/dialogs/SweepDialog.h"
#include "ui/support/DirectoryControl.h"
#include "ui/window/DependenceView.h"
#include "ui/window/MonteCarloForm.h"
#include "ui/window/ResultChartsPanel.h"
#include "ui/window/RunSummaryPage.h"
#include "ui/window/SettingsPanel.h"
#include "ui/window/SweepPage.h"

namespace {

// Formats with a fixed number of decimals, then swaps '.' for the system decimal separator, so
// expected strings read like the window's cells under any locale: num(4.5, 1) gives "4.5" or
// "4,5", and num(5) gives "5.00" or "5,00".
QString num(double value, int decimals = 2) {
    return QString::number(value, 'f', decimals)
        .replace(QLatin1Char('.'), TDecimalSeparator::system());
}

double parse(QString text) {
    return text.replace(TDecimalSeparator::system(), QLatin1Char('.')).toDouble();
}

// What the user does in the dialog: a setting with its range, or the models.
struct Answer {
    // With no key, sweep checks RB_SweepModels instead of choosing a setting, and from, to and
    // step are not used.
    QString key;  // empty: the five models
    // Typed over whatever the dialog prefilled, in this order; tests build decimals with num so
    // they carry the system separator.
    QString from, to, step;
    // When set and the dialog is still visible after OK, the runner records m_dialogStayedOpen and
    // clicks Cancel, which ends a range the dialog refused.
    bool cancelAfterRefusal = false;
};

// Each test starts from a freshly shown window with 200 trials and 30 trades; tests that need more
// change the panel themselves.
class SweepTest : public TWindowTest {
  protected:
    // Set in the constructor, before SetUp runs, so the value holds for the whole test.
    SweepTest() { m_answer = MsgResult::Yes; }
    void SetUp() override {
        TWindowTest::SetUp();
        m_form = std::make_unique<TMonteCarloForm>();
        m_form->show();
        QApplication::processEvents();
        m_form->settingsPanel()->setControlText(Ctl::Edit_Trials, QStringLiteral("200"));
        m_form->settingsPanel()->setControlText(Ctl::Edit_Trades, QStringLiteral("30"));
    }
    void TearDown() override {
        TWindowTest::TearDown();
        // The runner is set on the class, not on one dialog, and its lambda captures this;
        // clearing it after teardown keeps it from reaching into a destroyed fixture in a later
        // test.
        TSweepDialog::setTestRunner({});
    }
    // This file's tests read the texts only, and questions are not kept.
    void recordMessage(const TAVMessageDlgForm& dlg) override {
        // Only the count and text of non-question messages matter here:
        // ASSERT_EQ(m_messages.size(), 1u) counts errors alone.
        if (dlg.Kind() != MessageKind::Confirmation) m_messages.push_back(dlg.Text());
    }

    // Answers the dialog, then runs Simulation > Sweep ...
    void sweep(const Answer& a) {
        // Stands in for the user: the answer is captured by value, and the runner records what the
        // dialog offers, fills it in and presses OK.
        TSweepDialog::setTestRunner([this, a](TSweepDialog& dlg) {
            // Taken before any selection, so it is the full list in the dialog's own order.
            m_listed = dlg.listedKeys();
            m_prefill.clear();
            if (a.key.isEmpty()) {
                qobject_cast<QRadioButton*>(dlg.control(Ctl::RB_SweepModels))->setChecked(true);
            } else {
                // An ASSERT inside the lambda returns from the runner only: the test fails and OK
                // is not clicked.
                ASSERT_TRUE(dlg.selectSetting(a.key)) << a.key.toStdString();
                // Read after selectSetting and before typing, so these are the values the dialog
                // proposes for that setting.
                for (QLatin1String e :
                     {Ctl::Edit_SweepFrom, Ctl::Edit_SweepTo, Ctl::Edit_SweepStep})
                    m_prefill << qobject_cast<QLineEdit*>(dlg.control(e))->text();
                // Same order as the loop below, From, To, Step; i walks both together.
                const QString typed[] = {a.from, a.to, a.step};
                int i = 0;
                for (QLatin1String e :
                     {Ctl::Edit_SweepFrom, Ctl::Edit_SweepTo, Ctl::Edit_SweepStep})
                    qobject_cast<QLineEdit*>(dlg.control(e))->setText(typed[i++]);
            }
            // OK either starts the sweep and closes the dialog, or refuses the range and leaves it
            // open.
            qobject_cast<QAbstractButton*>(dlg.control(Ctl::BB_OK))->click();
            // Still visible after OK means the dialog refused the range; a refusal by the run
            // itself closes it first, so the flag stays false.
            if (a.cancelAfterRefusal && dlg.isVisible()) {
                m_dialogStayedOpen = true;
                qobject_cast<QAbstractButton*>(dlg.control(Ctl::BB_Cancel))->click();
            }
        });
        // The menu command opens the dialog, which runs the runner above; waitForRun then waits on
        // the form before the test reads the page.
        m_form->menuItem(Ctl::Sweep1)->trigger();
        waitForRun(*m_form);
    }

    QTableWidget* table() const { return m_form->findChild<QTableWidget*>(Ctl::Grid_SweepPoints); }
    QString cell(int row, int column) const {
        QTableWidgetItem* item = table()->item(row, column);
        return item != nullptr ? item->text() : QStringLiteral("<none>");
    }
    // Writes one value per line. EXPECT is used because a function that returns a value cannot use
    // ASSERT.
    QString writePositions(const QString& name, const QStringList& values) {
        const QString path = m_docs.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        // The last value also ends with a newline.
        f.write((values.join('\n') + '\n').toUtf8());
        return path;
    }
    void useTextFile(const QString& path) {
        // Selects the text file source and names the file, as a user would before Start.
        TFormRules::setFlag(*m_form->settingsPanel(), Ctl::RB_Position_File, true);
        m_form->settingsPanel()->setControlText(Ctl::Edit_PosFile, path);
    }

    std::vector<QString> m_messages;
    std::unique_ptr<TMonteCarloForm> m_form;
    QStringList m_listed;
    QStringList m_prefill;
    bool m_dialogStayedOpen = false;
};

TEST_F(SweepTest, DialogSweepsASettingAndThePageShowsEveryPointWithTheBestMarked) {
    // Seven alternating gains and losses, with 100 as the worst loss, matching the WorstLoss
    // setting below.
    useTextFile(writePositions("gains.txt", {"150", "-100", "80", "-60", "200", "-120", "90"}));
    TFormRules::setFlag(*m_form->settingsPanel(), Ctl::RB_Sizing_PercentRisk, true);
    m_form->settingsPanel()->setControlText(Ctl::Edit_Sizing_PercentRisk_RiskPct,
                                            QStringLiteral("10"));
    m_form->settingsPanel()->setControlText(Ctl::Edit_Sizing_PercentRisk_WorstLoss,
                                            QStringLiteral("100"));
    // From 2 to 12 by 2.5 gives (12 - 2) / 2.5 + 1 = 5 points: 2, 4.5, 7, 9.5, 12.
    sweep({"Sizing_PercentRisk_RiskPct", num(2, 0), num(12, 0), num(2.5, 1)});
    // The streamed m_messages[0] is evaluated only on failure, when the vector is not empty.
    ASSERT_TRUE(m_messages.empty()) << m_messages[0].toStdString();

    // The chosen model's settings come first, its main one at the top; other models' are not
    // offered. Risk 10 % is prefilled as 5 to 20 by 1.
    ASSERT_GE(m_listed.size(), 4);
    EXPECT_EQ(m_listed.mid(0, 4),
              QStringList({"Sizing_PercentRisk_RiskPct", "Sizing_PercentRisk_Margin",
                           "Sizing_PercentRisk_Worst", "Sizing_PercentRisk_MaxContracts"}));
    EXPECT_FALSE(m_listed.contains("Sizing_FixedSize_Contracts"));
    EXPECT_EQ(m_prefill, QStringList({"5", "20", "1"}));

    // The page comes to the front with one row per value: 2, 4.5, 7, 9.5, 12.
    EXPECT_EQ(m_form->resultPages()->currentWidget(), m_form->sweepPage());
    ASSERT_EQ(table()->rowCount(), 5);
    // Whole values show no decimals, "2" and not "2.0"; only 4.5 and 9.5 carry the separator.
    const QStringList values = {"2", num(4.5, 1), "7", num(9.5, 1), "12"};
    for (int r = 0; r < 5; ++r) EXPECT_EQ(cell(r, 0), values[r]) << r;

    // A point is the run Start gives with that value and the sweep's seed.
    const qint32 seed = m_form->sweepPage()->sweep().seed;
    TFormRules::setFlag(*m_form->settingsPanel(), Ctl::CB_UseRandomSeed, true);
    m_form->settingsPanel()->setControlText(Ctl::Edit_SeedValue, QString::number(seed));
    m_form->settingsPanel()->setControlText(Ctl::Edit_Sizing_PercentRisk_RiskPct, num(4.5, 1));
    m_form->RunSimulation();
    waitForRun(*m_form);
    const TRunOutcome* run = m_form->summaryPage()->shownRun();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(cell(1, 1), num(run->percentile(TResultColumn::TerminalProfit, 50)));
    EXPECT_EQ(cell(1, 4), num(run->percentile(TResultColumn::MaxDrawdownPct, 95)));

    // The best row is the highest ratio, highlighted and marked on the chart. The ratios are
    // compared unrounded: two of them may agree to the table's two decimals.
    const std::vector<TSweepPoint>& points = m_form->sweepPage()->sweep().points;
    // Starts at row 0, and the strict > keeps the earliest row on a tie; a point without a ratio
    // counts as -1.
    int best = 0;
    for (int r = 1; r < 5; ++r)
        if (points[r].returnToDrawdown.value_or(-1) > points[best].returnToDrawdown.value_or(-1))
            best = r;
    // Only the best row's first cell is bold.
    for (int r = 0; r < 5; ++r) EXPECT_EQ(table()->item(r, 0)->font().bold(), r == best) << r;
    QCustomPlot* chart = m_form->sweepPage()->chart();
    // Graph 0 carries all five points on the left axis, keyed by the swept value; graph 1 uses the
    // right axis.
    ASSERT_EQ(chart->graph(0)->dataCount(), 5);
    EXPECT_EQ(chart->graph(0)->data()->at(1)->key, 4.5);
    EXPECT_EQ(chart->graph(0)->valueAxis(), chart->yAxis);
    EXPECT_EQ(chart->graph(1)->valueAxis(), chart->yAxis2);
    // Graph 3 is the best-point marker: a single point at the best row's value and its median
    // profit, read back from the cells through parse.
    ASSERT_EQ(chart->graph(3)->dataCount(), 1);
    EXPECT_EQ(chart->graph(3)->data()->at(0)->key, parse(cell(best, 0)));
    EXPECT_EQ(chart->graph(3)->data()->at(0)->value, parse(cell(best, 1)));
}

TEST_F(SweepTest, RefusedValuesShowTheirMessageAndLeaveThePageAndChartsAlone) {
    // Baseline: 100 to 300 by 100 gives three rows, then a plain run, and the Summary page is put
    // in front so any switch to Sweep shows up.
    sweep({"Trials", "100", "300", "100"});
    ASSERT_EQ(table()->rowCount(), 3);
    m_form->RunSimulation();
    waitForRun(*m_form);
    m_form->resultPages()->setCurrentWidget(m_form->summaryPage());
    QCustomPlot* chart = m_form->sweepPage()->chart();
    const double firstValue = chart->graph(0)->data()->at(0)->value;
    int replots = 0;
    // Connected after the baseline, so any replot from the refused sweeps below counts; each case
    // expects 0.
    QObject::connect(chart, &QCustomPlot::afterReplot, [&replots] { ++replots; });
    TResultChart* equity = m_form->resultPages()->chart(Ctl::Chart_EquityDistribution);
    const int equityGraphs = equity->graphCount();
    ASSERT_GT(equityGraphs, 0);

    struct Case {
        Answer answer;
        QString message;
        bool dialogStaysOpen;
    };
    const Case cases[] = {
        // A value the run refuses ends the sweep and names the value.
        {{"Trials", "0", "2", "1"}, "Trials must be greater than zero (Trials = 0)", false},
        // A bad range is refused in the dialog, which stays open.
        {{"Trials", "1", "5", "0", true}, "Step must be a real number above zero", true},
        {{"Trials", "1", "5000", "1", true}, "A sweep has at most 1,000 points", true},
    };
    // Each case starts with no messages and the flag cleared, then checks that rows, chart data,
    // the front page, the single run and the equity graphs are as before.
    for (const Case& c : cases) {
        m_messages.clear();
        m_dialogStayedOpen = false;
        sweep(c.answer);
        ASSERT_EQ(m_messages.size(), 1u) << c.message.toStdString();
        EXPECT_EQ(m_messages[0], c.message);
        EXPECT_EQ(m_dialogStayedOpen, c.dialogStaysOpen);
        EXPECT_EQ(table()->rowCount(), 3);
        EXPECT_EQ(chart->graph(0)->data()->at(0)->value, firstValue);
        EXPECT_EQ(m_form->resultPages()->currentWidget(), m_form->summaryPage());
        // Still one run: a refused sweep adds none to the summary.
        EXPECT_EQ(m_form->summaryPage()->runCount(), 1);
        EXPECT_EQ(equity->graphCount(), equityGraphs);
        EXPECT_EQ(replots, 0);
    }
}

// Escape during a long sweep stops it: no message, the page keeps the sweep it had.
TEST_F(SweepTest, EscapeCancelsASweepAndLeavesThePageAlone) {
    sweep({"Trials", "100", "300", "100"});
    ASSERT_EQ(table()->rowCount(), 3);
    // 1000 trades and 1,000,000 to 3,000,000 trials make the sweep long enough that the Escape
    // arrives while it runs.
    m_form->settingsPanel()->setControlText(Ctl::Edit_Trades, QStringLiteral("1000"));
    bool posted = false;
    // On the first positive progress value one Escape key press is queued to the form; posted
    // stops a second one.
    QObject::connect(m_form->progressBar(), &QProgressBar::valueChanged, [&](int value) {
        if (value <= 0 || posted) return;
        posted = true;
        QCoreApplication::postEvent(
            m_form.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    sweep({"Trials", "1000000", "3000000", "1000000"});
    EXPECT_TRUE(posted);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(m_form->statusBar()->currentMessage(), QStringLiteral("Sweep cancelled"));
    // Cancel also returns the progress bar to 0.
    EXPECT_EQ(m_form->progressBar()->value(), 0);
    ASSERT_EQ(table()->rowCount(), 3);
    // Row 2 still shows 300 from the earlier sweep, not the cancelled range.
    EXPECT_EQ(cell(2, 0), QStringLiteral("300"));
}

TEST_F(SweepTest, CopyAndCsvGiveTheTable) {
    sweep({"Trials", "100", "300", "100"});
    ASSERT_EQ(table()->rowCount(), 3);
    m_form->findChild<QAbstractButton*>(Ctl::Button_CopySweep)->click();
    // Header plus three rows, with blank lines dropped.
    const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("Trials\tMedian profit $\t")) << lines[0].toStdString();
    int bestRows = 0;
    for (int r = 0; r < 3; ++r) {
        const QStringList fields = lines[r + 1].split('\t');
        // The copy has 13 fields: fields 0 to 4 equal cells 0 to 4, fields 5 and 6 start cell 5 as
        // "a [b", field 11 equals cell 7, and field 12 marks the best row.
        ASSERT_EQ(fields.size(), 13);
        for (int c : {0, 1, 2, 3, 4}) EXPECT_EQ(fields[c], cell(r, c)) << r << " " << c;
        EXPECT_TRUE(cell(r, 5).startsWith(fields[5] + " [" + fields[6])) << r;
        EXPECT_EQ(fields[11], cell(r, 7));
        // A bool adds 0 or 1, so exactly one "best" is required.
        bestRows += fields[12] == "best";
        EXPECT_EQ(fields[12] == "best", table()->item(r, 0)->font().bold());
    }
    EXPECT_EQ(bestRows, 1);

    const QString path = m_docs.filePath("sweep");
    // The picker returns the name without an extension; the file is read as path + ".csv".
    m_form->filePickers()->setFileDialogRunner([&path](QFileDialog&) { return path; });
    m_form->findChild<QAbstractButton*>(Ctl::Button_SaveSweepCsv)->click();
    QFile csv(path + ".csv");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList rows = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 4);
    // 12 commas, so 13 fields, as in the copy.
    EXPECT_EQ(rows[0].count(','), 12);
    EXPECT_TRUE(rows[1].startsWith("100,"));
    // Every digit: the rounded copy agrees with the full value.
    EXPECT_EQ(num(rows[2].section(',', 1, 1).toDouble()), cell(1, 1));
}

TEST_F(SweepTest, ModelsSweepShowsTheFiveModelCaptionsWithOneReplot) {
    sweep({"Trials", "100", "200", "100"});
    // Lets the first sweep's drawing settle before the counter is connected, so only the models
    // sweep is counted.
    QApplication::processEvents();
    QCustomPlot* chart = m_form->sweepPage()->chart();
    int replots = 0;
    QObject::connect(chart, &QCustomPlot::afterReplot, [&replots] { ++replots; });
    // An empty Answer: the dialog's models choice.
    sweep({});
    QApplication::processEvents();
    EXPECT_EQ(replots, 1);
    ASSERT_TRUE(m_messages.empty()) << m_messages[0].toStdString();
    const QStringList models = {"Fixed", "Fixed Amount", "Fixed Amt w/ Trail", "Conservative Fixed",
                                "Percent Risk"};
    ASSERT_EQ(table()->rowCount(), 5);
    EXPECT_EQ(table()->horizontalHeaderItem(0)->text(), QStringLiteral("Sizing model"));
    // dynamicCast gives null unless the x axis uses a text ticker.
    auto ticker = chart->xAxis->ticker().dynamicCast<QCPAxisTickerText>();
    ASSERT_FALSE(ticker.isNull());
    ASSERT_EQ(ticker->ticks().size(), 5);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(cell(r, 0), models[r]);
        // The ticks are keyed 1 to 5, so model r sits at x = r + 1.
        EXPECT_EQ(ticker->ticks().value(r + 1), models[r]);
    }
    // Clear All empties the page with the charts.
    m_form->menuItem(Ctl::Clear1)->trigger();
    // Clear All leaves the page with no sweep and graph 0 with no data.
    EXPECT_FALSE(m_form->sweepPage()->hasSweep());
    EXPECT_EQ(chart->graph(0)->dataCount(), 0);
}

TEST_F(SweepTest, DependenceDiagnosticsOfAnOrderedSourceAndOfTheStaticModel) {
    // Four wins then four losses: mean 0, lag-1 autocorrelation 5 / 8 inside its band
    // 1.96 / sqrt(8) = 0.693; 2 runs against 2 x 4 x 4 / 8 + 1 = 5 expected, variance
    // 4 x 3 / 7, Z = -3 / sqrt(12 / 7) = -2.29, p = 0.022: dependent.
    useTextFile(writePositions("ordered.txt", {"1", "1", "1", "1", "-1", "-1", "-1", "-1"}));
    m_form->RunSimulation();
    waitForRun(*m_form);
    ASSERT_TRUE(m_messages.empty()) << m_messages[0].toStdString();
    const QString shown = m_form->findChild<TDependenceView*>(Ctl::Label_Dependence)->text();
    const QStringList expected = {
        "Lag-1 autocorrelation: " + num(0.625, 3) + " (inside its 95 % band of -" + num(0.693, 3) +
            " to " + num(0.693, 3) + ")",
        "Runs test of wins and losses: 2 runs, " + num(5) + " expected, Z = " + num(-2.29) +
            ", p = " + num(0.022, 3),
    };
    for (const QString& line : expected)
        EXPECT_TRUE(shown.contains(line)) << shown.toStdString() << "\n" << line.toStdString();
    // Only the label is checked; the length itself is not.
    EXPECT_TRUE(shown.contains("Automatic mean block length: "));
    EXPECT_TRUE(shown.endsWith(TDependenceDiagnostics::Hint));

    const QString summary =
        m_form->findChild<TDependenceView*>(Ctl::Label_SummaryDependence)->text();
    // The Summary page repeats the autocorrelation line and names the resampling used.
    EXPECT_TRUE(summary.contains(expected[0]));
    EXPECT_TRUE(summary.contains("Resampling: Replacement"));

    // A Blocks run names the L it used.
    m_form->settingsPanel()->setControlText(Ctl::Combo_Resampling, "Blocks");
    m_form->settingsPanel()->setControlText(Ctl::Edit_BlockLength, "3");
    m_form->RunSimulation();
    waitForRun(*m_form);
    EXPECT_TRUE(m_form->findChild<TDependenceView*>(Ctl::Label_SummaryDependence)
                    ->text()
                    .contains("Resampling: Blocks, mean block length " + num(3)));

    // The static model has no order to test.
    m_form->settingsPanel()->setControlText(Ctl::Combo_Resampling, "Replacement");
    // Switches the source to the static model with resampling back on Replacement.
    TFormRules::setFlag(*m_form->settingsPanel(), Ctl::RB_Position_StaticModel, true);
    m_form->RunSimulation();
    waitForRun(*m_form);
    for (QLatin1String name : {Ctl::Label_Dependence, Ctl::Label_SummaryDependence}) {
        const QString text = m_form->findChild<TDependenceView*>(name)->text();
        // The name goes into the failure message to show which of the two views failed.
        EXPECT_TRUE(text.startsWith("The source has no order (static model)")) << name.data();
        EXPECT_FALSE(text.contains(TDependenceDiagnostics::Hint));
    }
}

}  // namespace
