#include "MapSettingsForm.h"

#include "FormDefaults.h"
#include "FormRules.h"

TMapSettingsForm::TMapSettingsForm() {
    for (const TControlDefault& d : TFormDefaults::controls()) {
        m_controls.insert(QLatin1String(d.name),
                          Control{QString::fromLatin1(d.text), d.checked, d.enabled});
    }
    TFormRules::updateSizingControls(*this);
    TFormRules::updateDataSourceControls(*this);
}

QString TMapSettingsForm::controlText(const QString& name) const {
    const auto it = m_controls.constFind(name);
    return it == m_controls.cend() ? QString() : it->text;
}

void TMapSettingsForm::setControlText(const QString& name, const QString& text) {
    const auto it = m_controls.find(name);
    if (it != m_controls.end()) it->text = text;
}

bool TMapSettingsForm::isChecked(const QString& name) const {
    const auto it = m_controls.constFind(name);
    return it != m_controls.cend() && it->checked;
}

void TMapSettingsForm::setCheckedRaw(const QString& name, bool checked) {
    const auto it = m_controls.find(name);
    if (it != m_controls.end()) it->checked = checked;
}

bool TMapSettingsForm::isControlEnabled(const QString& name) const {
    const auto it = m_controls.constFind(name);
    return it != m_controls.cend() && it->enabled;
}

void TMapSettingsForm::setControlEnabled(const QString& name, bool enabled) {
    const auto it = m_controls.find(name);
    if (it != m_controls.end()) it->enabled = enabled;
}

void TMapSettingsForm::focusAndSelect(const QString& name) {
    if (m_controls.contains(name)) m_focused = name;
}

MessageResult TMapSettingsForm::showMessage(const QString& text, MessageKind kind,
                                            MessageButtons buttons, MessageButtons defaultButton) {
    m_messages.append(Message{text, kind, buttons, defaultButton});
    return m_reply;
}

void TMapSettingsForm::setProgress(int percent) {
    m_progress = percent;
    ++m_progressUpdates;
}

void TMapSettingsForm::runTrials(const TrialWork& work, const TrialsDone& done) {
    if (m_stop == nullptr) {
        TSettingsForm::runTrials(work, done);
        return;
    }
    work(*m_stop, [this](int percent) { setProgress(percent); });
    done();
}
