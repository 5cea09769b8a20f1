#pragma once
// Setting files: the texts and check states of the settings controls as 51 key=value lines
// (CR LF, local 8-bit encoding), read and written through TSettingsForm. Nothing is checked or
// converted here; a run checks the values. Both operations return false on an I/O failure and
// then change nothing: a failed read touches no control, a failed write keeps the old file.
#include <QString>
#include <span>

#include "SettingDescriptors.h"

class TSettingsForm;
class TKeyValueText;

// A setting as the file sees it: key, control, kind and default (TSettingDescriptor's fields).
using TSettingKey = TSettingDescriptor;

class TSettingFile {
  public:
    // The keys in file order: every row of TSettingDescriptors.
    static std::span<const TSettingKey> keys();
    // Case-insensitive; nullptr for a key that is not in the table.
    static const TSettingKey* findKey(QStringView key);

    // reason, when given, says why a file could not be written or read.
    static bool SaveSettingFile(const TSettingsForm& form, const QString& path,
                                QString* reason = nullptr);
    static bool LoadSettingFile(TSettingsForm& form, const QString& path,
                                QString* reason = nullptr);

    // The entries SaveSettingFile writes, and the controls LoadSettingFile sets from entries.
    static TKeyValueText toEntries(const TSettingsForm& form);
    static void applyEntries(TSettingsForm& form, const TKeyValueText& entries);

    // The default when value, trimmed of blanks, is empty; otherwise value unchanged.
    static QString ValueOrDefault(const QString& value, const QString& defaultValue);
};
