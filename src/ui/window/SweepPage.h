#pragma once
// The "Sweep" page: the latest sweep as a chart of median terminal profit ($, left axis) and
// 95th percentile maximum drawdown % and P(ruin) % (right axis) against the swept value (the
// model captions for a sweep of the sizing models), the point with the best return-to-drawdown
// ratio marked, and a table of every point's figures with the best row highlighted. "Copy"
// puts the table on the clipboard as tab-separated text; "Save as CSV ..." writes it through a
// save dialog (a failed write says why and leaves an older file as it was). The texts come from
// TSweepReportText. One replot per sweep shown.
#include <QString>
#include <QWidget>

#include "settings/SweepOutcome.h"

class QCustomPlot;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TFilePickers;

class TSweepPage : public QWidget {
    Q_OBJECT
  public:
    // pickers holds the save dialog and must outlive the page.
    explicit TSweepPage(TFilePickers& pickers, QWidget* parent = nullptr);

    // Shows a finished sweep (ok); caption names what was swept.
    void showSweep(const TSweepOutcome& sweep, const QString& caption);
    void clearSweep();
    bool hasSweep() const { return m_sweep.ok; }
    const TSweepOutcome& sweep() const { return m_sweep; }

    QCustomPlot* chart() const { return m_chart; }

  public Q_SLOTS:
    void Button_CopySweepClick();
    void Button_SaveSweepCsvClick();

  private:
    void fillTable();
    void plot();

    TFilePickers& m_pickers;
    TSweepOutcome m_sweep;
    QString m_caption;
    QString m_csvFolder;

    QStackedWidget* m_stack = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_saveCsv = nullptr;
    QCustomPlot* m_chart = nullptr;
    QTableWidget* m_table = nullptr;
};
