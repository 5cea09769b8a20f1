#pragma once
// The arguments the commands share: one setting file, --set KEY=VALUE (any number, applied
// in order) and the command's own options that take a value (e.g. --json FILE). prepareForm
// starts from the window's initial values, loads the setting file and applies each --set as
// if the user had typed the value; flags take "T" or "F" and follow the click rules.
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <ostream>

class TMapSettingsForm;

class TSettingsArguments {
  public:
    // False with error set for a missing setting file, an unknown option or key, a flag value
    // other than T/F, or an option without its value.
    bool parse(const QStringList& args, const QStringList& valueOptions, QString& error);

    // Loads the setting file and applies the --set values. False with error set when the
    // setting file cannot be read.
    bool prepareForm(TMapSettingsForm& form, QString& error) const;

    const QString& settingFile() const { return m_settingFile; }
    // The value given for a value option, or empty; present tells whether it was given.
    QString option(const QString& name, bool* present = nullptr) const;

  private:
    QString m_settingFile;
    QList<QPair<QString, QString>> m_sets;  // control name, value
    QHash<QString, QString> m_options;
};
