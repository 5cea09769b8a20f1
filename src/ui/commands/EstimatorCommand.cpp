/*
 * Reads the data source's position count and span in days, hands both to a positions-per-trial
 * estimator dialog, and writes a positive estimate back into the Positions Per Trial edit.
 */
#include "ui/commands/EstimatorCommand.h"

#include "settings/ControlNames.h"
#include "settings/RunSettingsReader.h"
#include "settings/SettingsForm.h"
#include "ui/dialogs/EstimatePositionsPerTrialForm.h"

TEstimatorCommand::TEstimatorCommand(QWidget* window, TSettingsForm& form, TPlatformLink* platform)
    : TWindowCommands(window),
      m_form(form),
      m_platform(platform),
      m_estimator(new TEstimatePositionsPerTrialForm(window)) {}

void TEstimatorCommand::Button_EstimatePositionsPerTrialClick() {
    qint32 count = 0;
    double days = 0;
    // On false the dialog does not open and the edit keeps its text.
    if (!TRunSettingsReader::readSourcePositionCount(m_form, m_platform, count, days)) return;
    m_estimator->SetPositionCount(count);
    m_estimator->SetSourceDays(days);
    if (m_estimator->ShowEstimator(owner()) == QDialog::Rejected) return;
    // An accepted estimate of zero or less leaves the edit unchanged.
    if (m_estimator->EstimateResult() > 0)
        m_form.setControlText(Ctl::Edit_Trades, QString::number(m_estimator->EstimateResult()));
}
