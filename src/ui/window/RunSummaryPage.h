#pragma once
// The "Summary" page: the figures of one finished run still on the charts, chosen in a
// selector (newest first, the newest shown after each run): the percentiles of the seven
// results with their 95 % intervals, the original order's results and percentile ranks, the
// probabilities of ruin, of profit and of deep drawdowns with their intervals, the
// return-to-drawdown ratio, the dependence diagnostics of the source's order with the run's
// resampling, the seed and the run's settings. "Copy" puts the figures on the clipboard as
// text, "Save as CSV ..." writes them through a save dialog (a failed write says why and leaves
// an older file as it was), "Repeat this run" sets the settings page's fixed seed to the run's.
// The page keeps each run's figures (without equity curves) until clearRuns(); absent figures
// show as "-".
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "engine/RunOutcome.h"
#include "engine/RunStatistics.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TDependenceView;
class TFilePickers;
class TSettingsForm;

class TRunSummaryPage : public QWidget {
    Q_OBJECT
  public:
    // form takes "Repeat this run"; pickers holds the save dialog. Both must outlive the page.
    TRunSummaryPage(TSettingsForm& form, TFilePickers& pickers, QWidget* parent = nullptr);
    ~TRunSummaryPage() override;

    // Keeps a Done run (its equity curves are dropped) and shows it; settings is the one-line
    // description of what it ran (settingsLine()).
    void addRun(TRunOutcome outcome, const QString& settings);
    void clearRuns();
    int runCount() const { return static_cast<int>(m_runs.size()); }
    // The run shown, or nullptr when there is none.
    const TRunOutcome* shownRun() const;

    // Trials, positions per trial, capitals, sizing model and data source as the form holds
    // them, in one line.
    static QString settingsLine(const TSettingsForm& form, const TRunOutcome& outcome);

    QComboBox* runSelector() const { return m_selector; }

  public Q_SLOTS:
    void Button_CopySummaryClick();
    void Button_SaveSummaryCsvClick();
    void Button_RepeatRunClick();

  private:
    struct Run;
    void showRun(int index);
    void fillPercentiles(const Run& run);
    void fillProbabilities(const Run& run);
    void fitTable(QTableWidget* table);

    TSettingsForm& m_form;
    TFilePickers& m_pickers;
    std::vector<std::unique_ptr<const Run>> m_runs;  // newest first, as in the selector
    QString m_csvFolder;                             // where the last CSV went

    QStackedWidget* m_stack = nullptr;  // the placeholder, or the figures
    QComboBox* m_selector = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_saveCsv = nullptr;
    QPushButton* m_repeat = nullptr;
    QLabel* m_settings = nullptr;
    QLabel* m_seed = nullptr;
    QLabel* m_ratio = nullptr;
    QTableWidget* m_percentiles = nullptr;
    QTableWidget* m_probabilities = nullptr;
    TDependenceView* m_dependence = nullptr;
};
