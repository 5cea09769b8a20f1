/*
 * Ties Start and Clear All to the settings panel, the chart pages, the Summary page and the Sweep
 * page. RunSimulation hands the run to TSettingsRun::start together with a callback. showRun
 * receives the outcome and reports every outcome on the status bar, but only a finished run
 * reaches the pages.
 */
#include "ui/commands/RunCommands.h"

#include "common/DecimalSeparator.h"
#include "settings/RunStatusText.h"
#include "settings/SettingsRun.h"
#include "ui/window/BackgroundRun.h"
#include "ui/window/ResultChartsPanel.h"
#include "ui/window/RunSummaryPage.h"
#include "ui/window/SettingsPanel.h"
#include "ui/window/SweepPage.h"

TRunCommands::TRunCommands(QWidget* window, TSettingsPanel& settings, TResultChartsPanel& pages,
                           TRunSummaryPage& summary, TSweepPage& sweepPage,
                           const TBackgroundRun& background, TPlatformLink* platform)
    : TWindowCommands(window),
      m_settings(settings),
      m_pages(pages),
      m_summary(summary),
      m_sweepPage(sweepPage),
      m_background(background),
      m_platform(platform) {}

void TRunCommands::RunSimulation() {
    // While a run or sweep is under way, Start does nothing.
    if (m_background.busy()) return;
    TSettingsRun::start(m_settings, m_platform, -1,
                        [this](TRunOutcome outcome) { showRun(std::move(outcome)); });
}

void TRunCommands::showRun(TRunOutcome outcome) {
    // Every status, refusals and cancellations included, produces a status line.
    Q_EMIT statusNote(TRunStatusText::of(outcome, TDecimalSeparator::system()));
    if (outcome.status == TRunOutcome::Status::Cancelled) m_settings.setProgress(0);
    // Only a finished run has figures to publish.
    if (outcome.status != TRunOutcome::Status::Done) return;
    m_pages.PublishRun(outcome);
    // The settings line is taken before the outcome is moved into the Summary page, because the
    // move leaves the outcome empty.
    const QString settings = TRunSummaryPage::settingsLine(m_settings, outcome);
    m_summary.addRun(std::move(outcome), settings);
    // From the settings the figures are what one wants next; a chart in front stays.
    if (m_pages.currentWidget() == &m_settings) m_pages.setCurrentWidget(&m_summary);
}

void TRunCommands::Button_StartClick() { RunSimulation(); }

void TRunCommands::Button_ClearClick() {
    // Clears the charts, then the Summary runs, then the sweep, so nothing from earlier runs is
    // left on any page.
    m_pages.ClearAllCharts();
    m_summary.clearRuns();
    m_sweepPage.clearSweep();
}
