#pragma once
// The "Estimate Positions Per Trial" dialog: shows the data source's position count, takes the
// days of trading the source covers and a duration in years, months or days, and offers the
// estimated positions per year and for the duration as buttons. The estimate chosen when it
// closes with OK is EstimateResult(); bad days or a bad duration read as "N/A" and OK explains
// what to enter. The main window owns the one instance.
#include <QDialog>
#include <QString>
#include <functional>

#include "engine/PositionsPerTrialEstimator.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TEstimatePositionsPerTrialForm : public QDialog {
    Q_OBJECT
  public:
    // Plays the user's part in a test: when set, ShowEstimator shows the dialog without running
    // it modally and calls the runner, which closes it through its buttons; a dialog the
    // runner leaves open is closed with Cancel.
    using Runner = std::function<void(TEstimatePositionsPerTrialForm&)>;
    static void setTestRunner(Runner runner);

    explicit TEstimatePositionsPerTrialForm(QWidget* parent = nullptr);

    // count is shown, or "N/A" when it is 0 or less.
    void SetPositionCount(qint32 count);
    // The days edit shows days with three decimals when they are above 0 and is emptied
    // otherwise; DaysOfData becomes days exactly.
    void SetSourceDays(double days);
    // Resets EstimateResult, centres the dialog on mainWindow (may be null) and runs it modally.
    // Returns QDialog::Accepted or QDialog::Rejected.
    int ShowEstimator(QWidget* mainWindow);

    // NotAvailable when the estimate cannot be made.
    qint32 EstimatePerYear() const;
    qint32 EstimateForDuration() const;
    void RefreshEstimates();

    qint32 PositionCount() const { return m_positionCount; }
    double DaysOfData() const { return m_daysOfData; }  // -1 while the days edit holds no number
    qint32 EstimateResult() const { return m_estimateResult; }

    // Any control of the dialog by object name; nullptr for an unknown name.
    QWidget* control(const QString& name) const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Edit_DaysPosChange();
    void Button_OneYearClick();
    void Button_EstimateClick();
    void BB_OKClick();
    TDurationUnit checkedUnit() const;
    void focusAndSelect(QLineEdit* edit);

    qint32 m_positionCount = 0;
    double m_daysOfData = 0;
    qint32 m_estimateResult = 0;

    QLabel* m_numPos = nullptr;
    QLineEdit* m_daysPos = nullptr;
    QPushButton* m_oneYear = nullptr;
    QLineEdit* m_duration = nullptr;
    QRadioButton* m_year = nullptr;
    QRadioButton* m_month = nullptr;
    QRadioButton* m_day = nullptr;
    QPushButton* m_estimate = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
