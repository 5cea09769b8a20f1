// The Summary page, the Equity Bands chart and the original order's line on the percentile
// charts, headless: the figures of hand-made runs checked against values worked out here, the
// run selector, Copy and Save as CSV, Repeat this run, and when the page comes to the front.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <vector>

#include "WindowTestFixture.h"
#include "common/DecimalSeparator.h"
#include "engine/RunStatistics.h"
#include "settings/ControlNames.h"
#include "settings/RunSummaryText.h"
#include "support/RunWait.h"
#include "ui/charts/ResultChart.h"
#include "ui/commands/FilePickers.h"
#include "ui/dialogs/AVMessageDlgForm.h"
#include "ui/support/DirectoryControl.h"
#include "ui/window/MonteCarloForm.h"
#include "ui/window/ResultChartsPanel.h"
#include "ui/window/RunSummaryPage.h"
#include "ui/window/SettingsPanel.h"

namespace {

// The items a run drew, without the mouse's crosshair, which lives on a layer of its own.
QList<QCPAbstractItem*> drawnItems(const QCustomPlot& chart) {
    // Items on the "crosshair" layer are left out, so the counts below see only what the run drew.
    QList<QCPAbstractItem*> items;
    for (int i = 0; i < chart.itemCount(); ++i) {
        if (chart.item(i)->layer()->name() != QLatin1String("crosshair"))
            items.append(chart.item(i));
    }
    return items;
}

using C = TResultColumn;

// n trials whose terminal equity is 400 + 10 i (i = 0 .. n - 1) against 1000 starting and 500
// minimum capital; drawdown i / 20 % and 5 i $.
TRunOutcome handMade(std::size_t n, const QString& title, qint32 seed) {
    // Trace for n = 1000: terminal equity runs from 400 to 10390, and profit is always equity
    // minus the 1000 starting capital.
    TRunOutcome o;
    o.status = TRunOutcome::Status::Done;
    o.title = title;
    o.seed = seed;
    o.trials = static_cast<int>(n);
    o.positionsPerTrial = 4;
    o.startingCapital = 1000;
    o.minimumCapital = 500;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = static_cast<double>(i);
        o.column(C::TerminalEquity).push_back(400 + 10 * d);
        o.column(C::TerminalProfit).push_back(-600 + 10 * d);
        o.column(C::MaxDrawdown).push_back(5 * d);
        o.column(C::MaxDrawdownPct).push_back(d / 20);
        // i / 100 is integer division on std::size_t, so run lengths are whole numbers, 0 to 9 for
        // 1000 trials.
        o.column(C::LongestWinRun).push_back(static_cast<double>(i / 100));
        o.column(C::LongestLossRun).push_back(static_cast<double>(i / 200));
        o.column(C::WorstEquity).push_back(400 + d / 2);
        // Trials at or below the 500 minimum count as stopped: i = 0 to 10, which makes 11 for any
        // n above 10.
        if (400 + 10 * d <= 500) ++o.stoppedAtMinimum;
    }
    return o;
}

// Percentiles 5, 25, 50, 75, 95 of the equity after k = 0 .. 4 positions.
TEquityBands handMadeBands(std::size_t trials) {
    // Five rows, the start plus one per position. Row 0 is all 1000; row 4 has spread 200 and
    // reads 600, 800, 1040, 1200, 1400.
    TEquityBands b;
    b.trials = trials;
    for (int k = 0; k <= 4; ++k) {
        const double spread = 50.0 * k;
        b.values.push_back(
            {1000 - 2 * spread, 1000 - spread, 1000 + 10.0 * k, 1000 + spread, 1000 + 2 * spread});
    }
    return b;
}

TOriginalOrderReplay handMadeReplay() {
    TOriginalOrderReplay r;
    for (std::size_t c = 0; c < kResultColumnCount; ++c) {
        // Column 2 gets rank 25, which the percentile table shows in its row 19, column 3.
        r.values[c] = 20000 + 100.0 * static_cast<double>(c);  // above every trial
        r.percentileRank[c] = 12.5 * static_cast<double>(c);
    }
    // Five points, matching the five rows of the hand-made bands.
    r.equity = {1000, 1100, 900, 1200, 1150};
    return r;
}

// Numbers as the window writes them: two decimals, the regional separator.
QString num(double value, int decimals = 2) {
    // For example, 900 becomes "900.00", or "900,00" where the separator is a comma.
    return QString::number(value, 'f', decimals)
        .replace(QLatin1Char('.'), TDecimalSeparator::system());
}

