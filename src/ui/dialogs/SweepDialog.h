#pragma once
// The "Sweep" dialog: one numeric setting with From, To and Step (the chosen sizing model's
// settings first, then the run settings that apply to the current choices, each under a
// readable caption), or the five sizing models with their current values. From, To and Step
// are prefilled from the setting's current value and read with the regional decimal
// separator; OK refuses a bad range with a message and keeps the dialog open. The main window
// owns the one instance.
#include <QDialog>
#include <QString>
#include <functional>

#include "settings/SweepOutcome.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TSettingsForm;

class TSweepDialog : public QDialog {
    Q_OBJECT
  public:
    // Plays the user's part in a test: when set, ask() shows the dialog without running it
    // modally and calls the runner, which closes it through its buttons; a dialog the runner
    // leaves open is closed with Cancel.
    using Runner = std::function<void(TSweepDialog&)>;
    static void setTestRunner(Runner runner);

    explicit TSweepDialog(QWidget* parent = nullptr);

    // Lists the settings the form's choices make sweepable, prefills the first (or the one
    // swept last, while it is listed), centres the dialog on mainWindow (may be null) and runs
    // it modally. True with spec filled when closed with OK.
    bool ask(const TSettingsForm& form, QWidget* mainWindow, TSweepSpec& spec);

    // Selects the listed setting key and prefills From, To and Step from its current value;
    // false for a key not listed.
    bool selectSetting(const QString& key);
    QStringList listedKeys() const;
    // Any control of the dialog by object name; nullptr for an unknown name.
    QWidget* control(const QString& name) const;

    // A readable caption for a setting key ("Percent Risk: Risk %"); the key itself when it
    // has none.
    static QString captionOf(const QString& key);
    // A range around value: half to twice it in about ten round steps (whole numbers when
    // whole), or 0 to 10 by 1 when value is not above 0.
    static void suggestRange(double value, bool whole, double& from, double& to, double& step);

  private:
    void fillSettings(const TSettingsForm& form);
    void updateEnabled();
    void updateCount();
    bool readSpec(TSweepSpec& spec, QString& message, QLineEdit*& wrong) const;
    void BB_OKClick();

    const TSettingsForm* m_form = nullptr;
    TSweepSpec m_spec;
    QString m_lastKey;

    QRadioButton* m_oneSetting = nullptr;
    QRadioButton* m_models = nullptr;
    QComboBox* m_setting = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QLineEdit* m_step = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
