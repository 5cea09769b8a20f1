/*
 * Turns the shared command-line arguments into one setting file name, an ordered list of --set
 * values keyed by control name, and a map of value options. prepareForm then loads the file into a
 * form and replays those values over it. parse must run first, because prepareForm and option read
 * only what parse stored, and each parse call starts from empty state.
 */
#include "SettingsArguments.h"

#include "settings/FormRules.h"
#include "settings/MapSettingsForm.h"
#include "settings/SettingFile.h"

bool TSettingsArguments::parse(const QStringList& args, const QStringList& valueOptions,
                               QString& error) {
    // Clearing first lets one object parse again without keeping an earlier file, --set value or
    // option.
    m_settingFile.clear();
    m_sets.clear();
    m_options.clear();
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Both --set and each name in valueOptions take the next argument as their value, so in
        // "--json -" the "-" is the value and not the setting file.
        if (arg == QLatin1String("--set") || valueOptions.contains(arg)) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("%1 needs a value").arg(arg);
                return false;
            }
            const QString& value = args[++i];
            if (arg != QLatin1String("--set")) {
                // A value option may be given only once; a repeat is refused instead of replacing
                // the first value.
                if (m_options.contains(arg)) {
                    error = QStringLiteral("%1 given twice").arg(arg);
                    return false;
                }
                m_options.insert(arg, value);
                continue;
            }
            // Only the first '=' splits, so "KEY=a=b" gives key "KEY" and text "a=b"; an empty
            // text after '=' is accepted for keys that are not flags.
            const qsizetype eq = value.indexOf(QLatin1Char('='));
            if (eq < 0) {
                error = QStringLiteral("--set needs KEY=VALUE, not \"%1\"").arg(value);
                return false;
            }
            const QString key = value.left(eq);
            const QString text = value.mid(eq + 1);
            const TSettingKey* k = TSettingFile::findKey(key);
            if (!k) {
                error =
                    QStringLiteral("unknown setting \"%1\" (the keys are those of a setting file)")
                        .arg(key);
                return false;
            }
            // Flags take exactly uppercase T or F; "t" or "true" is refused.
            if (k->kind == SettingKind::Flag && text != QLatin1String("T") &&
                text != QLatin1String("F")) {
                error = QStringLiteral("setting \"%1\" is a flag: give T or F")
                            .arg(QLatin1String(k->key));
                return false;
            }
            // Stored under the control name, in command-line order, so a later --set for the same
            // control overrides an earlier one when prepareForm applies them.
            m_sets.append({QLatin1String(k->control), text});
            continue;
        }
        // A lone "-" is not an option, so it is taken as the setting file name.
        if (arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("-")) {
            error = QStringLiteral("unknown option \"%1\"").arg(arg);
            return false;
        }
        // The first bare argument is the setting file; any second one is an error.
        if (!m_settingFile.isEmpty()) {
            error = QStringLiteral("one setting file only (got \"%1\" and \"%2\")")
                        .arg(m_settingFile, arg);
            return false;
        }
        m_settingFile = arg;
    }
    if (m_settingFile.isEmpty()) {
        error = QStringLiteral("a setting file is needed");
        return false;
    }
    return true;
}

bool TSettingsArguments::prepareForm(TMapSettingsForm& form, QString& error) const {
    QString reason;
    if (!TSettingFile::LoadSettingFile(form, m_settingFile, &reason)) {
        error = QStringLiteral("cannot read setting file \"%1\": %2").arg(m_settingFile, reason);
        return false;
    }
    for (const auto& [control, value] : m_sets) {
        // Radio buttons and check boxes go through setFlag, with "T" meaning on; every other
        // control gets the text as typed.
        if (TFormRules::isRadioButton(control) || TFormRules::isCheckBox(control))
            TFormRules::setFlag(form, control, value == QLatin1String("T"));
        else
            form.setControlText(control, value);
    }
    return true;
}

QString TSettingsArguments::option(const QString& name, bool* present) const {
    // An option given with empty text returns empty just as an absent one does; only present tells
    // them apart.
    if (present) *present = m_options.contains(name);
    return m_options.value(name);
}