QString bounds(const QString& low, const QString& high) {
    // With a comma decimal separator, "; " divides the two bounds so they cannot be misread as one
    // number.
    const QString split = TDecimalSeparator::system() == QLatin1Char(',') ? "; " : ", ";
    return "[" + low + split + high + "]";
}

// The 95 % Wilson score interval of k in n, in percent.
std::pair<double, double> wilsonPct(double k, double n) {
    // z is the two-sided 95 % normal quantile. The interval is clamped to 0 to 100 %, so k = 0
    // gives a lower bound of 0.
    const double z = 1.959963984540054;
    const double p = k / n;
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z / (1 + z * z / n) * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
    return {100 * std::max(0.0, centre - half), 100 * std::min(1.0, centre + half)};
}

class RunSummaryTest : public TWindowTest {
  protected:
    RunSummaryTest() { m_answer = MsgResult::Yes; }
    void SetUp() override {
        TWindowTest::SetUp();
        // Each test gets a fresh, shown form. Pending events are handled before the test starts.
        m_form = std::make_unique<TMonteCarloForm>();
        m_form->show();
        QApplication::processEvents();
    }
    // Questions are answered Yes; the texts of the rest are kept.
    void recordMessage(const TAVMessageDlgForm& dlg) override {
        // m_messages therefore holds only notices and errors, which the tests count and check.
        if (dlg.Kind() != MessageKind::Confirmation) m_messages.push_back(dlg.Text());
    }

    TRunSummaryPage* page() const { return m_form->summaryPage(); }
    QTableWidget* table(QLatin1String name) const { return m_form->findChild<QTableWidget*>(name); }
    QString cellText(QLatin1String name, int row, int column) const {
        QTableWidgetItem* item = table(name)->item(row, column);
        return item != nullptr ? item->text() : QStringLiteral("<none>");
    }
    void click(QLatin1String name) {
        auto* b = m_form->findChild<QAbstractButton*>(name);
        ASSERT_NE(b, nullptr) << name.data();
        b->click();
    }
    // Sets the trial count and 20 trades, starts the run and waits until it has finished.
    void smallRun(int trials) {
        m_form->settingsPanel()->setControlText(Ctl::Edit_Trials, QString::number(trials));
        m_form->settingsPanel()->setControlText(Ctl::Edit_Trades, QStringLiteral("20"));
        m_form->RunSimulation();
        waitForRun(*m_form);
    }

    std::vector<QString> m_messages;
    std::unique_ptr<TMonteCarloForm> m_form;
};

