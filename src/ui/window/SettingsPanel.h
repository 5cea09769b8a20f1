#pragma once
// The settings page of the main window: the pager with its five pages, built from the
// TFormDefaults table, and the click rules of its radio buttons and check boxes. It owns its
// controls and is the window's TSettingsForm, the one the engine, the commands and the click
// rules work through. Names that are not settings controls are looked up in the whole window;
// unknown names read empty and ignore writes.
#include <QHash>
#include <QString>
#include <QWidget>

#include "settings/SettingsForm.h"

class QProgressBar;
class TBackgroundRun;
class TSettingsPager;

class TSettingsPanel : public QWidget, public TSettingsForm {
    Q_OBJECT
  public:
    explicit TSettingsPanel(QWidget* parent = nullptr);

    QString controlText(const QString& name) const override;
    void setControlText(const QString& name, const QString& text) override;
    bool isChecked(const QString& name) const override;
    void setCheckedRaw(const QString& name, bool checked) override;
    bool isControlEnabled(const QString& name) const override;
    void setControlEnabled(const QString& name, bool enabled) override;
    // Brings the control's pager page to the front and asks for this panel's page to be
    // shown (frontRequested) before it focuses the control.
    void focusAndSelect(const QString& name) override;
    // Over the window that holds the panel.
    MessageResult showMessage(const QString& text, MessageKind kind, MessageButtons buttons,
                              MessageButtons defaultButton) override;
    // Drives the bar given to setProgressBar; without one it does nothing.
    void setProgress(int percent) override;

    // Through the runner given to setTrialRunner (the window's own thread for trials); without
    // one in place as the base does.
    void runTrials(const TrialWork& work, const TrialsDone& done) override;

    void setProgressBar(QProgressBar* bar);
    // runner must outlive the panel's runs.
    void setTrialRunner(TBackgroundRun* runner) { m_trials = runner; }
    void UpdateSizingControls();
    void UpdateDataSourceControls();

    QWidget* control(const QString& name) const;
    TSettingsPager* pager() const { return m_pager; }

  Q_SIGNALS:
    void frontRequested();

  private:
    void createSettingsControls();
    QWidget* buildDataSourcePage();
    QWidget* buildPreProcessingPage();
    QWidget* buildRunSettingsPage();
    QWidget* buildOptionsPage();
    QWidget* buildSizingPage();
    void connectClickRules();
    void radioButtonClicked(const QString& name);
    void checkBoxClicked(const QString& name);

    QHash<QString, QWidget*> m_controls;  // by object name
    TSettingsPager* m_pager = nullptr;
    QProgressBar* m_progress = nullptr;
    TBackgroundRun* m_trials = nullptr;
};
