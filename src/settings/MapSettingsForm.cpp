/*
 * A settings form held in a hash: each control keeps its text and its checked and enabled flags
 * under its object name, seeded from TFormDefaults. Every getter and setter goes through find, so
 * there is a single place where an unknown name is refused. Messages are appended to a list and
 * answered with the stored reply. Progress calls are recorded and counted. Trials run on the
 * calling thread whenever a stop flag is set.
 */
#include "MapSettingsForm.h"

#include <utility>

#include "FormDefaults.h"
#include "FormRules.h"

TMapSettingsForm::TMapSettingsForm() {
    for (const TControlDefault& d : TFormDefaults::controls()) {
        m_controls.insert(QLatin1String(d.name),
                          Control{QString::fromLatin1(d.text), d.checked, d.enabled});
    }
    // Both rules read and set other controls, so they run only after every default is in the map.
    TFormRules::updateSizingControls(*this);
    TFormRules::updateDataSourceControls(*this);
}

const TMapSettingsForm::Control* TMapSettingsForm::find(const QString& name) const {
    const auto it = m_controls.constFind(name);
    if (it != m_controls.cend()) return &*it;
#ifndef NDEBUG
    // qFatal ends the program. When NDEBUG is defined it is compiled out and the lookup returns
    // nullptr, so callers read empty or false values and drop their writes.
    qFatal("TMapSettingsForm: no settings control is named \"%s\"", qPrintable(name));
#endif
    return nullptr;
}

TMapSettingsForm::Control* TMapSettingsForm::find(const QString& name) {
    // Reuses the const lookup, including its refusal, and removes const from the result because
    // *this is not const here.
    return const_cast<Control*>(std::as_const(*this).find(name));
}

QString TMapSettingsForm::controlText(const QString& name) const {
    const Control* c = find(name);
    return c != nullptr ? c->text : QString();
}

void TMapSettingsForm::setControlText(const QString& name, const QString& text) {
    if (Control* c = find(name)) c->text = text;
}

bool TMapSettingsForm::isChecked(const QString& name) const {
    const Control* c = find(name);
    return c != nullptr && c->checked;
}

void TMapSettingsForm::setCheckedRaw(const QString& name, bool checked) {
    if (Control* c = find(name)) c->checked = checked;
}

bool TMapSettingsForm::isControlEnabled(const QString& name) const {
    const Control* c = find(name);
    return c != nullptr && c->enabled;
}

void TMapSettingsForm::setControlEnabled(const QString& name, bool enabled) {
    if (Control* c = find(name)) c->enabled = enabled;
}

void TMapSettingsForm::focusAndSelect(const QString& name) {
    // An unknown name leaves the earlier focus as it was.
    if (find(name) != nullptr) m_focused = name;
}

MessageResult TMapSettingsForm::showMessage(const QString& text, MessageKind kind,
                                            MessageButtons buttons, MessageButtons defaultButton) {
    m_messages.append(Message{text, kind, buttons, defaultButton});
    return m_reply;
}

void TMapSettingsForm::setProgress(int percent) {
    m_progress = percent;
    // The count grows on every call, even when the same percent is repeated.
    ++m_progressUpdates;
}

void TMapSettingsForm::runTrials(const TrialWork& work, const TrialsDone& done) {
    // Without a stop flag, the base class decides how the trials run. With one, work runs
    // synchronously here and reports through setProgress, and done is called only after work has
    // returned.
    if (m_stop == nullptr) {
        TSettingsForm::runTrials(work, done);
        return;
    }
    work(*m_stop, [this](int percent) { setProgress(percent); });
    done();
}