// The run has 1000 trials with seed -12345 and an original order, so the percentile table gets its
// two closing rows.
TEST_F(RunSummaryTest, ShowsTheFiguresOfEachRunAndTheSelectorSwitchesRuns) {
    TRunOutcome big = handMade(1000, "Run 1/2 3:4:5", -12345);
    big.originalOrder = handMadeReplay();
    page()->addRun(big, "the settings of the big run");
    const auto grid = Ctl::Grid_SummaryPercentiles;

    // Terminal equity at p = 5: element 50; its interval the 37th and the 65th smallest.
    EXPECT_EQ(table(grid)->horizontalHeaderItem(1)->text(), QStringLiteral("Terminal equity $"));
    EXPECT_EQ(cellText(grid, 2, 0), QStringLiteral("5 %"));
    EXPECT_EQ(cellText(grid, 2, 1), num(900));
    // The 37th smallest is i = 36, giving 760; the 65th is i = 64, giving 1040.
    EXPECT_EQ(cellText(grid, 3, 1), bounds(num(760), num(1040)));
    // Run lengths have no decimals: element 500 of i / 100 at the median.
    EXPECT_EQ(cellText(grid, 8, 5), QStringLiteral("5"));
    // The original order's values and ranks close the table.
    EXPECT_EQ(cellText(grid, 18, 0), QStringLiteral("Original order"));
    EXPECT_EQ(cellText(grid, 18, 1), num(20000));
    EXPECT_EQ(cellText(grid, 19, 3), num(25) + " %");

    // Ruin: 11 trials at or below 500; a 50 % drawdown: none of 1000.
    const auto probs = Ctl::Grid_SummaryProbabilities;
    EXPECT_EQ(cellText(probs, 0, 0), QStringLiteral("Ruin"));
    // 11 of 1000 is 1.1 %.
    EXPECT_EQ(cellText(probs, 0, 1), num(1.1) + " %");
    const auto ruin = wilsonPct(11, 1000);
    EXPECT_EQ(cellText(probs, 0, 2), bounds(num(ruin.first) + " %", num(ruin.second) + " %"));
    EXPECT_EQ(cellText(probs, 1, 1), num(93.9) + " %");  // 939 end above 1000
    // i / 20 is at least 10 for i from 200 upward, which is 800 of 1000 trials.
    EXPECT_EQ(cellText(probs, 2, 1), num(80) + " %");    // drawdown of 10 % or more
    // The largest drawdown is 999 / 20 = 49.95 %, so no trial reaches 50 %. With k = 0 only the
    // upper bound is above zero.
    EXPECT_EQ(cellText(probs, 6, 1), num(0) + " %");
    EXPECT_EQ(cellText(probs, 6, 2), bounds(num(0) + " %", num(wilsonPct(0, 1000).second) + " %"));
    // Median profit 4400 over median drawdown 2500.
    EXPECT_TRUE(m_form->findChild<QLabel*>(Ctl::Label_SummaryRatio)->text().contains(num(1.76)));
    EXPECT_EQ(m_form->findChild<QLabel*>(Ctl::Label_SummarySeed)->text(),
              QStringLiteral("Seed: -12345"));
    EXPECT_EQ(m_form->findChild<QLabel*>(Ctl::Label_SummarySettings)->text(),
              QStringLiteral("the settings of the big run"));

    // Ten trials: p = 1 has no lower bound (P(B <= 0) = 0.99^10 > 0.025), its upper one is the
    // 2nd smallest; no original order.
    page()->addRun(handMade(10, "Run 1/2 3:4:6", 7), "small");
    QComboBox* runs = page()->runSelector();
    ASSERT_EQ(runs->count(), 2);
    // The newest run is added and shown at once.
    EXPECT_EQ(runs->currentText(), QStringLiteral("Run 1/2 3:4:6"));
    // Trace for ten trials: equity runs from 400 to 490, so the 2nd smallest is 410.
    EXPECT_EQ(cellText(grid, 1, 1), bounds("-", num(410)));
    EXPECT_EQ(cellText(grid, 18, 1), QStringLiteral("no original order"));
    // Without an original order the table has one placeholder row, 19 in all, against the big
    // run's 20.
    EXPECT_EQ(table(grid)->rowCount(), 19);

    // The selector lists the newest run first, so index 1 is the big run.
    runs->setCurrentIndex(1);
    EXPECT_EQ(page()->shownRun()->seed, -12345);
    EXPECT_EQ(cellText(grid, 2, 1), num(900));
    EXPECT_EQ(table(grid)->rowCount(), 20);

    // Runs go with the charts.
    m_form->menuItem(Ctl::Clear1)->trigger();
    // Clear All removes the runs, leaves nothing shown and disables both the selector and Repeat.
    EXPECT_EQ(page()->runCount(), 0);
    EXPECT_EQ(page()->shownRun(), nullptr);
    EXPECT_FALSE(runs->isEnabled());
    EXPECT_FALSE(m_form->findChild<QAbstractButton*>(Ctl::Button_RepeatRun)->isEnabled());
}

TEST_F(RunSummaryTest, CopyAndSaveAsCsvWriteTheSelectedRun) {
    // The 50-trial run is added last and so sits at index 0; index 1 selects the 100-trial one.
    page()->addRun(handMade(100, "Run 1/1 1:1:1", 1), "first");
    page()->addRun(handMade(50, "Run 1/1 1:1:2", 2), "second");
    page()->runSelector()->setCurrentIndex(1);
    // The chosen run is built again with the same arguments, so the expected text can come
    // straight from summarize.
    const TRunOutcome chosen = handMade(100, "Run 1/1 1:1:1", 1);
    const TRunSummary summary = TRunStatistics::summarize(chosen);

    click(Ctl::Button_CopySummary);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), TRunSummaryText::plainText(chosen, summary));

    QTemporaryDir out;
    // A directory named folder.csv makes the last case's write fail.
    ASSERT_TRUE(QDir(out.path()).mkdir("folder.csv"));
    struct Case {
        QString answer;   // what the save dialog returns
        QString written;  // the file expected, "" for none
        bool failure;     // a message says the summary was not saved
    };
    // A name without an extension gets ".csv", while ".txt" is kept. An empty answer writes
    // nothing and shows no message.
    const Case cases[] = {
        {out.path() + "/figures", out.path() + "/figures.csv", false},
        {out.path() + "/kept.txt", out.path() + "/kept.txt", false},
        {QString(), QString(), false},                  // cancelled
        {out.path() + "/folder.csv", QString(), true},  // a folder cannot be written
    };
    for (const Case& c : cases) {
        m_messages.clear();
        QString title;
        // The runner captures title and c by reference, recording the dialog's title for each
        // case.
        m_form->filePickers()->setFileDialogRunner([&](QFileDialog& dlg) {
            title = dlg.windowTitle();
            return c.answer;
        });
        click(Ctl::Button_SaveSummaryCsv);
        EXPECT_EQ(title, QStringLiteral("Save Summary as CSV"));
        if (!c.written.isEmpty()) {
            QFile file(c.written);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.written.toStdString();
            EXPECT_EQ(QString::fromUtf8(file.readAll()), TRunSummaryText::csv(chosen, summary));
        }
        // Exactly one message appears for the failing case and none for the others.
        ASSERT_EQ(m_messages.size(), c.failure ? 1u : 0u) << c.answer.toStdString();
        if (c.failure) {
            EXPECT_TRUE(m_messages[0].startsWith("Summary not saved: "));
        }
    }
    // Only figures.csv and kept.txt are there; the folder does not count as a file.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 2);
}

