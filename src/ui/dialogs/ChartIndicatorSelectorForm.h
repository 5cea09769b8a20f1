#pragma once
// The chart and system selector: a modal dialog listing the charts open in the running trading
// platform and the systems of the chosen chart, which hands back one chart name and one system
// text ("[index] name", the index telling apart systems of the same name). One instance lives
// as long as the main window, so the chosen values and the two read-only edits keep their texts
// from one showing to the next; the lists are asked of the platform afresh at every showing. The
// platform is asked on a worker thread, one question at a time, and the lists filled from the
// answer in a slot, so the dialog stays responsive while the platform takes its time; a list
// stays empty until its answer has come. A platform call that fails leaves its list empty or
// partly filled, without a message.
#include <QDialog>
#include <QFutureWatcher>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <functional>

#include "common/MessageTypes.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TDBusPlatformLink;

class TChartIndicatorSelectorForm : public QDialog {
    Q_OBJECT
  public:
    // Plays the user in tests: called with the dialog shown and its lists filled; what it clicks
    // decides the result, and a dialog it leaves open counts as cancelled.
    using Responder = std::function<void(TChartIndicatorSelectorForm&)>;

    static constexpr int ClientWidth = 526;  // at 96 dpi
    static constexpr int ClientHeight = 270;

    // link must outlive the dialog.
    explicit TChartIndicatorSelectorForm(TDBusPlatformLink& link, QWidget* parent = nullptr);

    // Without the platform running: with ReportNotRunning, the message "Corvantis not running";
    // Cancel, and the dialog is not shown. Otherwise centres the dialog on owner (when given),
    // shows it modally and returns OK or Cancel.
    MessageResult ShowSelector(QWidget* owner);

    void SetChart(const QString& name);  // chosen chart, its edit, then FillSystemList
    void SetSystem(const QString& text);
    void FillChartList();   // the charts, and the systems of SelectedChart
    void FillSystemList();  // the systems of SelectedChart

    // A question to the platform is under way; listsFilled comes when its answer is shown.
    bool filling() const { return m_filling; }
    // Waits for the questions under way, dropping their answers (the window's end, before the
    // platform link goes).
    void waitForLists();

    const QString& SelectedChart() const { return m_selectedChart; }
    const QString& SelectedSystem() const { return m_selectedSystem; }
    bool ReportNotRunning() const { return m_reportNotRunning; }
    void setReportNotRunning(bool report) { m_reportNotRunning = report; }

    void setTestResponder(Responder responder) { m_responder = std::move(responder); }

    // Top-left of a dialog frame centred on the owner's frame, halves truncated toward zero.
    static QPoint CenteredOn(const QRect& ownerFrame, const QSize& dialogFrame);

    QLineEdit* chartEdit() const { return m_chartEdit; }
    QLineEdit* indicatorEdit() const { return m_indicatorEdit; }
    QListWidget* chartList() const { return m_charts; }
    QListWidget* indicatorList() const { return m_indicators; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

  public Q_SLOTS:
    void LB_ChartsClick();
    void LB_IndicatorsClick();
    void BB_OKClick();

  Q_SIGNALS:
    // The lists asked for last show the platform's answer.
    void listsFilled();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct Lists {
        bool withCharts = false;
        QStringList charts;
        QStringList systems;
    };

    void FormShow();
    void askLists(bool withCharts);
    void showLists();

    TDBusPlatformLink& m_link;
    QThreadPool m_platformThread;  // one thread: the questions in turn
    QFutureWatcher<Lists> m_fill;
    bool m_filling = false;    // a question is asked and its answer not yet shown
    bool m_askCharts = false;  // the question under way includes the charts
    QString m_selectedChart;
    QString m_selectedSystem;
    bool m_reportNotRunning = true;
    Responder m_responder;

    QLineEdit* m_chartEdit = nullptr;
    QLineEdit* m_indicatorEdit = nullptr;
    QListWidget* m_charts = nullptr;
    QListWidget* m_indicators = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
