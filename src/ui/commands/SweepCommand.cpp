/*
 * Sweep1Click asks the dialog for a TSweepSpec and starts TSettingsSweep with a callback.
 * showSweep receives the outcome and ends in one of three ways: a cancelled sweep resets the bar
 * and sends the note, a failed one resets the bar and shows an error, and a successful one fills
 * the Sweep page.
 */
#include "ui/commands/SweepCommand.h"

#include "settings/SettingsForm.h"
#include "settings/SettingsSweep.h"
#include "ui/dialogs/SweepDialog.h"
#include "ui/window/SweepPage.h"

TSweepCommand::TSweepCommand(QWidget* window, TSettingsForm& form, TSweepPage& page,
                             TPlatformLink* platform)
    : TWindowCommands(window),
      m_form(form),
      m_page(page),
      m_platform(platform),
      m_dialog(new TSweepDialog(window)) {}

void TSweepCommand::Sweep1Click() {
    TSweepSpec spec;
    // When the dialog is cancelled, no sweep starts.
    if (!m_dialog->ask(m_form, owner(), spec)) return;
    // The spec is copied into the callback, because the local spec is gone by the time the sweep
    // ends.
    TSettingsSweep::start(m_form, spec, m_platform, 0, nullptr,
                          [this, spec](TSweepOutcome sweep) { showSweep(spec, sweep); });
}

void TSweepCommand::showSweep(const TSweepSpec& spec, const TSweepOutcome& sweep) {
    // Cancellation is checked before ok, so a stopped sweep is never reported as an error.
    if (sweep.cancelled) {
        m_form.setProgress(0);
        Q_EMIT sweepCancelled(sweep.message);
        return;
    }
    if (!sweep.ok) {
        m_form.setProgress(0);
        m_form.showMessage(sweep.message, MessageKind::Error, MsgButton::Abort, MsgButton::Abort);
        return;
    }
    // A sweep over the sizing models has a fixed caption, while a sweep over one parameter takes
    // its caption from the dialog.
    const QString caption = spec.models ? QStringLiteral("the five sizing models")
                                        : TSweepDialog::captionOf(sweep.param);
    // The points report their progress from whichever thread runs them: the bar ends full.
    m_form.setProgress(100);
    m_page.showSweep(sweep, caption);
    Q_EMIT sweepShown();
}