// A run with the clock's seed, then Repeat this run and Start: the same trials again.
TEST_F(RunSummaryTest, RepeatThisRunSetsTheSeedAndRepeatsTheRun) {
    ASSERT_FALSE(m_form->settingsPanel()->isChecked(Ctl::CB_UseRandomSeed));
    smallRun(30);
    ASSERT_EQ(page()->runCount(), 1);
    const TRunOutcome first = *page()->shownRun();

    // Repeat checks the use-seed box, enables the seed field and fills in the first run's seed.
    click(Ctl::Button_RepeatRun);
    EXPECT_TRUE(m_form->settingsPanel()->isChecked(Ctl::CB_UseRandomSeed));
    EXPECT_TRUE(m_form->settingsPanel()->isControlEnabled(Ctl::Edit_SeedValue));
    EXPECT_EQ(m_form->settingsPanel()->controlText(Ctl::Edit_SeedValue),
              QString::number(first.seed));

    smallRun(30);
    ASSERT_EQ(page()->runCount(), 2);
    const TRunOutcome& second = *page()->shownRun();
    EXPECT_EQ(second.seed, first.seed);
    // Every result column must match element by element.
    for (std::size_t c = 0; c < kResultColumnCount; ++c)
        EXPECT_EQ(second.columns[c], first.columns[c]) << c;
}

TEST_F(RunSummaryTest, AfterARunTheSummaryComesToTheFrontOnlyFromSettings) {
    TResultChartsPanel* pages = m_form->resultPages();
    // Settings is tab 0 and the Summary page is tab 1.
    ASSERT_EQ(pages->widget(1), page());
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Summary"));
    QWidget* settings = pages->widget(0);
    QWidget* chart = pages->chart(Ctl::Chart_MaxDDPct_Dist)->parentWidget();

    struct Case {
        QWidget* before;
        int trials;  // 0: refused
        QWidget* after;
    };
    // The run brings the Summary to the front only when Settings was showing. A refused run with 0
    // trials changes nothing.
    const Case cases[] = {
        {settings, 20, page()},
        {chart, 20, chart},
        {page(), 20, page()},
        {settings, 0, settings},
    };
    for (const Case& c : cases) {
        pages->setCurrentWidget(c.before);
        m_messages.clear();
        smallRun(c.trials);
        // Refused runs raise a message; runs that complete raise none.
        EXPECT_EQ(m_messages.empty(), c.trials > 0);
        EXPECT_EQ(pages->currentWidget(), c.after) << c.before->objectName().toStdString();
    }
    // Three runs were accepted, so the refused one added no run.
    EXPECT_EQ(page()->runCount(), 3);
}

