/*
 * Maps the settings form to key=value entries and back, walking the descriptor table in file
 * order, and leaves reading and writing the file itself to TKeyValueText. Loading reads the whole
 * file first and sets controls only once that succeeded.
 */
#include "SettingFile.h"

#include "ControlNames.h"
#include "FormRules.h"
#include "KeyValueText.h"
#include "SettingsForm.h"

std::span<const TSettingKey> TSettingFile::keys() { return TSettingDescriptors::all(); }

const TSettingKey* TSettingFile::findKey(QStringView key) {
    return TSettingDescriptors::byKey(key);
}

TKeyValueText TSettingFile::toEntries(const TSettingsForm& form) {
    TKeyValueText entries;
    for (const TSettingKey& k : keys()) {
        const QString control = QLatin1String(k.control);
        const QString value =
            k.kind == SettingKind::Flag
                ? QString(form.isChecked(control) ? QLatin1Char('T') : QLatin1Char('F'))
                : form.controlText(control);
        // Empty texts are left out while flags always write T or F, so a blank Number or Static
        // edit reloads as its default.
        if (!value.isEmpty()) entries.append(QLatin1String(k.key), value);
    }
    return entries;
}

void TSettingFile::applyEntries(TSettingsForm& form, const TKeyValueText& entries) {
    for (const TSettingKey& k : keys()) {
        const QString control = QLatin1String(k.control);
        const QString value = entries.value(QString::fromLatin1(k.key));
        const QString defaultValue = QLatin1String(k.defaultValue);
        switch (k.kind) {
            case SettingKind::Number:
                // A value of only blanks gives the default; " 5 " is set as it stands, blanks
                // included.
                form.setControlText(control, ValueOrDefault(value, defaultValue));
                break;
            case SettingKind::Name:
                form.setControlText(control, value);
                break;
            case SettingKind::Static:
                form.setControlText(control, value);
                // Reads the control back after setting it, so the default applies whenever the
                // control ends up empty.
                if (form.controlText(control).isEmpty()) form.setControlText(control, defaultValue);
                break;
            case SettingKind::Choice:
                form.setControlText(control, TSettingDescriptors::choices(k).contains(value)
                                                 ? value
                                                 : defaultValue);
                break;
            case SettingKind::Flag:
                // A file from before a flag existed reads as the flag's default.
                TFormRules::setFlag(form, control,
                                    (value.isEmpty() ? defaultValue : value) == QLatin1String("T"));
                break;
        }
    }
}

bool TSettingFile::SaveSettingFile(const TSettingsForm& form, const QString& path,
                                   QString* reason) {
    return toEntries(form).writeFile(path, reason);
}

bool TSettingFile::LoadSettingFile(TSettingsForm& form, const QString& path, QString* reason) {
    TKeyValueText entries;
    // A failed read returns before applyEntries, leaving every control as it was.
    if (!entries.readFile(path, reason)) return false;
    applyEntries(form, entries);
    return true;
}

QString TSettingFile::ValueOrDefault(const QString& value, const QString& defaultValue) {
    return value.trimmed().isEmpty() ? defaultValue : value;
}
