#pragma once
// TSettingsForm over a plain map, for the command-line tool and tests. It starts with the
// window's initial values after its first show (enabling by data source and sizing model
// applied). Messages are recorded, not shown, and answered with reply(). It holds the settings
// controls and their labels and buttons only: any other name is a fault of the caller (users'
// keys are looked up in the settings table first), which stops the program with the name when
// assertions are on and otherwise reads empty and ignores writes.
#include <QHash>
#include <QStringList>

#include "SettingsForm.h"

class TMapSettingsForm : public TSettingsForm {
  public:
    struct Message {
        QString text;
        MessageKind kind;
        MessageButtons buttons;
        MessageButtons defaultButton;
    };

    TMapSettingsForm();

    QString controlText(const QString& name) const override;
    void setControlText(const QString& name, const QString& text) override;
    bool isChecked(const QString& name) const override;
    void setCheckedRaw(const QString& name, bool checked) override;
    bool isControlEnabled(const QString& name) const override;
    void setControlEnabled(const QString& name, bool enabled) override;
    void focusAndSelect(const QString& name) override;
    MessageResult showMessage(const QString& text, MessageKind kind, MessageButtons buttons,
                              MessageButtons defaultButton) override;
    void setProgress(int percent) override;
    // As the base, with the stop flag given to setStopFlag when there is one.
    void runTrials(const TrialWork& work, const TrialsDone& done) override;
    // A flag that stops the trials when set (Ctrl+C on the command line); nullptr for none. It
    // must outlive the runs.
    void setStopFlag(const std::atomic<bool>* stop) { m_stop = stop; }

    const QList<Message>& messages() const { return m_messages; }
    void clearMessages() { m_messages.clear(); }
    // The control that last took the focus (empty when none did).
    const QString& focusedControl() const { return m_focused; }
    int progress() const { return m_progress; }
    int progressUpdates() const { return m_progressUpdates; }
    // The answer given to every message; Abort unless set.
    void setReply(MessageResult reply) { m_reply = reply; }

  private:
    struct Control {
        QString text;
        bool checked = false;
        bool enabled = true;
    };
    // nullptr, after the refusal above, for a name the map does not hold.
    const Control* find(const QString& name) const;
    Control* find(const QString& name);

    QHash<QString, Control> m_controls;
    QList<Message> m_messages;
    QString m_focused;
    int m_progress = 0;
    int m_progressUpdates = 0;
    MessageResult m_reply = MsgResult::Abort;
    const std::atomic<bool>* m_stop = nullptr;
};