TEST_F(RunSummaryTest, EquityBandsChartShowsTheLatestRunWithBands) {
    TResultChart* chart = m_form->resultPages()->chart(Ctl::Chart_EquityBands);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(m_form->resultPages()->tabText(m_form->resultPages()->indexOf(chart->parentWidget())),
              QStringLiteral("Equity Bands"));

    TRunOutcome run = handMade(5, "Run 1/1 1:1:1", 1);
    // Bands taken from 2 of the 5 trials.
    run.bands = handMadeBands(2);
    run.originalOrder = handMadeReplay();
    m_form->resultPages()->PublishRun(run);

    // Six graphs, four of them found by name below; the legend lists only those four.
    ASSERT_EQ(chart->graphCount(), 6);
    QCPGraph* outer = nullptr;
    QCPGraph* inner = nullptr;
    QCPGraph* median = nullptr;
    QCPGraph* replay = nullptr;
    for (int i = 0; i < chart->graphCount(); ++i) {
        QCPGraph* g = chart->graph(i);
        EXPECT_EQ(g->dataCount(), 5);
        if (g->name() == "5 % to 95 %") outer = g;
        if (g->name() == "25 % to 75 %") inner = g;
        if (g->name() == "Median") median = g;
        if (g->name() == "Original order") replay = g;
    }
    ASSERT_TRUE(outer && inner && median && replay);
    for (int k = 0; k <= 4; ++k) {
        const auto& v = run.bands->values[std::size_t(k)];
        // The key is the number of positions, 0 to 4.
        EXPECT_DOUBLE_EQ(median->data()->at(k)->key, k);
        EXPECT_DOUBLE_EQ(median->data()->at(k)->value, v[2]);
        EXPECT_DOUBLE_EQ(outer->data()->at(k)->value, v[4]);
        // Each band's upper edge is the graph's own data. Its lower edge is the channel-fill
        // graph: 5 % for the outer band, 25 % for the inner.
        EXPECT_DOUBLE_EQ(outer->channelFillGraph()->data()->at(k)->value, v[0]);
        EXPECT_DOUBLE_EQ(inner->data()->at(k)->value, v[3]);
        EXPECT_DOUBLE_EQ(inner->channelFillGraph()->data()->at(k)->value, v[1]);
        EXPECT_DOUBLE_EQ(replay->data()->at(k)->value, run.originalOrder->equity[std::size_t(k)]);
    }
    EXPECT_NE(outer->brush().style(), Qt::NoBrush);
    EXPECT_NE(inner->brush().style(), Qt::NoBrush);
    EXPECT_EQ(replay->pen().style(), Qt::DashLine);
    EXPECT_EQ(chart->legend->itemCount(), 4);
    EXPECT_TRUE(chart->isLegendShown());
    EXPECT_EQ(chart->noteText(),
              QStringLiteral("Run 1/1 1:1:1: bands from the first 2 of 5 trials"));
    // The axes reach at least from 800 to 1200, the span these checks need.
    EXPECT_DOUBLE_EQ(chart->xAxis->range().upper, 4);
    EXPECT_LE(chart->yAxis->range().lower, 800);
    EXPECT_GE(chart->yAxis->range().upper, 1200);

    // A run without bands leaves the last bands; bands from every trial say so; Clear All
    // empties the chart.
    m_form->resultPages()->PublishRun(handMade(5, "Run 1/1 1:1:2", 2));
    // With no bands in the run, the previous six graphs remain.
    EXPECT_EQ(chart->graphCount(), 6);
    TRunOutcome all = handMade(5, "Run 1/1 1:1:3", 3);
    all.bands = handMadeBands(5);
    m_form->resultPages()->PublishRun(all);
    // This run has bands but no original order, so the replay graph is gone and five remain. The
    // note now says "all" instead of "the first 2 of".
    EXPECT_EQ(chart->graphCount(), 5);
    EXPECT_EQ(chart->noteText(), QStringLiteral("Run 1/1 1:1:3: bands from all 5 trials"));
    m_form->menuItem(Ctl::Clear1)->trigger();
    EXPECT_EQ(chart->graphCount(), 0);
    EXPECT_TRUE(chart->noteText().isEmpty());
}

