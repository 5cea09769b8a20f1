/*
 * Checks that the trading platform is running, starts the selector dialog from the current Chart
 * and System edit texts, and after an accepted choice writes the selected chart and system back
 * into those two edits. Form, platform link and selector are held by reference.
 */
#include "ui/commands/ChartSystemSelector.h"

#include "engine/PlatformLink.h"
#include "platformlink/ChartSystemImport.h"
#include "settings/ControlNames.h"
#include "settings/SettingsForm.h"
#include "ui/dialogs/ChartIndicatorSelectorForm.h"
#include "ui/support/GeneralUtilities.h"

TChartSystemSelector::TChartSystemSelector(QWidget* window, TSettingsForm& form,
                                           TPlatformLink& platform,
                                           TChartIndicatorSelectorForm& selector)
    : TWindowCommands(window), m_form(form), m_platform(platform), m_selector(selector) {}

// The edits' texts go to the selector as they stand, blanks included.
void TChartSystemSelector::Button_CorvantisChartSystemClick() {
    // The check comes before the selector is set up, so no selector opens without the platform.
    if (!m_platform.isCorvantisRunning()) {
        AVMessageDlgDefault(QLatin1String(TChartSystemImport::NotRunning), MessageKind::Error,
                            MsgButton::Abort, MsgButton::Abort, owner());
        return;
    }
    m_selector.SetChart(m_form.controlText(Ctl::Edit_Chart));
    m_selector.SetSystem(m_form.controlText(Ctl::Edit_System));
    m_selector.setReportNotRunning(true);
    if (m_selector.ShowSelector(owner()) == MsgResult::Cancel) return;
    // Both edits are rewritten together, even when only one of chart and system changed in the
    // dialog.
    m_form.setControlText(Ctl::Edit_Chart, m_selector.SelectedChart());
    m_form.setControlText(Ctl::Edit_System, m_selector.SelectedSystem());
}