TEST_F(RunSummaryTest, OriginalOrderLineOnEveryPercentileChartForTheLatestRunOnly) {
    // The checks below tie chart c to result column c: each chart's value is compared with
    // values[c].
    const QLatin1String charts[] = {Ctl::Chart_EquityDistribution, Ctl::Chart_ProfitDistribution,
                                    Ctl::Chart_MaxDD_Dist,         Ctl::Chart_MaxDDPct_Dist,
                                    Ctl::Chart_MaxWinRun,          Ctl::Chart_MaxLoseRun,
                                    Ctl::Chart_WorstEquity};
    TRunOutcome run = handMade(40, "Run 1/1 1:1:1", 1);
    run.originalOrder = handMadeReplay();
    m_form->resultPages()->PublishRun(run);
    for (std::size_t c = 0; c < std::size(charts); ++c) {
        TResultChart* chart = m_form->resultPages()->chart(charts[c]);
        SCOPED_TRACE(charts[c].data());
        // The line is an item beside the run's curve, not a series of its own.
        EXPECT_EQ(chart->graphCount(), 1);
        ASSERT_TRUE(chart->originalOrderValue().has_value());
        EXPECT_DOUBLE_EQ(*chart->originalOrderValue(), run.originalOrder->values[c]);
        const QList<QCPAbstractItem*> items = drawnItems(*chart);
        // Exactly two drawn items: the straight line first, then its text label.
        ASSERT_EQ(items.size(), 2);
        auto* line = qobject_cast<QCPItemStraightLine*>(items[0]);
        auto* label = qobject_cast<QCPItemText*>(items[1]);
        ASSERT_TRUE(line && label);
        EXPECT_EQ(line->pen().style(), Qt::DashLine);
        EXPECT_DOUBLE_EQ(line->point1->coords().y(), run.originalOrder->values[c]);
        EXPECT_EQ(label->text(), QStringLiteral("Original order"));
        // Above every trial, yet on the chart.
        EXPECT_GE(chart->yAxis->range().upper, run.originalOrder->values[c]);
    }

    // The static model has no original order: the line goes, the curves stay.
    m_form->resultPages()->PublishRun(handMade(40, "Run 1/1 1:1:2", 2));
    // Both runs' curves stay, so each chart has two graphs but no line or label.
    for (QLatin1String name : charts) {
        TResultChart* chart = m_form->resultPages()->chart(name);
        EXPECT_EQ(chart->graphCount(), 2) << name.data();
        EXPECT_FALSE(chart->originalOrderValue().has_value()) << name.data();
        EXPECT_TRUE(drawnItems(*chart).isEmpty()) << name.data();
    }
}

}  // namespace

// A real run of a text file: 100, -50, 30 in file order, one contract, four positions a trial,
// replay 100, -50, 30, 100. Its line, its equity and its row come from the engine.
TEST_F(RunSummaryTest, ARunOfATextFileShowsItsOriginalOrderEverywhere) {
    // The file has three positions, replayed over four positions per trial.
    click(Ctl::RB_Position_File);
    m_form->settingsPanel()->setControlText(
        Ctl::Edit_PosFile,
        QStringLiteral(VARSOLO_SOURCE_DIR "/tests/cli/fixtures/3-positions.txt"));
    m_form->settingsPanel()->setControlText(Ctl::Edit_Trials, QStringLiteral("20"));
    m_form->settingsPanel()->setControlText(Ctl::Edit_Trades, QStringLiteral("4"));
    m_form->RunSimulation();
    waitForRun(*m_form);
    // The message is streamed only on failure, when m_messages is not empty.
    ASSERT_TRUE(m_messages.empty()) << m_messages[0].toStdString();

    TResultChartsPanel* pages = m_form->resultPages();
    // Trace: 10000 plus 100 - 50 + 30 + 100 gives 10180, and the profit is 180.
    EXPECT_EQ(pages->chart(Ctl::Chart_EquityDistribution)->originalOrderValue(), 10180.0);
    EXPECT_EQ(pages->chart(Ctl::Chart_ProfitDistribution)->originalOrderValue(), 180.0);
    EXPECT_EQ(cellText(Ctl::Grid_SummaryPercentiles, 18, 1), num(10180));
    TResultChart* bands = pages->chart(Ctl::Chart_EquityBands);
    const QString note = bands->noteText();
    EXPECT_TRUE(note.endsWith(": bands from all 20 trials")) << note.toStdString();
    QCPGraph* replay = nullptr;
    for (int i = 0; i < bands->graphCount(); ++i) {
        if (bands->graph(i)->name() == "Original order") replay = bands->graph(i);
    }
    ASSERT_NE(replay, nullptr);
    // Cumulative equity after each of the four positions, starting from 10000.
    const double expected[] = {10000, 10100, 10050, 10080, 10180};
    ASSERT_EQ(replay->dataCount(), 5);
    for (int k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(replay->data()->at(k)->value, expected[k]);

    // Without bands the chart keeps the first run's; the line follows the newest run.
    click(Ctl::CB_EquityBands_Enable);
    m_form->settingsPanel()->setControlText(Ctl::Edit_Sizing_Fixed, QStringLiteral("2"));
    m_form->RunSimulation();
    waitForRun(*m_form);
    // The note is unchanged, because the bands chart still shows the first run.
    EXPECT_EQ(bands->noteText(), note);
    EXPECT_EQ(pages->chart(Ctl::Chart_EquityDistribution)->originalOrderValue(), 10360.0);
}
